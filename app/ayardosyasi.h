#pragma once
// A small INI file in UTF-8, written as people read it: keys with Turkish letters (such as
// "hatırla") are stored literally, not escaped. Sections and keys compare case-insensitively;
// what the file holds besides the keys that are written stays as it was.

#include <QByteArray>
#include <QList>
#include <QString>

namespace dorava {

class AyarDosyasi {
public:
    // Reads `path`; a missing file gives an empty set of settings.
    explicit AyarDosyasi(const QString &path);

    bool exists() const { return m_exists; }
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // A whole number other than 0 is true, 0 is false; anything else gives `def`.
    bool readBool(const QString &section, const QString &key, bool def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Writes the file (through a temporary file, so a failed write never leaves half a file)
    // readable and writable by its owner only: it holds a password. Returns a Turkish text
    // naming the file when it cannot be written, empty when it was.
    QString save() const;

private:
    struct Line {
        QString section; // the section the line belongs to
        QString key;     // empty for section headers, comments and blank lines
        QString text;    // the line as written
    };
    int find(const QString &section, const QString &key) const;

    QString m_path;
    bool m_exists = false;
    QByteArray m_read; // the file as it was read
    QList<Line> m_lines;
};

} // namespace dorava
