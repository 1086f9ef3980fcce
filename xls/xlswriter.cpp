#include "xls/xlswriter.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace dorava::xls {

namespace {

// ---- BIFF8 record types -------------------------------------------------------------------
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodepage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kDateMode = 0x0022;

// The longest record body BIFF8 allows; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;

// Cell formats (XF indices). 0..14 are the style formats every workbook carries, 15 the
// default cell format; ours follow.
constexpr quint16 kXfGeneral = 15;
constexpr quint16 kXfMoney = 16;
constexpr quint16 kXfDate = 17;
constexpr quint16 kXfDateTime = 18;
constexpr quint16 kXfTime = 19;
constexpr quint16 kXfHeader = 20;

// Built-in number formats: "#,##0.00", the locale's short date, date with time, time.
constexpr quint16 kFmtMoney = 4;
constexpr quint16 kFmtDate = 14;
constexpr quint16 kFmtDateTime = 22;
constexpr quint16 kFmtTime = 21;

// ---- compound file ------------------------------------------------------------------------
constexpr int kSector = 512;
constexpr int kHeaderSize = 512;
constexpr int kIdsPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
// Streams shorter than this would belong in the mini stream; the workbook is padded up to it
// so that it always lives in ordinary sectors.
constexpr int kMiniStreamCutoff = 4096;

void putU8(QByteArray &b, quint8 v)
{
    b.append(char(v));
}
void putU16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void putU32(QByteArray &b, quint32 v)
{
    putU16(b, quint16(v & 0xFFFF));
    putU16(b, quint16(v >> 16));
}
void putF64(QByteArray &b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(b, quint32(bits & 0xFFFFFFFFu));
    putU32(b, quint32(bits >> 32));
}

QString errorText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("\"%1\" dosyası kaydedilemedi: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Writes into a device through a buffer and knows the position inside the workbook stream.
class StreamOut {
public:
    // The buffer grows as records come: a workbook of a few rows does not take a chunk's worth.
    StreamOut(QIODevice &device, qint64 base) : dev_(device), base_(base) {}

    qint64 pos() const { return written_ + buf_.size(); }

    void record(quint16 type, const QByteArray &data)
    {
        QByteArray &b = begin(type, data.size());
        b.append(data);
        end();
    }
    // Starts a record of `length` bytes whose body the caller appends to the returned buffer.
    QByteArray &begin(quint16 type, int length)
    {
        putU16(buf_, type);
        putU16(buf_, quint16(length));
        return buf_;
    }
    void end()
    {
        if (buf_.size() >= kChunk)
            flush();
    }
    void pad(qint64 n)
    {
        buf_.append(QByteArray(n, '\0'));
        end();
    }
    void flush()
    {
        if (buf_.isEmpty())
            return;
        if (dev_.write(buf_) != buf_.size())
            throw DeviceError();
        written_ += buf_.size();
        buf_.clear();
    }
    // Overwrites four bytes at stream position `at` (already flushed).
    void patchU32(qint64 at, quint32 v)
    {
        flush();
        QByteArray b;
        putU32(b, v);
        const qint64 back = base_ + written_;
        if (!dev_.seek(base_ + at) || dev_.write(b) != b.size() || !dev_.seek(back))
            throw DeviceError();
    }

    struct DeviceError {};

private:
    static constexpr int kChunk = 1 << 20;
    QIODevice &dev_;
    qint64 base_;
    qint64 written_ = 0;
    QByteArray buf_;
};

// The shared string table: every distinct text once, cells refer to it by index.
struct StringTable {
    QHash<QString, quint32> index;
    QList<QString> strings;
    quint32 total = 0;

    quint32 add(const QString &s)
    {
        ++total;
        auto it = index.constFind(s);
        if (it != index.constEnd())
            return *it;
        const quint32 i = quint32(strings.size());
        index.insert(s, i);
        strings.append(s);
        return i;
    }
    quint32 find(const QString &s) const { return index.value(s); }
};

enum class CellKind { Empty, Number, Text, Boolean };

struct Cell {
    CellKind kind = CellKind::Empty;
    double number = 0;
    quint16 xf = kXfGeneral;
    QString text;
    bool flag = false;
};

const QDate kExcelEpoch(1899, 12, 30);
// Serial numbers before 1 March 1900 are skewed by the format's phantom 29 February 1900, and
// years before 1900 or after 9999 cannot be written at all; such dates are kept as text.
const QDate kFirstSafeDate(1900, 3, 1);
// The last day a spreadsheet shows as a date; a later serial number shows as "#####".
const QDate kLastDate(9999, 12, 31);

// A text as a cell holds it: at most kMaxTextLength UTF-16 units, never ending in half a
// surrogate pair, and every unpaired surrogate replaced by U+FFFD. Readers decode cells as
// UTF-16 and give up on the whole workbook at one broken pair (libfreexl finds no sheet).
QString cellText(QString s)
{
    if (s.size() > kMaxTextLength)
        s.truncate(s.at(kMaxTextLength - 1).isHighSurrogate() ? kMaxTextLength - 1
                                                              : kMaxTextLength);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            s[i] = QChar::ReplacementCharacter;
    }
    return s;
}

inline quint16 numberFormat(ColumnFormat format)
{
    return format == ColumnFormat::Money ? kXfMoney : kXfGeneral;
}

inline Cell numberCell(double number, quint16 xf)
{
    Cell c;
    c.kind = CellKind::Number;
    c.number = number;
    c.xf = xf;
    return c;
}

inline Cell textCell(QString text)
{
    Cell c;
    c.kind = CellKind::Text;
    c.text = std::move(text);
    return c;
}

// A date that cannot be a serial number, as ISO text. ISO 8601 text has no years before 1 or
// after 9999 (it gives ""): an empty text cell would break readers, so such a year is written
// out in full, with its sign.
QString dateText(const QDate &d)
{
    QString text = d.toString(Qt::ISODate);
    if (text.isEmpty())
        text = d.toString(QStringLiteral("yyyy-MM-dd"));
    return text;
}

Cell dateCell(const QDate &d)
{
    if (!d.isValid())
        return {};
    if (d < kFirstSafeDate || d > kLastDate)
        return textCell(dateText(d));
    return numberCell(double(kExcelEpoch.daysTo(d)), kXfDate);
}

// A cell holds a wall clock without a zone: the value's own date and time, whatever its
// timeSpec(). A local value inside a daylight-saving gap still has them, though Qt calls it
// invalid; datasets hand theirs over in UTC.
Cell dateTimeCell(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (!d.isValid() || !t.isValid())
        return {};
    if (d < kFirstSafeDate || d > kLastDate) {
        QString text = dateText(d);
        text += u'T' + t.toString(QStringLiteral("HH:mm:ss"));
        return textCell(std::move(text));
    }
    return numberCell(double(kExcelEpoch.daysTo(d)) + double(t.msecsSinceStartOfDay()) / 86400000.0,
                      kXfDateTime);
}

Cell timeCell(const QTime &t)
{
    if (!t.isValid())
        return {};
    return numberCell(double(t.msecsSinceStartOfDay()) / 86400000.0, kXfTime);
}

Cell toCell(const QVariant &v, ColumnFormat format)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: {
        Cell c;
        c.kind = CellKind::Boolean;
        c.flag = v.toBool();
        return c;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return numberCell(v.toDouble(), numberFormat(format));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return {};
        return numberCell(d, numberFormat(format));
    }
    case QMetaType::QDate:
        return dateCell(v.toDate());
    case QMetaType::QDateTime:
        return dateTimeCell(v.toDateTime());
    case QMetaType::QTime:
        return timeCell(v.toTime());
    default:
        break;
    }
    QString s = v.toString();
    if (s.isEmpty())
        return {};
    return textCell(cellText(std::move(s)));
}

