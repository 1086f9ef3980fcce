#include "remote/codec.h"

#include "remote/jsonreader.h"
#include "remote/remoteerror.h"
#include "session/formats.h"
#include "session/marshal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace dorava {

using wire::JsonKind;
using wire::JsonNumber;
using wire::JsonReader;
using wire::JsonSyntaxError;

namespace {

// ---- request ---------------------------------------------------------------------------------

void appendNumber(QByteArray &out, double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back exactly
    out.append(buf, r.ptr - buf);
}

QString kindOfJson(JsonKind k)
{
    switch (k) {
    case JsonKind::Object:
        return QStringLiteral("nesne");
    case JsonKind::Array:
        return QStringLiteral("dizi");
    case JsonKind::String:
        return QStringLiteral("metin");
    case JsonKind::Number:
        return QStringLiteral("sayı");
    case JsonKind::True:
    case JsonKind::False:
        return QStringLiteral("mantıksal değer");
    case JsonKind::Null:
        return QStringLiteral("null");
    case JsonKind::End:
        return QStringLiteral("yanıtın sonu");
    case JsonKind::Invalid:
        break;
    }
    return QStringLiteral("geçersiz değer");
}

// ---- tables ------------------------------------------------------------------------------------

enum class CellKind {
    Text,
    Int16,
    Int32,
    Int64,
    Float,
    Currency,
    Bcd,
    Boolean,
    Date,
    Time,
    DateTime
};

struct Column {
    QString name;
    CellKind kind;
    bool filled = false;
};

bool twoDigits(const QChar *p, int &v)
{
    if (!p[0].isDigit() || !p[1].isDigit() || p[0].unicode() > '9' || p[1].unicode() > '9')
        return false;
    v = (p[0].unicode() - '0') * 10 + (p[1].unicode() - '0');
    return true;
}

// "yyyy-MM-dd"
bool parseDate(QStringView s, QDate &date)
{
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return false;
    int y1, y2, m, d;
    if (!twoDigits(s.data(), y1) || !twoDigits(s.data() + 2, y2) || !twoDigits(s.data() + 5, m) ||
        !twoDigits(s.data() + 8, d))
        return false;
    date = QDate(y1 * 100 + y2, m, d);
    return date.isValid();
}

// "HH:mm:ss" with an optional fraction ".zzz" (more digits than three are cut to milliseconds)
bool parseTime(QStringView s, QTime &time)
{
    if (s.size() < 8 || s[2] != u':' || s[5] != u':')
        return false;
    int h, m, sec, ms = 0;
    if (!twoDigits(s.data(), h) || !twoDigits(s.data() + 3, m) || !twoDigits(s.data() + 6, sec))
        return false;
    if (s.size() > 8) {
        if (s[8] != u'.' || s.size() == 9)
            return false;
        int scale = 100;
        for (qsizetype i = 9; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            ms += (c - u'0') * scale;
            scale /= 10;
        }
    }
    time = QTime(h, m, sec, ms);
    return time.isValid();
}

bool parseDateTime(QStringView s, QDate &date, QTime &time)
{
    if (s.size() == 10) {
        time = QTime(0, 0);
        return parseDate(s, date);
    }
    if (s.size() < 19 || (s[10] != u' ' && s[10] != u'T'))
        return false;
    return parseDate(s.first(10), date) && parseTime(s.sliced(11), time);
}

// A fixed decimal sent as text: an optional sign, digits, an optional fraction.
bool parseDecimal(QStringView s, double &v)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    char buf[65];
    qsizetype n = 0;
    bool digits = false, point = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point && digits)
            point = true;
        else if (!(c == u'-' && i == 0))
            return false;
        buf[n++] = static_cast<char>(c);
    }
    if (!digits || buf[n - 1] == '.')
        return false;
    const auto r = std::from_chars(buf, buf + n, v);
    return r.ec == std::errc() && r.ptr == buf + n && std::isfinite(v);
}

// The definition of one column as the table's "table" member gives it: the name, the type code
// and, where the type needs them, the scale and the size.
struct ColumnDefinition {
    QString name;
    qint64 code = -1;
    qint64 scale = 0;
    qint64 size = 0;
};

