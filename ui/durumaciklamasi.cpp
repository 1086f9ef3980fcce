/*
 * Builds the fixed-height availability legend: a caption, then for each entry an icon, its text
 * and a 12-pixel gap. A final stretch keeps the row packed to the left.
 */
#include "ui/durumaciklamasi.h"

#include "ui/erisilebilirlik.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace dorava {

DurumAciklamasi::DurumAciklamasi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DurumAciklamasi"));
    setAccessibleName(QStringLiteral("Durum Açıklaması"));
    setFixedHeight(27);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    "), this));
    // In the legend's order; the numbers are the availability codes whose icons they explain.
    const QList<QPair<int, QString>> entries{
        {1, QStringLiteral("Stok mevcut")},  {2, QStringLiteral("Telefon Açınız")},
        {3, QStringLiteral("Yolda")},        {5, QStringLiteral("Tedarik Sürecinde")},
        {4, QStringLiteral("Özel Sipariş")}, {0, QStringLiteral("Yok")},
    };
    for (const auto &[code, text] : entries) {
        auto *icon = new QLabel(this);
        // Code 5, for example, loads ":/grid/icons/durum5.svg", drawn at 20×20 to fit the 27-pixel
        // row.
        icon->setPixmap(QIcon(QStringLiteral(":/grid/icons/durum%1.svg").arg(code)).pixmap(20, 20));
        // An icon label has no text for a screen reader to read, so the entry's text becomes its
        // accessible name and its tooltip.
        simgeyiAdlandir(icon, text);
        row->addWidget(icon);
        row->addWidget(new QLabel(text, this));
        row->addSpacing(12);
    }
    row->addStretch(1);
}

} // namespace dorava
