#pragma once
// Writing part-list files the way other programs do: an .xls with the project's writer, an .xlsx
// with openpyxl (Debian's python3-openpyxl, installed by scripts/install-deps.sh).

#include "xls/xlswriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

namespace dorava::test {

// Rows of cells; the first row is the header.
class TabloKaynagi : public xls::SheetSource {
public:
    explicit TabloKaynagi(QList<QVariantList> satirlar) : m_satirlar(std::move(satirlar)) {}
    int columnCount() const override { return int(m_satirlar.value(0).size()); }
    QString caption(int c) const override { return m_satirlar.value(0).value(c).toString(); }
    int rowCount() const override { return int(m_satirlar.size()) - 1; }
    QVariant value(int r, int c) const override { return m_satirlar.value(r + 1).value(c); }

private:
    QList<QVariantList> m_satirlar;
};

inline void xlsYaz(const QString &dosya, const QList<QVariantList> &satirlar)
{
    xls::writeWorkbook(dosya, TabloKaynagi(satirlar));
}

// Debian's python, which has openpyxl (a python of the user's own may not).
inline QString python()
{
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs `betik` with `dosya` as its argument; empty when it went well, else what it said.
inline QString pythonCalistir(const QString &betik, const QString &dosya)
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), betik, dosya});
    if (!p.waitForFinished(120000))
        return QStringLiteral("python did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return {};
}

// An .xlsx written by openpyxl from rows given as Python literals, e.g.
// "[['Parça No', 'Adet'], ['04152-YZZA1', 2]]".
inline QString xlsxYaz(const QString &dosya, const QString &pythonSatirlari)
{
    return pythonCalistir(QStringLiteral("import sys, openpyxl\n"
                                         "wb = openpyxl.Workbook()\n"
                                         "ws = wb.active\n"
                                         "for r in %1:\n"
                                         "    ws.append(r)\n"
                                         "wb.save(sys.argv[1])\n")
                              .arg(pythonSatirlari),
                          dosya);
}

} // namespace dorava::test