QString captionText(const SheetSource &source, int column)
{
    return cellText(source.caption(column));
}

bool needsWideChars(const QString &s)
{
    for (QChar ch : s)
        if (ch.unicode() > 0xFF)
            return true;
    return false;
}

void putChars(QByteArray &b, const QChar *chars, int count, bool wide)
{
    for (int i = 0; i < count; ++i) {
        if (wide)
            putU16(b, chars[i].unicode());
        else
            putU8(b, quint8(chars[i].unicode()));
    }
}

// ShortXLUnicodeString: 8-bit length, option byte, characters.
void putShortString(QByteArray &b, const QString &s)
{
    const int n = qMin(int(s.size()), 255);
    const bool wide = needsWideChars(s);
    putU8(b, quint8(n));
    putU8(b, wide ? 1 : 0);
    putChars(b, s.constData(), n, wide);
}

// The shared string table, split over CONTINUE records where it outgrows one record. A string's
// length and option byte never split; its characters may, and each continuation repeats the
// option byte. The EXTSST index after it tells readers where every bucket of strings starts.
void writeSst(StreamOut &out, const StringTable &table)
{
    QByteArray body;
    body.reserve(kMaxRecordData);
    quint16 type = kSst;
    putU32(body, table.total);
    putU32(body, quint32(table.strings.size()));
    auto flushRecord = [&] {
        out.record(type, body);
        body.clear();
        type = kContinue;
    };
    const int unique = int(table.strings.size());
    const int perBucket = qMax(8, (unique + 127) / 128);
    QByteArray index;
    putU16(index, quint16(perBucket));
    for (int i = 0; i < unique; ++i) {
        const QString &s = table.strings[i];
        const int n = int(s.size());
        const bool wide = needsWideChars(s);
        const int cs = wide ? 2 : 1;
        if (kMaxRecordData - body.size() < 3 + cs)
            flushRecord();
        if (i % perBucket == 0) {
            // The record being built starts at out.pos(); offsets count its 4-byte header.
            const int inRecord = 4 + int(body.size());
            putU32(index, quint32(out.pos() + inRecord));
            putU16(index, quint16(inRecord));
            putU16(index, 0);
        }
        putU16(body, quint16(n));
        putU8(body, wide ? 1 : 0);
        int done = 0;
        while (done < n) {
            int room = (kMaxRecordData - int(body.size())) / cs;
            if (room == 0) {
                flushRecord();
                putU8(body, wide ? 1 : 0);
                room = (kMaxRecordData - 1) / cs;
            }
            const int take = qMin(room, n - done);
            putChars(body, s.constData() + done, take, wide);
            done += take;
        }
    }
    flushRecord();
    out.record(kExtSst, index);
}

