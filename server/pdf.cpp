#include "server/pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace dorava::server {

QString turkishMoney(double value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 2);
}

QByteArray renderPdf(const PdfDocument &doc)
{
    // Font and paint-engine state are shared by the process; one document at a time.
    static QMutex mutex;
    QMutexLocker lock(&mutex);

    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Dorava B2B"));

    QPainter p(&writer);
    const QRect page = p.viewport();
    const int width = page.width();
    const int bottom = page.height() - 40;
    QFont titleFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold);
    QFont bold(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    QFont normal(QStringLiteral("DejaVu Sans"), 9);
    QFont small(QStringLiteral("DejaVu Sans"), 8);

    int y = 0;
    p.setFont(titleFont);
    const int titleH = QFontMetrics(titleFont, &writer).height();
    p.drawText(QRect(0, y, width, titleH), Qt::AlignLeft | Qt::AlignVCenter, doc.title);
    y += titleH + 4;
    if (!doc.subtitle.isEmpty()) {
        p.setFont(normal);
        const int h = QFontMetrics(normal, &writer).height();
        p.drawText(QRect(0, y, width, h), Qt::AlignLeft, doc.subtitle);
        y += h;
    }
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(0, y + 6, width, y + 6);
    p.setPen(Qt::black);
    y += 20;

    const int lineH = QFontMetrics(normal, &writer).height() + 6;
    for (const auto &[label, value] : doc.info) {
        p.setFont(bold);
        p.drawText(QRect(0, y, width / 3, lineH), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setFont(normal);
        p.drawText(QRect(width / 3, y, width - width / 3, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   value);
        y += lineH;
    }
    y += 12;

    if (!doc.headers.isEmpty()) {
        int total = 0;
        for (int i = 0; i < doc.headers.size(); ++i)
            total += i < doc.widths.size() ? doc.widths[i] : 1;
        QList<int> xs{0};
        for (int i = 0; i < doc.headers.size(); ++i)
            xs.append(xs.last() + width * (i < doc.widths.size() ? doc.widths[i] : 1) / total);
        const int rowH = QFontMetrics(small, &writer).height() + 8;
        auto drawRow = [&](const QStringList &cells, bool header) {
            if (header)
                p.fillRect(QRect(0, y, width, rowH), QColor(225, 232, 245));
            p.setFont(header ? bold : small);
            for (int i = 0; i < doc.headers.size(); ++i) {
                const QRect cell(xs[i] + 4, y, xs[i + 1] - xs[i] - 8, rowH);
                const Qt::Alignment align =
                    (!header && doc.rightAligned.contains(i) ? Qt::AlignRight : Qt::AlignLeft) |
                    Qt::AlignVCenter;
                const QString text = i < cells.size() ? cells[i] : QString();
                p.drawText(
                    cell, align,
                    QFontMetrics(p.font(), &writer).elidedText(text, Qt::ElideRight, cell.width()));
            }
            p.setPen(QPen(Qt::lightGray, 1));
            p.drawLine(0, y + rowH, width, y + rowH);
            p.setPen(Qt::black);
            y += rowH;
        };
        drawRow(doc.headers, true);
        for (const QStringList &row : doc.rows) {
            if (y + rowH > bottom) {
                writer.newPage();
                y = 0;
                drawRow(doc.headers, true);
            }
            drawRow(row, false);
        }
        y += 12;
    }

    p.setFont(normal);
    for (const QString &line : doc.footer) {
        if (y + lineH > bottom) {
            writer.newPage();
            y = 0;
        }
        p.drawText(QRect(0, y, width, lineH), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineH;
    }
    p.end();
    return out;
}

} // namespace dorava::server
