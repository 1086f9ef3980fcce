#pragma once
// PDF documents of the server (online payment receipts, the salesperson reports): a title, a
// block of label/value lines, an optional table that flows over pages, and closing lines.
// Rendered with QPdfWriter; needs a QGuiApplication (the offscreen platform will do).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dorava::server {

struct PdfDocument {
    QString title;
    QString subtitle;
    QList<QPair<QString, QString>> info; // label, value
    QStringList headers;
    QList<int> widths;       // relative column widths
    QList<int> rightAligned; // columns whose values are right-aligned
    QList<QStringList> rows;
    QStringList footer;
};

// Safe to call from any thread: documents are rendered one at a time.
QByteArray renderPdf(const PdfDocument &doc);

// "12.345,67": money the way Turkish documents print it.
QString turkishMoney(double value);

} // namespace dorava::server
