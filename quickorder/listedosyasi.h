#pragma once
// Reading a part list from a file the dealer opens: .csv and .txt as text (UTF-8, UTF-16 with
// its byte-order mark, or the Turkish Windows code page), .xls with libfreexl, .xlsx with libzip
// and Qt's XML stream reader. The first sheet of a workbook is read.
//
// A file is read by what it is, and its extension must agree: an .xlsx that is no zip archive,
// an .xls that is no legacy workbook, a .csv that is a binary file are refused with a message
// that says so. Limits keep a hostile or mistaken file from taking the program's memory or time:
// the file itself (kEnFazlaDosyaBoyu), what a workbook part unpacks to (kEnFazlaAcilmisBoy, read
// in pieces and stopped there, whatever the archive claims), and the rows of a sheet
// (kEnFazlaListeSatiri and its header). Every failure is a Turkish text, never an exception.

#include <QList>
#include <QString>
#include <QVariant>

namespace dorava {

inline constexpr qint64 kEnFazlaDosyaBoyu = 20 * 1024 * 1024;
inline constexpr qint64 kEnFazlaAcilmisBoy = 50 * 1024 * 1024;

struct ListeDosyasi {
    QList<QVariantList> satirlar; // rows of cells: QString, or double for a number cell
    QString hata;                 // empty when the file was read
};

ListeDosyasi ListeDosyasiOku(const QString &dosyaAdi);

// The parts of the reader, for tests.
QString MetinDosyasiCoz(const QByteArray &veri, bool *ikili);
ListeDosyasi XlsxOku(const QString &dosyaAdi);
ListeDosyasi XlsOku(const QString &dosyaAdi);

} // namespace dorava