QByteArray bofRecord(quint16 kind)
{
    QByteArray b;
    putU16(b, 0x0600); // BIFF8
    putU16(b, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    putU16(b, 0x0DBB); // build
    putU16(b, 0x07CC); // year
    putU32(b, 0);      // file history
    putU32(b, 0x06);   // lowest version that can read it
    return b;
}

QByteArray fontRecord(bool bold)
{
    QByteArray b;
    putU16(b, 200);    // height in twips (10 pt)
    putU16(b, 0);      // options
    putU16(b, 0x7FFF); // automatic colour
    putU16(b, bold ? 700 : 400);
    putU16(b, 0); // super/subscript
    putU8(b, 0);  // underline
    putU8(b, 0);  // family
    putU8(b, 0);  // character set
    putU8(b, 0);  // reserved
    putShortString(b, QStringLiteral("Arial"));
    return b;
}

QByteArray xfRecord(quint16 font, quint16 format, bool style)
{
    QByteArray b;
    putU16(b, font);
    putU16(b, format);
    putU16(b, style ? 0xFFF5 : 0x0001); // locked; style XFs have no parent, cells parent 0
    putU8(b, 0x20);                     // bottom-aligned, general horizontal
    putU8(b, 0);                        // rotation
    putU8(b, 0);                        // indent
    quint8 used = style ? 0xF4 : 0;
    if (!style && format != 0)
        used |= 0x04; // number format set here
    if (!style && font != 0)
        used |= 0x08; // font set here
    putU8(b, used);
    putU32(b, 0);      // borders
    putU32(b, 0);      // border colours
    putU16(b, 0x20C0); // pattern colours: automatic
    return b;
}

void writeGlobals(StreamOut &out, const StringTable &strings, const QStringList &sheetNames,
                  QList<qint64> &sheetOffsetFields)
{
    out.record(kBof, bofRecord(0x0005));
    {
        QByteArray b;
        putU16(b, 1200); // UTF-16
        out.record(kCodepage, b);
    }
    {
        QByteArray b;
        putU16(b, 0);      // x
        putU16(b, 0);      // y
        putU16(b, 0x3A5C); // width
        putU16(b, 0x23BE); // height
        putU16(b, 0x0038); // horizontal and vertical scroll bars, sheet tabs
        putU16(b, 0);      // active sheet
        putU16(b, 0);      // first visible tab
        putU16(b, 1);      // selected sheets
        putU16(b, 0x0258); // tab bar ratio
        out.record(kWindow1, b);
    }
    {
        QByteArray b;
        putU16(b, 0); // dates count from 1900
        out.record(kDateMode, b);
    }
    // Font index 4 does not exist in this format; four regular fonts come first so the bold
    // one is index 5.
    for (int i = 0; i < 4; ++i)
        out.record(kFont, fontRecord(false));
    out.record(kFont, fontRecord(true));
    for (int i = 0; i < 15; ++i)
        out.record(kXf, xfRecord(0, 0, true));
    out.record(kXf, xfRecord(0, 0, false));            // 15 general
    out.record(kXf, xfRecord(0, kFmtMoney, false));    // 16
    out.record(kXf, xfRecord(0, kFmtDate, false));     // 17
    out.record(kXf, xfRecord(0, kFmtDateTime, false)); // 18
    out.record(kXf, xfRecord(0, kFmtTime, false));     // 19
    out.record(kXf, xfRecord(5, 0, false));            // 20 header, bold
    {
        QByteArray b;
        putU16(b, 0x8000); // built-in style on XF 0
        putU8(b, 0);       // "Normal"
        putU8(b, 0xFF);
        out.record(kStyle, b);
    }
    for (const QString &name : sheetNames) {
        QByteArray b;
        putU32(b, 0); // stream offset of the sheet's BOF, filled in later
        putU8(b, 0);  // visible
        putU8(b, 0);  // worksheet
        putShortString(b, name);
        sheetOffsetFields.append(out.pos() + 4);
        out.record(kBoundSheet, b);
    }
    writeSst(out, strings);
    out.record(kEof, {});
}

// The sheet's records before its cells: its extent, the column widths and the window settings.
void writeSheetSettings(StreamOut &out, int columns, const QList<quint16> &widths, int rowCount,
                        bool selected)
{
    {
        QByteArray b;
        putU32(b, 0);
        putU32(b, quint32(rowCount + 1));
        putU16(b, 0);
        putU16(b, quint16(columns));
        putU16(b, 0);
        out.record(kDimensions, b);
    }
    for (int c = 0; c < columns; ++c) {
        QByteArray b;
        putU16(b, quint16(c));
        putU16(b, quint16(c));
        putU16(b, widths[c]);
        putU16(b, kXfGeneral);
        putU16(b, 0);
        putU16(b, 0);
        out.record(kColInfo, b);
    }
    QByteArray b;
    putU16(b, selected ? 0x06B6 : 0x00B6); // grid lines, headers, zeros, outline symbols
    putU16(b, 0);                          // top row
    putU16(b, 0);                          // left column
    putU32(b, 0x40);                       // grid line colour: automatic
    putU16(b, 0);
    putU16(b, 0);
    putU32(b, 0);
    out.record(kWindow2, b);
}

inline void writeNumberCell(StreamOut &out, int row, int col, quint16 xf, double v)
{
    QByteArray &b = out.begin(kNumber, 14);
    putU16(b, quint16(row));
    putU16(b, quint16(col));
    putU16(b, xf);
    putF64(b, v);
    out.end();
}

inline void writeStringCell(StreamOut &out, const StringTable &strings, int row, int col,
                            quint16 xf, const QString &s)
{
    QByteArray &b = out.begin(kLabelSst, 10);
    putU16(b, quint16(row));
    putU16(b, quint16(col));
    putU16(b, xf);
    putU32(b, strings.find(s));
    out.end();
}

inline void writeBooleanCell(StreamOut &out, int row, int col, bool flag)
{
    QByteArray &b = out.begin(kBoolErr, 8);
    putU16(b, quint16(row));
    putU16(b, quint16(col));
    putU16(b, kXfGeneral);
    putU8(b, flag ? 1 : 0);
    putU8(b, 0); // a boolean, not an error
    out.end();
}

inline void writeCell(StreamOut &out, const StringTable &strings, int row, int col,
                      const Cell &cell)
{
    switch (cell.kind) {
    case CellKind::Empty:
        break;
    case CellKind::Number:
        writeNumberCell(out, row, col, cell.xf, cell.number);
        break;
    case CellKind::Text:
        writeStringCell(out, strings, row, col, kXfGeneral, cell.text);
        break;
    case CellKind::Boolean:
        writeBooleanCell(out, row, col, cell.flag);
        break;
    }
}

void writeSheet(StreamOut &out, const SheetSource &source, const StringTable &strings,
                const QList<ColumnFormat> &formats, const QList<quint16> &widths, int firstRow,
                int rowCount, bool selected)
{
    const int columns = int(formats.size());
    out.record(kBof, bofRecord(0x0010));
    writeSheetSettings(out, columns, widths, rowCount, selected);
    for (int c = 0; c < columns; ++c) {
        const QString caption = captionText(source, c);
        if (!caption.isEmpty())
            writeStringCell(out, strings, 0, c, kXfHeader, caption);
    }
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columns; ++c)
            writeCell(out, strings, r + 1, c, toCell(source.value(firstRow + r, c), formats[c]));
    out.record(kEof, {});
}

