/*
 * Builds the order confirmation as a dialog fixed at 527 by 334. A framed panel holds the summary
 * in a scroll area, a hidden information line and the question, with "Evet" (accept) and "Hayır"
 * (reject) beneath it. setOzet writes the summary as plain text. setUyari shows the information
 * line only when its text is not empty, and for that case makes the window 32 pixels taller, so
 * the summary area keeps its height. The dialog is centred on its owner each time it is shown.
 */
#include "basket/onaysip.h"

#include "ui/pencere.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dorava {

TONAYSIP::TONAYSIP(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::Tool);
    // The size is fixed here, and setUyari changes it again depending on whether the information
    // line is shown.
    setFixedSize(527, 334);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    auto *cerceve = new QFrame(this);
    cerceve->setObjectName(QStringLiteral("Panel1"));
    cerceve->setFrameShape(QFrame::StyledPanel);
    auto *icerik = new QVBoxLayout(cerceve);

    ozetEtiketi = new QLabel(cerceve);
    ozetEtiketi->setObjectName(QStringLiteral("Label2"));
    // A fixed-pitch font keeps the padded captions of the summary ("Cari     : ", "Teslim   : ")
    // in one column.
    QFont sabit = pikselYaziTipi(QStringLiteral("Courier New"), 16, true);
    sabit.setStyleHint(QFont::TypeWriter);
    sabit.setFixedPitch(true);
    ozetEtiketi->setFont(sabit);
    // The dealer's note may hold anything: it is shown as text, never as markup, and a long
    // one is scrolled rather than stretching the window.
    ozetEtiketi->setTextFormat(Qt::PlainText);
    ozetEtiketi->setWordWrap(true);
    ozetEtiketi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The summary can be selected with the mouse, so it can be copied, but it cannot be edited.
    ozetEtiketi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ozetEtiketi->setAccessibleDescription(QStringLiteral("Sipariş özeti"));
    auto *kaydirma = new QScrollArea(cerceve);
    kaydirma->setWidget(ozetEtiketi);
    // Because the label is resizable, it takes the scroll area's width and wraps, so only a
    // summary taller than the area makes it scroll.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    icerik->addWidget(kaydirma, 1);

    uyariEtiketi = new QLabel(cerceve);
    uyariEtiketi->setObjectName(QStringLiteral("uyariEtiketi"));
    uyariEtiketi->setTextFormat(Qt::PlainText);
    uyariEtiketi->setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 15, true));
    // The information line is in dark red and stays hidden until setUyari gives it non-empty text.
    uyariEtiketi->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    uyariEtiketi->setAlignment(Qt::AlignCenter);
    uyariEtiketi->setWordWrap(true);
    uyariEtiketi->hide();
    icerik->addWidget(uyariEtiketi);

    soruEtiketi = new QLabel(
        QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), cerceve);
    soruEtiketi->setObjectName(QStringLiteral("Label1"));
    soruEtiketi->setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 20, true));
    soruEtiketi->setAlignment(Qt::AlignCenter);
    soruEtiketi->setWordWrap(true);
    icerik->addWidget(soruEtiketi);
    root->addWidget(cerceve, 1);

    auto *dugmeler = new QHBoxLayout;
    Evet = new QPushButton(QStringLiteral("Evet"), this);
    Evet->setObjectName(QStringLiteral("Evet"));
    Hayir = new QPushButton(QStringLiteral("Hayır"), this);
    Hayir->setObjectName(QStringLiteral("Hayir"));
    for (QPushButton *b : {Evet, Hayir}) {
        b->setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 16, true));
        b->setMinimumSize(130, 40);
    }
    dugmeler->addWidget(Evet);
    // The stretch pushes "Evet" to the left edge and "Hayır" to the right edge, keeping them
    // apart.
    dugmeler->addStretch(1);
    dugmeler->addWidget(Hayir);
    root->addLayout(dugmeler);
    connect(Evet, &QPushButton::clicked, this, &QDialog::accept);
    connect(Hayir, &QPushButton::clicked, this, &QDialog::reject);
    // Tab moves from "Evet" to "Hayır", and "Evet" holds the focus when the dialog opens.
    setTabOrder(Evet, Hayir);
    Evet->setFocus();
}

void TONAYSIP::setOzet(const QString &ozet)
{
    ozetEtiketi->setText(ozet);
    // The accessible name carries the whole summary, so a screen reader reads the order rather
    // than a bare label.
    ozetEtiketi->setAccessibleName(ozet);
}

QString TONAYSIP::ozet() const
{
    return ozetEtiketi->text();
}

void TONAYSIP::setUyari(const QString &uyari)
{
    uyariEtiketi->setText(uyari);
    // Any non-empty text shows the line, and an empty text hides it again.
    uyariEtiketi->setVisible(!uyari.isEmpty());
    // The line gets room of its own; the summary keeps what it had.
    setFixedSize(527, uyari.isEmpty() ? 334 : 366);
}

QString TONAYSIP::uyari() const
{
    return uyariEtiketi->text();
}

void TONAYSIP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    sahibininOrtasinaAl(this);
}

} // namespace dorava