// Reads the values of one column into the dataset. One loop per cell kind, so the kind is
// decided once per column and not once per cell.
class ColumnReader {
public:
    ColumnReader(const QString &operation, const Column &column, int field, JsonReader &r,
                 LocalDataset &ds, int rows, QString &buffer)
        : m_operation(operation), m_column(column), m_field(field), m_r(r), m_ds(ds), m_rows(rows),
          m_buffer(buffer)
    {}

    void read(CellKind kind);
    int rowsRead() const { return m_row; }
    [[noreturn]] void badCell(const QString &what) const
    {
        fail(QStringLiteral("%1 sütununun %2. satırı: %3")
                 .arg(m_column.name)
                 .arg(m_row + 1)
                 .arg(what));
    }

private:
    [[noreturn]] void fail(const QString &what) const { throw ProtocolError(m_operation, what); }
    [[noreturn]] void wrongCell(const QString &expected)
    {
        fail(QStringLiteral("%1 sütununun %2. satırı: %3 bekleniyordu, %4 geldi")
                 .arg(m_column.name)
                 .arg(m_row + 1)
                 .arg(expected, kindOfJson(m_r.peek())));
    }

    // Runs `cell` on every value of the column that is not null.
    template <class Cell> void each(Cell &&cell)
    {
        m_r.beginArray();
        while (m_r.nextElement()) {
            if (m_row >= m_rows)
                fail(QStringLiteral("%1 sütununun satır sayısı diğerlerinden farklı")
                         .arg(m_column.name));
            if (m_r.peek() == JsonKind::Null)
                m_r.readNull();
            else
                cell();
            ++m_row;
        }
    }

    JsonNumber number(const QString &expected)
    {
        if (m_r.peek() != JsonKind::Number)
            wrongCell(expected);
        const JsonNumber n = m_r.readNumber();
        if (!std::isfinite(n.value))
            badCell(QStringLiteral("sayı aralık dışında"));
        return n;
    }
    qint64 integer(qint64 lo, qint64 hi)
    {
        const JsonNumber n = number(QStringLiteral("tamsayı"));
        if (!n.integral || n.integer < lo || n.integer > hi)
            badCell(QStringLiteral("tamsayı bekleniyordu ya da değer aralık dışında"));
        return n.integer;
    }
    // Reads a text cell into the shared buffer.
    void text(const QString &expected)
    {
        if (m_r.peek() != JsonKind::String)
            wrongCell(expected);
        m_r.readString(m_buffer);
    }

    void readTexts();
    void readIntegers(qint64 lo, qint64 hi);
    void readNumbers();
    void readDecimals();
    void readBooleans();
    void readDates();
    void readTimes();
    void readDateTimes();

    const QString &m_operation;
    const Column &m_column;
    const int m_field;
    JsonReader &m_r;
    LocalDataset &m_ds;
    const int m_rows;
    QString &m_buffer;
    int m_row = 0;
};