// What one table of the workbook needs before its sheets are written: the columns' formats and
// widths, and the names of the sheets its rows take.
struct TableLayout {
    const SheetSource *source = nullptr;
    QList<ColumnFormat> formats;
    QList<quint16> widths; // in 1/256 of a character
    int rows = 0;
    QStringList sheetNames;
};

// A sheet name as the format allows it: at most 31 characters, none of []:*?/\, not empty.
QString sheetNameText(const QString &name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString out;
    for (QChar c : name)
        out += forbidden.contains(c) ? QChar(u'_') : c;
    out = out.trimmed().left(31);
    if (out.endsWith(QChar::fromLatin1('\'')))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("Sayfa") : out;
}

// The names of a table's sheets: "Sayfa1", "Sayfa2", ... for an unnamed table, else its name,
// then the name with "2", "3", ... for the rows that overflow; never one already taken.
QStringList sheetNamesFor(const QString &name, int sheets, int &unnamed, QSet<QString> &taken)
{
    QStringList names;
    const QString base = name.isEmpty() ? QString() : sheetNameText(name);
    for (int i = 0; i < sheets; ++i) {
        QString candidate;
        for (int n = 1;; ++n) {
            if (base.isEmpty())
                candidate = QStringLiteral("Sayfa%1").arg(++unnamed);
            else {
                const QString suffix = i == 0 && n == 1 ? QString() : QString::number(i + n);
                candidate = base.left(31 - int(suffix.size())) + suffix;
            }
            if (!taken.contains(candidate.toCaseFolded()))
                break;
        }
        taken.insert(candidate.toCaseFolded());
        names.append(candidate);
    }
    return names;
}

