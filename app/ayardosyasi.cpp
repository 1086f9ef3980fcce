/*
 * Keeps the INI file as a list of lines, each tagged with its section and, for key lines, its
 * trimmed key. Reads look keys up in that list. Writes either replace a line's text or insert a
 * new line, so comments, blank lines and the order of everything else come back unchanged. save
 * joins the lines with CRLF and compares the result with the bytes that were read, rewriting the
 * file only when they differ.
 */
#include "app/ayardosyasi.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace dorava {

AyarDosyasi::AyarDosyasi(const QString &path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Set only once the file opened, so an unreadable file counts as missing and save always
    // writes it anew.
    m_exists = true;
    m_read = f.readAll();
    QString section;
    const QString content = QString::fromUtf8(m_read);
    for (QString raw : content.split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString t = raw.trimmed();
        Line line{section, {}, raw};
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed();
            line.section = section;
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) &&
                   t.contains(QLatin1Char('='))) {
            // Only the part before the first '=' is the key, so "a=b=c" has key "a" and value
            // "b=c".
            line.key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
        }
        m_lines.append(line);
    }
    // A file ending with a line break gives one empty line too many.
    if (!m_lines.isEmpty() && m_lines.last().text.isEmpty() && m_lines.last().key.isEmpty())
        m_lines.removeLast();
}

int AyarDosyasi::find(const QString &section, const QString &key) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0 &&
            l.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString AyarDosyasi::readString(const QString &section, const QString &key,
                                const QString &def) const
{
    const int i = find(section, key);
    if (i < 0)
        return def;
    const QString &text = m_lines[i].text;
    // The value is everything after the first '=' of the stored text, untrimmed: "isim = ALI"
    // reads " ALI".
    return text.mid(text.indexOf(QLatin1Char('=')) + 1);
}

bool AyarDosyasi::readBool(const QString &section, const QString &key, bool def) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt and so gives def.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v != 0 : def;
}

void AyarDosyasi::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString text = key + QLatin1Char('=') + value;
    const int i = find(section, key);
    if (i >= 0) {
        m_lines[i].text = text;
        return;
    }
    // After the section's last line, or a new section at the end.
    int last = -1;
    for (int j = 0; j < m_lines.size(); ++j) {
        if (m_lines[j].section.compare(section, Qt::CaseInsensitive) == 0 &&
            !m_lines[j].text.trimmed().isEmpty())
            last = j;
    }
    if (last < 0) {
        // A blank line separates the new section from the one before. It is tagged with the
        // previous section, and since it is blank the search above never picks it.
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append({m_lines.last().section, {}, {}});
        m_lines.append({section, {}, QLatin1Char('[') + section + QLatin1Char(']')});
        last = m_lines.size() - 1;
    }
    // When the section was just created, last is its header, so the key lands right under it.
    m_lines.insert(last + 1, {section, key, text});
}

void AyarDosyasi::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString AyarDosyasi::save() const
{
    QByteArray out;
    for (const Line &l : m_lines) {
        out += l.text.toUtf8();
        // Lines end in CRLF, so a file read with bare LF line ends never equals out and is
        // rewritten.
        out += "\r\n";
    }
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The same user logging in again changes nothing: the file is left as it is (a write goes
    // to the disk and back, on every login), only narrowed to its owner.
    if (m_exists && out == m_read && QFile::setPermissions(m_path, ownerOnly))
        return {};
    QSaveFile file(m_path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly) &&
                    file.write(out) == out.size() && file.commit();
    if (!ok)
        return QStringLiteral("Ayar dosyası yazılamadı: %1").arg(m_path);
    QFile::setPermissions(m_path, ownerOnly);
    return {};
}

} // namespace dorava