void ColumnReader::read(CellKind kind)
{
    switch (kind) {
    case CellKind::Text:
        readTexts();
        break;
    case CellKind::Int16:
        readIntegers(-32768, 32767);
        break;
    case CellKind::Int32:
        readIntegers(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        break;
    case CellKind::Int64:
        readIntegers(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        break;
    case CellKind::Float:
    case CellKind::Currency:
        readNumbers();
        break;
    case CellKind::Bcd:
        readDecimals();
        break;
    case CellKind::Boolean:
        readBooleans();
        break;
    case CellKind::Date:
        readDates();
        break;
    case CellKind::Time:
        readTimes();
        break;
    case CellKind::DateTime:
        readDateTimes();
        break;
    }
}

inline void ColumnReader::readTexts()
{
    each([&] {
        text(QStringLiteral("metin"));
        m_ds.fillText(m_row, m_field, m_buffer);
    });
}

inline void ColumnReader::readIntegers(qint64 lo, qint64 hi)
{
    each([&] { m_ds.fillInteger(m_row, m_field, integer(lo, hi)); });
}

inline void ColumnReader::readNumbers()
{
    each([&] { m_ds.fillNumber(m_row, m_field, number(QStringLiteral("sayı")).value); });
}

// A fixed decimal comes as a number or, exactly, as its text.
inline void ColumnReader::readDecimals()
{
    each([&] {
        if (m_r.peek() == JsonKind::String) {
            double v = 0;
            m_r.readString(m_buffer);
            if (!parseDecimal(m_buffer, v))
                badCell(QStringLiteral("\"%1\" bir ondalık sayı değil").arg(m_buffer));
            m_ds.fillNumber(m_row, m_field, v);
        } else {
            m_ds.fillNumber(m_row, m_field, number(QStringLiteral("ondalık sayı")).value);
        }
    });
}

inline void ColumnReader::readBooleans()
{
    each([&] {
        const JsonKind k = m_r.peek();
        if (k != JsonKind::True && k != JsonKind::False)
            wrongCell(QStringLiteral("true ya da false"));
        m_ds.fillBoolean(m_row, m_field, m_r.readBoolean());
    });
}

inline void ColumnReader::readDates()
{
    each([&] {
        text(QStringLiteral("tarih metni"));
        QDate d;
        if (!parseDate(m_buffer, d))
            badCell(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(m_buffer));
        m_ds.fillDate(m_row, m_field, d);
    });
}

inline void ColumnReader::readTimes()
{
    each([&] {
        text(QStringLiteral("saat metni"));
        QTime t;
        if (!parseTime(m_buffer, t))
            badCell(QStringLiteral("\"%1\" geçerli bir saat değil").arg(m_buffer));
        m_ds.fillTime(m_row, m_field, t);
    });
}

inline void ColumnReader::readDateTimes()
{
    each([&] {
        text(QStringLiteral("tarih ve saat metni"));
        QDate d;
        QTime t;
        if (!parseDateTime(m_buffer, d, t))
            badCell(QStringLiteral("\"%1\" geçerli bir tarih ve saat değil").arg(m_buffer));
        m_ds.fillDateTime(m_row, m_field, d, t);
    });
}

class TableDecoder {
public:
    explicit TableDecoder(const QString &operation) : m_operation(operation) {}

    std::unique_ptr<LocalDataset> decode(JsonReader &r);

private:
    [[noreturn]] void fail(const QString &what) const { throw ProtocolError(m_operation, what); }
    void readMeta(JsonReader &r);
    ColumnDefinition readColumnDefinition(JsonReader &r, int position) const;
    qint64 readDefinitionNumber(JsonReader &r, int position, const char *what) const;
    CellKind describeField(const ColumnDefinition &definition, FieldDef &f) const;
    void startDataset(const JsonReader &r);
    void fillColumn(JsonReader &r, int column);

    QString m_operation;
    QList<FieldDef> m_fields;
    std::vector<Column> m_columns;
    QHash<QString, int> m_index;
    std::unique_ptr<LocalDataset> m_dataset;
    int m_rows = -1;
    QString m_buffer; // reused for every text cell
};

std::unique_ptr<LocalDataset> TableDecoder::decode(JsonReader &r)
{
    if (r.peek() != JsonKind::Object)
        fail(QStringLiteral("tablo bekleniyordu, %1 geldi").arg(kindOfJson(r.peek())));
    r.beginObject();
    bool haveMeta = false;
    // Column arrays that come before the column list are kept as text and read afterwards.
    std::vector<std::pair<QString, QByteArrayView>> early;
    QString name;
    while (r.nextMember(name)) {
        if (name == QLatin1String("table")) {
            if (haveMeta)
                fail(QStringLiteral("tabloda iki \"table\" üyesi var"));
            readMeta(r);
            haveMeta = true;
            for (const auto &[columnName, text] : early) {
                const auto it = m_index.constFind(columnName);
                if (it == m_index.cend())
                    continue; // not a column: ignored like any unknown member
                JsonReader sub(text);
                fillColumn(sub, *it);
            }
            early.clear();
        } else if (!haveMeta) {
            early.emplace_back(name, r.skipValue());
        } else if (const auto it = m_index.constFind(name); it != m_index.cend()) {
            fillColumn(r, *it);
        } else {
            r.skipValue();
        }
    }
    if (!haveMeta)
        fail(QStringLiteral("tabloda \"table\" üyesi yok"));
    for (const Column &c : m_columns)
        if (!c.filled)
            fail(QStringLiteral("%1 sütununun değerleri yok").arg(c.name));
    if (!m_dataset) { // a table without columns: an empty result with no fields
        m_dataset = std::make_unique<LocalDataset>();
        m_dataset->beginFill({}, 0);
    }
    m_dataset->endFill();
    return std::move(m_dataset);
}

void TableDecoder::readMeta(JsonReader &r)
{
    if (r.peek() != JsonKind::Array)
        fail(QStringLiteral("\"table\" üyesi dizi değil"));
    r.beginArray();
    while (r.nextElement()) {
        const int position = int(m_columns.size());
        const ColumnDefinition definition = readColumnDefinition(r, position);
        if (m_index.contains(definition.name))
            fail(QStringLiteral("%1 sütunu iki kez tanımlanmış").arg(definition.name));
        FieldDef f;
        const CellKind kind = describeField(definition, f);
        m_index.insert(definition.name, position);
        m_columns.push_back({definition.name, kind});
        m_fields.append(f);
    }
}

// One column's definition array: the name, the type code, then (fifth and sixth) the scale and
// the size; whatever else it carries is skipped.
ColumnDefinition TableDecoder::readColumnDefinition(JsonReader &r, int position) const
{
    if (r.peek() != JsonKind::Array)
        fail(QStringLiteral("%1. sütunun tanımı dizi değil").arg(position + 1));
    r.beginArray();
    ColumnDefinition d;
    int item = 0;
    while (r.nextElement()) {
        switch (item) {
        case 0:
            if (r.peek() != JsonKind::String)
                fail(QStringLiteral("%1. sütunun adı metin değil").arg(position + 1));
            d.name = r.readString();
            break;
        case 1:
            d.code = readDefinitionNumber(r, position, "tip kodu");
            break;
        case 4:
            d.scale = readDefinitionNumber(r, position, "ölçek");
            break;
        case 5:
            d.size = readDefinitionNumber(r, position, "boyut");
            break;
        default:
            r.skipValue();
        }
        ++item;
    }
    if (item < 6)
        fail(QStringLiteral("%1. sütunun tanımı eksik").arg(position + 1));
    if (d.name.isEmpty())
        fail(QStringLiteral("%1. sütunun adı boş").arg(position + 1));
    return d;
}

qint64 TableDecoder::readDefinitionNumber(JsonReader &r, int position, const char *what) const
{
    if (r.peek() != JsonKind::Number)
        fail(QStringLiteral("%1. sütunun %2 değeri sayı değil")
                 .arg(position + 1)
                 .arg(QString::fromUtf8(what)));
    const JsonNumber n = r.readNumber();
    if (!n.integral || n.integer < 0 || n.integer > std::numeric_limits<int>::max())
        fail(QStringLiteral("%1. sütunun %2 değeri geçersiz")
                 .arg(position + 1)
                 .arg(QString::fromUtf8(what)));
    return n.integer;
}

// The dataset field of a column and the kind its cells are read as, by the server's type code.
CellKind TableDecoder::describeField(const ColumnDefinition &definition, FieldDef &f) const
{
    f.name = definition.name;
    switch (definition.code) {
    case 1:
    case 26:
        f.type = FieldType::Text;
        f.size = int(definition.size);
        return CellKind::Text;
    case 5:
        f.type = FieldType::Integer;
        return CellKind::Int16;
    case 6:
        f.type = FieldType::Integer;
        return CellKind::Int32;
    case 18:
        f.type = FieldType::LargeInt;
        return CellKind::Int64;
    case 7:
    case 27:
        f.type = FieldType::Float;
        f.displayFormat = kMoneyFormat;
        return CellKind::Float;
    case 25:
        f.type = FieldType::Currency;
        return CellKind::Currency;
    case 8:
        f.type = FieldType::Bcd;
        f.scale = int(definition.scale);
        return CellKind::Bcd;
    case 4:
        f.type = FieldType::Boolean;
        return CellKind::Boolean;
    case 2:
        f.type = FieldType::Date;
        return CellKind::Date;
    case 10:
        f.type = FieldType::Time;
        return CellKind::Time;
    case 11:
    case 24:
        f.type = FieldType::DateTime;
        return CellKind::DateTime;
    default:
        fail(QStringLiteral("%1 sütununun tip kodu %2 bilinmiyor")
                 .arg(definition.name)
                 .arg(definition.code));
    }
}

// The first column fixes the row count; the dataset is sized once from it. `r` is on the
// column's array and stays there.
void TableDecoder::startDataset(const JsonReader &r)
{
    JsonReader probe = r;
    probe.beginArray();
    qint64 n = 0;
    while (probe.nextElement()) {
        probe.skipValue();
        ++n;
    }
    if (n > std::numeric_limits<int>::max())
        fail(QStringLiteral("tablo çok büyük"));
    m_rows = int(n);
    m_dataset = std::make_unique<LocalDataset>();
    m_dataset->beginFill(m_fields, m_rows);
}

void TableDecoder::fillColumn(JsonReader &r, int column)
{
    Column &c = m_columns[std::size_t(column)];
    if (c.filled)
        fail(QStringLiteral("%1 sütununun değerleri iki kez gelmiş").arg(c.name));
    if (r.peek() != JsonKind::Array)
        fail(QStringLiteral("%1 sütununun değerleri dizi değil").arg(c.name));
    if (m_rows < 0)
        startDataset(r);
    ColumnReader reader(m_operation, c, column, r, *m_dataset, m_rows, m_buffer);
    try {
        reader.read(c.kind);
    } catch (const ProtocolError &) {
        throw;
    } catch (const JsonSyntaxError &) {
        throw;
    } catch (const std::exception &e) {
        // The dataset refused a value (it checks widths and ranges of its own).
        reader.badCell(QString::fromUtf8(e.what()));
    }
    if (reader.rowsRead() != m_rows)
        fail(QStringLiteral("%1 sütununun satır sayısı diğerlerinden farklı").arg(c.name));
    c.filled = true;
}

// ---- answers -----------------------------------------------------------------------------------

class AnswerDecoder {
public:
    AnswerDecoder(const OperationSpec &op, JsonReader &r) : m_op(op), m_name(op.qname()), m_r(r) {}

    ResultValues readResult();

private:
    [[noreturn]] void fail(const QString &what) const { throw ProtocolError(m_name, what); }
    [[noreturn]] void wrongKind(int position, ValueKind expected)
    {
        fail(QStringLiteral("result[%1]: %2 bekleniyordu, %3 geldi")
                 .arg(position)
                 .arg(kindName(expected), kindOfJson(m_r.peek())));
    }
    ResultValue readValue(int position, ValueKind kind);
    template <class Record, class Unmarshal>
    ResultValue readObject(int position, ValueKind kind, Unmarshal unmarshal);

    const OperationSpec &m_op;
    QString m_name;
    JsonReader &m_r;
};

ResultValues AnswerDecoder::readResult()
{
    if (m_r.peek() != JsonKind::Array)
        fail(QStringLiteral("\"result\" bir dizi değil"));
    std::vector<ValueKind> kinds;
    for (std::size_t i = 0; i < m_op.paramCount(); ++i)
        if (m_op.params[i].out)
            kinds.push_back(m_op.params[i].kind);
    if (m_op.result != ValueKind::None)
        kinds.push_back(m_op.result);

    ResultValues values;
    values.reserve(kinds.size());
    m_r.beginArray();
    int position = 0;
    while (m_r.nextElement()) {
        if (std::size_t(position) < kinds.size())
            values.push_back(readValue(position, kinds[std::size_t(position)]));
        else
            m_r.skipValue(); // more than the operation returns: ignored
        ++position;
    }
    if (values.size() < kinds.size())
        fail(QStringLiteral("\"result\" dizisinde %1 değer bekleniyordu, %2 geldi")
                 .arg(kinds.size())
                 .arg(position));
    return values;
}

template <class Record, class Unmarshal>
ResultValue AnswerDecoder::readObject(int position, ValueKind kind, Unmarshal unmarshal)
{
    const JsonKind k = m_r.peek();
    if (k == JsonKind::Null) {
        m_r.readNull();
        return std::optional<Record>();
    }
    if (k != JsonKind::Object)
        wrongKind(position, kind);
    const QByteArrayView text = m_r.skipValue();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (!doc.isObject())
        fail(QStringLiteral("result[%1]: nesne okunamadı (%2)")
                 .arg(position)
                 .arg(error.errorString()));
    try {
        return unmarshal(QJsonValue(doc.object()));
    } catch (const MarshalError &e) {
        fail(QStringLiteral("result[%1]: %2").arg(position).arg(e.message()));
    }
}

ResultValue AnswerDecoder::readValue(int position, ValueKind kind)
{
    switch (kind) {
    case ValueKind::None:
        break;
    case ValueKind::Text:
        if (m_r.peek() != JsonKind::String)
            wrongKind(position, kind);
        return m_r.readString();
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::Double: {
        if (m_r.peek() != JsonKind::Number)
            wrongKind(position, kind);
        const JsonNumber n = m_r.readNumber();
        if (kind == ValueKind::Double) {
            if (!std::isfinite(n.value))
                fail(QStringLiteral("result[%1]: sayı aralık dışında").arg(position));
            return n.value;
        }
        if (!n.integral)
            fail(QStringLiteral("result[%1]: tamsayı bekleniyordu").arg(position));
        if (kind == ValueKind::Int64)
            return n.integer;
        if (n.integer < std::numeric_limits<qint32>::min() ||
            n.integer > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("result[%1]: tamsayı 32 bit aralığın dışında").arg(position));
        return qint32(n.integer);
    }
    case ValueKind::Boolean: {
        const JsonKind k = m_r.peek();
        if (k != JsonKind::True && k != JsonKind::False)
            wrongKind(position, kind);
        return m_r.readBoolean();
    }
    case ValueKind::SonucBilgisi:
        return readObject<TSonucBilgisi>(position, kind, unmarshalSonucBilgisi);
    case ValueKind::SiparisDipAyrinti:
        return readObject<TSiparisDipAyrinti>(position, kind, unmarshalSiparisDipAyrinti);
    case ValueKind::TusSonuclari:
        return readObject<TTusSonuclari>(position, kind, unmarshalTusSonuclari);
    case ValueKind::Table:
    case ValueKind::DataPacket:
        if (m_r.peek() != JsonKind::Object)
            wrongKind(position, kind);
        return TableDecoder(m_name).decode(m_r);
    case ValueKind::Stream: {
        if (m_r.peek() != JsonKind::Array)
            wrongKind(position, kind);
        QByteArray bytes;
        m_r.beginArray();
        while (m_r.nextElement()) {
            if (m_r.peek() != JsonKind::Number)
                fail(QStringLiteral("result[%1]: akışın %2. baytı sayı değil")
                         .arg(position)
                         .arg(bytes.size() + 1));
            const JsonNumber n = m_r.readNumber();
            if (!n.integral || n.integer < 0 || n.integer > 255)
                fail(QStringLiteral("result[%1]: akışın %2. baytı 0..255 aralığında değil")
                         .arg(position)
                         .arg(bytes.size() + 1));
            bytes.append(char(n.integer));
        }
        return bytes;
    }
    }
    fail(QStringLiteral("result[%1]: beklenmeyen değer").arg(position));
}

// The member "error" of a JSON object body, when it has one.
std::optional<QJsonValue> errorMember(QByteArrayView body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body.toByteArray());
    if (!doc.isObject() || !doc.object().contains(QLatin1String("error")))
        return std::nullopt;
    return doc.object().value(QLatin1String("error"));
}

// The text of an error member: the string it should be, or else its JSON text, so that nothing
// the server said is lost.
QString errorText(const QJsonValue &error)
{
    if (error.isString())
        return error.toString();
    const QByteArray wrapped = QJsonDocument(QJsonArray{error}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.sliced(1, wrapped.size() - 2));
}

QString httpErrorText(int status, const QByteArray &reason, QByteArrayView body)
{
    if (const std::optional<QJsonValue> e = errorMember(body);
        e && e->isString() && !e->toString().isEmpty())
        return e->toString();
    if (reason.isEmpty())
        return QStringLiteral("HTTP %1").arg(status);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(reason)).arg(status);
}

} // namespace