TableLayout layOutTable(const SheetSource &source, StringTable &strings)
{
    TableLayout t;
    t.source = &source;
    const int columns = source.columnCount();
    if (columns > kMaxColumns)
        throw std::length_error("columns");
    t.rows = qMax(0, source.rowCount());
    for (int c = 0; c < columns; ++c) {
        t.formats.append(source.format(c));
        const QString caption = captionText(source, c);
        t.widths.append(quint16(qBound(8, int(caption.size()) + 2, 60) * 256));
        if (!caption.isEmpty())
            strings.add(caption);
    }
    const int sheets = qMax(1, (t.rows + kMaxDataRowsPerSheet - 1) / kMaxDataRowsPerSheet);
    // Every sheet repeats the header row.
    for (int c = 0; c < columns; ++c)
        if (!captionText(source, c).isEmpty())
            strings.total += quint32(sheets - 1);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell cell = toCell(source.value(r, c), t.formats[c]);
            if (cell.kind == CellKind::Text) {
                strings.add(cell.text);
                if (r < 1000) {
                    const int w = qBound(8, int(cell.text.size()) + 2, 60) * 256;
                    t.widths[c] = quint16(qMax(int(t.widths[c]), w));
                }
            }
        }
    }
    t.sheetNames.resize(sheets);
    return t;
}

