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

namespace {

// What the drawing steps share: the painter on the writer, the page's width, the line below
// which nothing more is drawn on a page, the fonts, and how far down the page the next thing goes.
struct PdfCanvas {
    PdfCanvas(QPdfWriter &pdf, QPainter &painter)
        : writer(pdf), p(painter), width(painter.viewport().width()),
          bottom(painter.viewport().height() - 40)
    {}

    int height(const QFont &font) const { return QFontMetrics(font, &writer).height(); }

    QPdfWriter &writer;
    QPainter &p;
    const int width;
    const int bottom;
    const QFont titleFont{QStringLiteral("DejaVu Sans"), 16, QFont::Bold};
    const QFont bold{QStringLiteral("DejaVu Sans"), 9, QFont::Bold};
    const QFont normal{QStringLiteral("DejaVu Sans"), 9};
    const QFont small{QStringLiteral("DejaVu Sans"), 8};
    int y = 0;
};

// The title, the subtitle when there is one, and a rule under them.
void drawHeading(PdfCanvas &c, const PdfDocument &doc)
{
    QPainter &p = c.p;
    p.setFont(c.titleFont);
    const int titleH = c.height(c.titleFont);
    p.drawText(QRect(0, c.y, c.width, titleH), Qt::AlignLeft | Qt::AlignVCenter, doc.title);
    c.y += titleH + 4;
    if (!doc.subtitle.isEmpty()) {
        p.setFont(c.normal);
        const int h = c.height(c.normal);
        p.drawText(QRect(0, c.y, c.width, h), Qt::AlignLeft, doc.subtitle);
        c.y += h;
    }
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(0, c.y + 6, c.width, c.y + 6);
    p.setPen(Qt::black);
    c.y += 20;
}

// The label/value lines: labels in bold in the first third of the width.
void drawInfo(PdfCanvas &c, const PdfDocument &doc, int lineH)
{
    QPainter &p = c.p;
    for (const auto &[label, value] : doc.info) {
        p.setFont(c.bold);
        p.drawText(QRect(0, c.y, c.width / 3, lineH), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setFont(c.normal);
        p.drawText(QRect(c.width / 3, c.y, c.width - c.width / 3, lineH),
                   Qt::AlignLeft | Qt::AlignVCenter, value);
        c.y += lineH;
    }
    c.y += 12;
}

// The left edges of the table's columns and, last, the right edge of the table: the width
// shared by the relative widths (1 for a column without one).
QList<int> columnEdges(const PdfDocument &doc, int width)
{
    int total = 0;
    for (int i = 0; i < doc.headers.size(); ++i)
        total += i < doc.widths.size() ? doc.widths[i] : 1;
    QList<int> xs{0};
    for (int i = 0; i < doc.headers.size(); ++i)
        xs.append(xs.last() + width * (i < doc.widths.size() ? doc.widths[i] : 1) / total);
    return xs;
}

void drawTableRow(PdfCanvas &c, const PdfDocument &doc, const QList<int> &xs, int rowH,
                  const QStringList &cells, bool header)
{
    QPainter &p = c.p;
    if (header)
        p.fillRect(QRect(0, c.y, c.width, rowH), QColor(225, 232, 245));
    p.setFont(header ? c.bold : c.small);
    for (int i = 0; i < doc.headers.size(); ++i) {
        const QRect cell(xs[i] + 4, c.y, xs[i + 1] - xs[i] - 8, rowH);
        const Qt::Alignment align =
            (!header && doc.rightAligned.contains(i) ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter;
        const QString text = i < cells.size() ? cells[i] : QString();
        p.drawText(
            cell, align,
            QFontMetrics(p.font(), &c.writer).elidedText(text, Qt::ElideRight, cell.width()));
    }
    p.setPen(QPen(Qt::lightGray, 1));
    p.drawLine(0, c.y + rowH, c.width, c.y + rowH);
    p.setPen(Qt::black);
    c.y += rowH;
}

// The table, its header row again at the top of every further page.
void drawTable(PdfCanvas &c, const PdfDocument &doc)
{
    const QList<int> xs = columnEdges(doc, c.width);
    const int rowH = c.height(c.small) + 8;
    drawTableRow(c, doc, xs, rowH, doc.headers, true);
    for (const QStringList &row : doc.rows) {
        if (c.y + rowH > c.bottom) {
            c.writer.newPage();
            c.y = 0;
            drawTableRow(c, doc, xs, rowH, doc.headers, true);
        }
        drawTableRow(c, doc, xs, rowH, row, false);
    }
    c.y += 12;
}

void drawFooter(PdfCanvas &c, const PdfDocument &doc, int lineH)
{
    c.p.setFont(c.normal);
    for (const QString &line : doc.footer) {
        if (c.y + lineH > c.bottom) {
            c.writer.newPage();
            c.y = 0;
        }
        c.p.drawText(QRect(0, c.y, c.width, lineH), Qt::AlignLeft | Qt::AlignVCenter, line);
        c.y += lineH;
    }
}

} // namespace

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
    PdfCanvas canvas(writer, p);
    drawHeading(canvas, doc);
    const int lineH = canvas.height(canvas.normal) + 6;
    drawInfo(canvas, doc, lineH);
    if (!doc.headers.isEmpty())
        drawTable(canvas, doc);
    drawFooter(canvas, doc, lineH);
    p.end();
    return out;
}

} // namespace dorava::server