// ---- public
// --------------------------------------------------------------------------------------

QByteArray encodeRequestBody(const OperationSpec &operation, Arguments arguments)
{
    const std::size_t inputs = operation.inputCount();
    if (arguments.size() != inputs)
        throw std::invalid_argument(QStringLiteral("%1: %2 girdi bekleniyordu, %3 verildi")
                                        .arg(operation.qname())
                                        .arg(inputs)
                                        .arg(arguments.size())
                                        .toStdString());
    QByteArray out = QByteArrayLiteral("{\"_parameters\":[");
    std::size_t a = 0;
    for (std::size_t i = 0; i < operation.paramCount(); ++i) {
        const ParamSpec &p = operation.params[i];
        if (p.out)
            continue;
        Argument &arg = arguments[a];
        if (a > 0)
            out.append(',');
        ++a;
        auto mismatch = [&] {
            return std::invalid_argument(QStringLiteral("%1: %2 parametresi %3 olmalı")
                                             .arg(operation.qname(),
                                                  QString::fromLatin1(p.name.data(), p.name.size()),
                                                  kindName(p.kind))
                                             .toStdString());
        };
        switch (p.kind) {
        case ValueKind::Text:
            if (!std::holds_alternative<QString>(arg))
                throw mismatch();
            appendJsonString(out, std::get<QString>(arg));
            break;
        case ValueKind::Integer:
            if (!std::holds_alternative<qint32>(arg))
                throw mismatch();
            out.append(QByteArray::number(std::get<qint32>(arg)));
            break;
        case ValueKind::Double:
            if (!std::holds_alternative<double>(arg))
                throw mismatch();
            if (!std::isfinite(std::get<double>(arg)))
                throw std::invalid_argument(
                    QStringLiteral("%1: %2 parametresi sonlu bir sayı değil")
                        .arg(operation.qname(), QString::fromLatin1(p.name.data(), p.name.size()))
                        .toStdString());
            appendNumber(out, std::get<double>(arg));
            break;
        case ValueKind::SonucBilgisi: {
            if (!std::holds_alternative<std::unique_ptr<TSonucBilgisi>>(arg))
                throw mismatch();
            auto &record = std::get<std::unique_ptr<TSonucBilgisi>>(arg);
            out.append(record ? marshal(*record) : QByteArrayLiteral("null"));
            record.reset(); // handed over: freed as soon as it is on the wire
            break;
        }
        default:
            throw mismatch();
        }
    }
    out.append("]}");
    return out;
}