void writeWorkbookStream(StreamOut &out, const QList<NamedSheet> &tables)
{
    StringTable strings;
    QList<TableLayout> layouts;
    int unnamed = 0;
    QSet<QString> taken;
    QStringList sheetNames;
    for (const NamedSheet &table : tables) {
        TableLayout t = layOutTable(*table.source, strings);
        t.sheetNames = sheetNamesFor(table.name, int(t.sheetNames.size()), unnamed, taken);
        sheetNames += t.sheetNames;
        layouts.append(std::move(t));
    }
    QList<qint64> offsetFields;
    writeGlobals(out, strings, sheetNames, offsetFields);
    int sheet = 0;
    for (const TableLayout &t : layouts) {
        for (int s = 0; s < t.sheetNames.size(); ++s) {
            const int first = s * kMaxDataRowsPerSheet;
            const int count = qMin(kMaxDataRowsPerSheet, t.rows - first);
            const qint64 bof = out.pos();
            writeSheet(out, *t.source, strings, t.formats, t.widths, first, qMax(0, count),
                       sheet == 0);
            out.patchU32(offsetFields[sheet], quint32(bof));
            ++sheet;
        }
    }
    out.flush();
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start,
                          quint32 size)
{
    QByteArray b;
    for (QChar ch : name)
        putU16(b, ch.unicode());
    b.append(64 - b.size(), '\0');
    putU16(b, quint16((name.size() + 1) * 2));
    putU8(b, type);
    putU8(b, 1); // black
    putU32(b, kNoStream);
    putU32(b, kNoStream);
    putU32(b, child);
    b.append(16, '\0'); // class id
    putU32(b, 0);       // state
    b.append(16, '\0'); // times
    putU32(b, start);
    putU32(b, size);
    putU32(b, 0);
    return b;
}

QByteArray unusedDirectoryEntry()
{
    QByteArray b(128, '\0');
    for (int at : {68, 72, 76})
        std::memset(b.data() + at, 0xFF, 4);
    return b;
}

void writeBytes(QIODevice &dev, const QByteArray &bytes)
{
    if (dev.write(bytes) != bytes.size())
        throw StreamOut::DeviceError();
}

// Writes the workbook stream after the header's place and pads it to whole sectors; returns
// the stream's size.
qint64 writeWorkbookSectors(QIODevice &dev, const QList<NamedSheet> &tables)
{
    if (!dev.seek(kHeaderSize))
        throw StreamOut::DeviceError();
    StreamOut out(dev, kHeaderSize);
    writeWorkbookStream(out, tables);
    qint64 streamSize = out.pos();
    if (streamSize < kMiniStreamCutoff) {
        // Zero padding after the last sheet's end record; readers stop at that record.
        out.pad(kMiniStreamCutoff - streamSize);
        out.flush();
        streamSize = kMiniStreamCutoff;
    }
    if (streamSize > qint64(0x7FFFFFFF))
        throw std::length_error("size");
    const qint64 pad = (kSector - streamSize % kSector) % kSector;
    if (pad && dev.write(QByteArray(pad, '\0')) != pad)
        throw StreamOut::DeviceError();
    return streamSize;
}

// Where the sectors after the stream go: the allocation table, its extension, the directory.
struct SectorLayout {
    quint32 streamSectors = 0;
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    quint32 fatStart = 0;
    quint32 difatStart = 0;
    quint32 dirSector = 0;
};

// The allocation table counts its own sectors and those of its extension, so their numbers are
// found by repeating until they no longer change.
SectorLayout layOutSectors(quint32 streamSectors)
{
    SectorLayout l;
    l.streamSectors = streamSectors;
    for (;;) {
        const quint32 needed = streamSectors + l.fatSectors + l.difatSectors + 1;
        const quint32 fat = (needed + kIdsPerSector - 1) / kIdsPerSector;
        const quint32 difat = fat > quint32(kHeaderDifat)
                                  ? (fat - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1)
                                  : 0;
        if (fat == l.fatSectors && difat == l.difatSectors)
            break;
        l.fatSectors = fat;
        l.difatSectors = difat;
    }
    l.fatStart = streamSectors;
    l.difatStart = l.fatStart + l.fatSectors;
    l.dirSector = l.difatStart + l.difatSectors;
    return l;
}

void writeFat(QIODevice &dev, const SectorLayout &l)
{
    QByteArray fat;
    fat.reserve(int(l.fatSectors) * kSector);
    for (quint32 i = 0; i < l.streamSectors; ++i)
        putU32(fat, i + 1 == l.streamSectors ? kEndOfChain : i + 1);
    for (quint32 i = 0; i < l.fatSectors; ++i)
        putU32(fat, kFatSect);
    for (quint32 i = 0; i < l.difatSectors; ++i)
        putU32(fat, kDifSect);
    putU32(fat, kEndOfChain); // directory
    while (fat.size() < qsizetype(l.fatSectors) * kSector)
        putU32(fat, kFreeSect);
    writeBytes(dev, fat);
}

// The allocation table's sectors beyond the header's 109, each extension sector chained to
// the next.
void writeDifat(QIODevice &dev, const SectorLayout &l)
{
    QByteArray difat;
    for (quint32 d = 0; d < l.difatSectors; ++d) {
        for (int i = 0; i < kIdsPerSector - 1; ++i) {
            const quint32 fatIndex = kHeaderDifat + d * (kIdsPerSector - 1) + quint32(i);
            putU32(difat, fatIndex < l.fatSectors ? l.fatStart + fatIndex : kFreeSect);
        }
        putU32(difat, d + 1 < l.difatSectors ? l.difatStart + d + 1 : kEndOfChain);
    }
    writeBytes(dev, difat);
}

void writeDirectory(QIODevice &dev, qint64 streamSize)
{
    QByteArray dir;
    dir += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    dir += directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, quint32(streamSize));
    dir += unusedDirectoryEntry();
    dir += unusedDirectoryEntry();
    writeBytes(dev, dir);
}