ResultValues decodeAnswer(const OperationSpec &operation, int status, const QByteArray &reason,
                          QByteArrayView body)
{
    if (status != 200)
        throw ServerError(httpErrorText(status, reason, body));
    const QString name = operation.qname();
    JsonReader r(body);
    try {
        if (r.peek() != JsonKind::Object)
            throw ProtocolError(name, QStringLiteral("yanıt bir JSON nesnesi değil"));
        r.beginObject();
        QString member;
        std::optional<ResultValues> values;
        std::optional<QString> error;
        while (r.nextMember(member)) {
            if (member == QLatin1String("result")) {
                if (values)
                    throw ProtocolError(name, QStringLiteral("yanıtta iki \"result\" üyesi var"));
                values = AnswerDecoder(operation, r).readResult();
            } else if (member == QLatin1String("error")) {
                if (r.peek() == JsonKind::String)
                    error = r.readString();
                else
                    error = QString::fromUtf8(r.skipValue().toByteArray());
            } else {
                r.skipValue();
            }
        }
        r.expectEnd();
        if (error)
            throw ServerError(*error);
        if (!values)
            throw ProtocolError(name, QStringLiteral("yanıtta \"result\" üyesi yok"));
        return std::move(*values);
    } catch (const JsonSyntaxError &e) {
        throw ProtocolError(name, QStringLiteral("geçersiz JSON: %1").arg(e.text()));
    } catch (const ProtocolError &) {
        // A member "error" makes the answer an error whatever else it carries: the server's
        // text, not a complaint about a result that was never meant to be read, reaches the
        // user. Looked for only here, so a good answer is still read in one pass.
        if (const std::optional<QJsonValue> e = errorMember(body))
            throw ServerError(errorText(*e));
        throw;
    }
}

std::unique_ptr<LocalDataset> decodeTable(const QString &operation, QByteArrayView json)
{
    JsonReader r(json);
    try {
        auto ds = TableDecoder(operation).decode(r);
        r.expectEnd();
        return ds;
    } catch (const JsonSyntaxError &e) {
        throw ProtocolError(operation, QStringLiteral("geçersiz JSON: %1").arg(e.text()));
    }
}

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double toDayNumber(const QDateTime &dateTime)
{
    const double days = double(kDayZero.daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the day zero the fraction still counts forward from midnight, as the server's
    // calendar does it: -1.25 is 1899-12-29 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDayNumber(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    qint64 ms = qint64(std::llround(fraction * kMsPerDay));
    QDate date = kDayZero.addDays(qint64(whole));
    if (ms >= qint64(kMsPerDay)) {
        ms = 0;
        date = date.addDays(1);
    }
    // UTC only carries the wall clock: a local QDateTime would be invalid for a time that a
    // daylight-saving change skips (midnight itself, in zones that change then).
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace dorava