void writeHeader(QIODevice &dev, const SectorLayout &l)
{
    QByteArray h;
    h.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.append(16, '\0'); // class id
    putU16(h, 0x003E);  // minor version
    putU16(h, 0x0003);  // major version 3: 512-byte sectors
    putU16(h, 0xFFFE);  // little-endian
    putU16(h, 9);       // sector size 2^9
    putU16(h, 6);       // mini sector size 2^6
    h.append(6, '\0');  // reserved
    putU32(h, 0);       // directory sectors (unused in version 3)
    putU32(h, l.fatSectors);
    putU32(h, l.dirSector);
    putU32(h, 0); // transaction signature
    putU32(h, kMiniStreamCutoff);
    putU32(h, kEndOfChain); // no mini allocation table
    putU32(h, 0);
    putU32(h, l.difatSectors ? l.difatStart : kEndOfChain);
    putU32(h, l.difatSectors);
    for (int i = 0; i < kHeaderDifat; ++i)
        putU32(h, quint32(i) < l.fatSectors ? l.fatStart + quint32(i) : kFreeSect);
    if (!dev.seek(0))
        throw StreamOut::DeviceError();
    writeBytes(dev, h);
}

// Lays the workbook stream out as an OLE2 compound file: header, the stream's sectors, the
// allocation table, its extension sectors when the table outgrows the header, one directory
// sector.
void writeCompoundFile(QIODevice &dev, const QList<NamedSheet> &tables)
{
    const qint64 streamSize = writeWorkbookSectors(dev, tables);
    const SectorLayout layout = layOutSectors(quint32((streamSize + kSector - 1) / kSector));
    writeFat(dev, layout);
    writeDifat(dev, layout);
    writeDirectory(dev, streamSize);
    writeHeader(dev, layout);
}

} // namespace

QByteArray workbookBytes(const SheetSource &source)
{
    return workbookBytes(QList<NamedSheet>{{QString(), &source}});
}

QByteArray workbookBytes(const QList<NamedSheet> &tables)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    try {
        writeCompoundFile(buffer, tables);
    } catch (const StreamOut::DeviceError &) {
        fail(QStringLiteral("Excel verisi oluşturulamadı."));
    } catch (const std::length_error &) {
        fail(QStringLiteral("Excel verisi oluşturulamadı: tablo bu dosya biçimine sığmıyor."));
    }
    return buffer.data();
}

void writeWorkbook(const QString &fileName, const SheetSource &source)
{
    writeWorkbook(fileName, QList<NamedSheet>{{QString(), &source}});
}

void writeWorkbook(const QString &fileName, const QList<NamedSheet> &tables)
{
    const bool tooWide = std::any_of(tables.begin(), tables.end(), [](const NamedSheet &t) {
        return t.source->columnCount() > kMaxColumns;
    });
    if (tooWide)
        fail(errorText(fileName,
                       QStringLiteral("bu dosya biçimi en fazla %1 sütun alır.").arg(kMaxColumns)));
    const QFileInfo info(fileName);
    if (info.isDir())
        fail(errorText(fileName, QStringLiteral("bu adda bir klasör var.")));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail(errorText(fileName, QStringLiteral("dosya açılamadı (klasör yazılamıyor ya da dosya "
                                                "kullanımda olabilir). %1")
                                     .arg(file.errorString())));
    try {
        writeCompoundFile(file, tables);
    } catch (const StreamOut::DeviceError &) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(errorText(fileName, QStringLiteral("yazma hatası. %1").arg(reason)));
    } catch (const std::length_error &) {
        file.cancelWriting();
        fail(errorText(fileName, QStringLiteral("tablo bu dosya biçimine sığmıyor.")));
    }
    if (!file.commit())
        fail(errorText(fileName, QStringLiteral("dosya yerine konamadı (dosya kullanımda "
                                                "olabilir). %1")
                                     .arg(file.errorString())));
}

} // namespace dorava::xls
