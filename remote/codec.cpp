#include "remote/codec.h"

#include "remote/remoteerror.h"
#include "session/formats.h"
#include "session/marshal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace dorava {

static_assert(kAnswerPadding >= simdjson::SIMDJSON_PADDING);

namespace {

namespace od = simdjson::ondemand;

// ---- request ---------------------------------------------------------------------------------

void appendNumber(QByteArray &out, double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back exactly
    out.append(buf, r.ptr - buf);
}

// ---- reading JSON ------------------------------------------------------------------------------
// simdjson's On-Demand API finds the structure of the answer, checks its UTF-8, its brackets,
// commas and colons, and refuses control characters inside texts. The scalars are read here from
// their raw tokens: a number keeps exactly the value its text has (64-bit integers too), an
// escaped lone surrogate stays the UTF-16 unit it names, and a skipped value is checked as
// strictly as a read one.

// Nesting deeper than 512 arrays and objects is no answer of ours. On-Demand iteration itself
// sets no limit (its max_depth only serves its development checks), so the walks below count
// the containers: refusing deeper input bounds the stack and the work a hostile answer causes.
constexpr int kMaxDepth = 512;

class JsonSyntaxError : public std::runtime_error {
public:
    explicit JsonSyntaxError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

enum class JsonKind { Object, Array, String, Number, True, False, Null, End, Invalid };

struct JsonNumber {
    double value = 0;
    // The value is a whole number that fits a 64-bit integer (1, -3, 2.0, 1e3); `integer`
    // then holds it exactly (also beyond 2^53 when it was written without fraction/exponent).
    bool integral = false;
    qint64 integer = 0;
};

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A raw token without the white space On-Demand leaves behind it.
std::string_view trimmed(std::string_view token)
{
    while (!token.empty() && isJsonSpace(token.back()))
        token.remove_suffix(1);
    return token;
}

JsonKind kindOf(std::string_view token)
{
    if (token.empty())
        return JsonKind::End;
    switch (token.front()) {
    case '{':
        return JsonKind::Object;
    case '[':
        return JsonKind::Array;
    case '"':
        return JsonKind::String;
    case 't':
        return JsonKind::True;
    case 'f':
        return JsonKind::False;
    case 'n':
        return JsonKind::Null;
    default:
        return (token.front() == '-' || isDigit(token.front())) ? JsonKind::Number
                                                                : JsonKind::Invalid;
    }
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

// The number grammar of RFC 8259, over a whole token. `plainInteger`: without fraction and
// exponent.
bool isJsonNumber(std::string_view t, bool &plainInteger)
{
    plainInteger = false;
    const char *q = t.data();
    const char *const end = q + t.size();
    if (q < end && *q == '-')
        ++q;
    if (q >= end || !isDigit(*q))
        return false;
    if (*q == '0')
        ++q;
    else
        while (q < end && isDigit(*q))
            ++q;
    plainInteger = q == end;
    if (q < end && *q == '.') {
        ++q;
        if (q >= end || !isDigit(*q))
            return false;
        while (q < end && isDigit(*q))
            ++q;
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        if (q >= end || !isDigit(*q))
            return false;
        while (q < end && isDigit(*q))
            ++q;
    }
    return q == end;
}

// Decodes UTF-8 that is known to be valid into `d`; returns the UTF-16 units written.
qsizetype decodeValidUtf8(const unsigned char *u, qsizetype n, char16_t *d)
{
    const unsigned char *const end = u + n;
    char16_t *const first = d;
    while (u < end) {
        const unsigned c = *u;
        if (c < 0x80) {
            *d++ = char16_t(c);
            ++u;
        } else if (c < 0xE0) {
            *d++ = char16_t(((c & 0x1F) << 6) | (u[1] & 0x3F));
            u += 2;
        } else if (c < 0xF0) {
            *d++ = char16_t(((c & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F));
            u += 3;
        } else {
            const char32_t cp =
                ((c & 0x07) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) | (u[3] & 0x3F);
            *d++ = QChar::highSurrogate(cp);
            *d++ = QChar::lowSurrogate(cp);
            u += 4;
        }
    }
    return qsizetype(d - first);
}

// The text of a simdjson error as the user's message gives it.
QString syntaxText(simdjson::error_code e)
{
    switch (e) {
    case simdjson::UNESCAPED_CHARS:
        return QStringLiteral("metin içinde denetim karakteri");
    case simdjson::UNCLOSED_STRING:
        return QStringLiteral("metin bitmeden yanıt bitti");
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        return QStringLiteral("değer bitmeden yanıt bitti");
    case simdjson::NUMBER_ERROR:
        return QStringLiteral("geçersiz sayı");
    case simdjson::STRING_ERROR:
        return QStringLiteral("geçersiz kaçış karakteri");
    case simdjson::DEPTH_ERROR:
        return QStringLiteral("iç içe geçme çok derin");
    case simdjson::UTF8_ERROR:
        return QStringLiteral("geçersiz UTF-8");
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
        return QStringLiteral("yanıt çok büyük");
    case simdjson::TAPE_ERROR:
        return QStringLiteral("beklenmeyen karakter");
    default:
        return QStringLiteral("geçersiz değer");
    }
}

// Whether the whole text has been read (the iteration stands after its last token).
bool atEnd(od::document &doc)
{
    const char *p = nullptr;
    return doc.current_location().get(p) == simdjson::OUT_OF_BOUNDS;
}

// One JSON text being read: the simdjson document over it and the readers of its scalars.
class Json {
public:
    // `readable` is how many bytes from `data` may be read. simdjson reads up to
    // SIMDJSON_PADDING bytes beyond the text; a text without them is copied once.
    Json(const char *data, std::size_t size, std::size_t readable)
    {
        if (t_parserBusy) {
            m_own = std::make_unique<od::parser>(); // a text inside one being read
            m_parser = m_own.get();
        } else {
            t_parserBusy = true;
            m_parser = &t_parser;
        }
        if (readable < size + simdjson::SIMDJSON_PADDING) {
            m_copy = simdjson::padded_string(data, size);
            data = m_copy.data();
            readable = size + simdjson::SIMDJSON_PADDING;
        }
        m_begin = data;
        m_end = data + size;
        m_readableEnd = data + readable;
        start();
    }
    ~Json()
    {
        if (!m_own)
            t_parserBusy = false;
    }
    Json(const Json &) = delete;
    Json &operator=(const Json &) = delete;

    // The kind of the root value, from its first character (also for a text stage 1 refused).
    JsonKind rootKind() const
    {
        const char *p = m_begin;
        while (p < m_end && isJsonSpace(*p))
            ++p;
        return kindOf(std::string_view(p, std::size_t(m_end - p)));
    }
    od::object rootObject()
    {
        checkStart();
        od::object o;
        if (const auto e = m_doc.get_object().get(o))
            failRoot(e);
        return o;
    }
    od::array rootArray()
    {
        checkStart();
        od::array a;
        if (const auto e = m_doc.get_array().get(a))
            failRoot(e);
        return a;
    }
    void expectEnd()
    {
        if (!atEnd(m_doc))
            fail(QStringLiteral("yanıtın sonunda fazladan veri"));
    }

    od::object object(od::value &v)
    {
        od::object o;
        if (const auto e = v.get_object().get(o))
            fail(e);
        return o;
    }
    od::array array(od::value &v)
    {
        od::array a;
        if (const auto e = v.get_array().get(a))
            fail(e);
        return a;
    }
    template <class T> T take(simdjson::simdjson_result<T> &&result)
    {
        T v;
        if (const auto e = std::move(result).get(v))
            fail(e);
        return v;
    }

    // The member name of `field`, decoded into `name`.
    void key(od::field &field, QString &name);
    // A string token (with its quotes) decoded into `out`, reusing its storage.
    void text(std::string_view token, QString &out);
    JsonNumber number(std::string_view token);
    bool boolean(std::string_view token);
    void null(std::string_view token);
    // Checks one whole value, `depth` containers deep, and returns its text.
    QByteArrayView skip(od::value &v, int depth);

    // The bytes that may be read from `p` on (a part of the text is padded by what follows it).
    std::size_t readableFrom(const char *p) const { return std::size_t(m_readableEnd - p); }

    [[noreturn]] void fail(const QString &what)
    {
        throw JsonSyntaxError(
            QStringLiteral("%1 (konum %2)").arg(what).arg(qint64(location() - m_begin)));
    }
    [[noreturn]] void fail(simdjson::error_code e) { fail(syntaxText(e)); }

private:
    void start()
    {
        m_started = m_parser
                        ->iterate(m_begin, std::size_t(m_end - m_begin),
                                  std::size_t(m_readableEnd - m_begin))
                        .get(m_doc);
        if (m_started == simdjson::UTF8_ERROR) {
            // Bytes that are no UTF-8 are read as Qt reads them (U+FFFD for each bad sequence),
            // as the texts of a server that wrote them would have been before.
            const QByteArray clean =
                QString::fromUtf8(m_begin, qsizetype(m_end - m_begin)).toUtf8();
            m_copy = simdjson::padded_string(clean.constData(), std::size_t(clean.size()));
            m_begin = m_copy.data();
            m_end = m_begin + m_copy.size();
            m_readableEnd = m_end + simdjson::SIMDJSON_PADDING;
            m_started = m_parser->iterate(m_copy).get(m_doc);
        }
    }
    void checkStart()
    {
        if (m_started)
            fail(m_started);
    }
    // The root container did not end where the text ends: either the text stops inside it or
    // something follows it.
    [[noreturn]] void failRoot(simdjson::error_code e)
    {
        if (e == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
            od::parser parser;
            od::document doc;
            std::string_view root;
            if (!parser.iterate(m_begin, std::size_t(m_end - m_begin), readableFrom(m_begin))
                     .get(doc) &&
                !doc.raw_json().get(root) && !atEnd(doc))
                fail(QStringLiteral("yanıtın sonunda fazladan veri"));
        }
        fail(e);
    }
    const char *location()
    {
        const char *p = nullptr;
        if (m_started || m_doc.current_location().get(p))
            return m_end;
        return p;
    }

    // One parser per thread, kept between answers: its buffers, sized for the largest answer
    // the thread has read, need not be allocated and faulted in again for the next one. They are
    // several times that answer; the call pools' threads end after Qt's idle expiry (30 s), and
    // their parsers with them, so a large export is not held for the rest of the program.
    static thread_local od::parser t_parser;
    static thread_local bool t_parserBusy;

    simdjson::padded_string m_copy;
    std::unique_ptr<od::parser> m_own;
    od::parser *m_parser = nullptr;
    const char *m_begin = nullptr;
    const char *m_end = nullptr;
    const char *m_readableEnd = nullptr;
    od::document m_doc;
    simdjson::error_code m_started = simdjson::SUCCESS;
    QString m_scratch;
};

thread_local od::parser Json::t_parser;
thread_local bool Json::t_parserBusy = false;

void Json::key(od::field &field, QString &name)
{
    // The name runs from its opening quote to the closing one before the ':' (only white space
    // lies between them: anything else would be a token of its own, refused by the iteration).
    const char *open = field.key().raw() - 1;
    const char *p = field.value().raw_json_token().data();
    while (p > open && isJsonSpace(p[-1]))
        --p;
    --p; // the ':'
    while (p > open && isJsonSpace(p[-1]))
        --p;
    text(std::string_view(open, std::size_t(p - open)), name);
}

void Json::text(std::string_view token, QString &out)
{
    const auto utf8 = [](QChar *o, const char *from, const char *to) {
        return o + decodeValidUtf8(reinterpret_cast<const unsigned char *>(from), to - from,
                                   reinterpret_cast<char16_t *>(o));
    };
    // Stage 1 has matched every quote, so the token is a whole string and its UTF-8 is valid.
    const std::string_view t = trimmed(token);
    const char *s = t.data() + 1;
    const char *const end = t.data() + t.size() - 1;
    out.resize(qsizetype(end - s)); // UTF-16 never needs more units than UTF-8 has bytes
    QChar *const first = out.data();
    QChar *o = first;
    const char *esc;
    while ((esc = static_cast<const char *>(std::memchr(s, '\\', std::size_t(end - s))))) {
        o = utf8(o, s, esc);
        if (end - esc < 2)
            fail(QStringLiteral("metin bitmeden yanıt bitti"));
        s = esc + 2;
        switch (esc[1]) {
        case '"':
            *o++ = QLatin1Char('"');
            break;
        case '\\':
            *o++ = QLatin1Char('\\');
            break;
        case '/':
            *o++ = QLatin1Char('/');
            break;
        case 'b':
            *o++ = QLatin1Char('\b');
            break;
        case 'f':
            *o++ = QLatin1Char('\f');
            break;
        case 'n':
            *o++ = QLatin1Char('\n');
            break;
        case 'r':
            *o++ = QLatin1Char('\r');
            break;
        case 't':
            *o++ = QLatin1Char('\t');
            break;
        case 'u': {
            // Surrogate pairs arrive as two escapes and become two UTF-16 units, as they are.
            if (end - s < 4)
                fail(QStringLiteral("eksik \\u kaçışı"));
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hexValue(s[i]);
                if (h < 0)
                    fail(QStringLiteral("geçersiz \\u kaçışı"));
                code = code * 16 + h;
            }
            *o++ = QChar(char16_t(code));
            s += 4;
            break;
        }
        default:
            fail(QStringLiteral("geçersiz kaçış karakteri"));
        }
    }
    o = utf8(o, s, end);
    out.resize(o - first);
}

JsonNumber Json::number(std::string_view token)
{
    const std::string_view t = trimmed(token);
    JsonNumber n;
    // Up to 18 digits without fraction or exponent always fit: read as they are scanned.
    {
        const bool negative = !t.empty() && t.front() == '-';
        const std::size_t digits = t.size() - std::size_t(negative);
        if (digits >= 1 && digits <= 18 && (digits == 1 || t[negative] != '0')) {
            qint64 v = 0;
            std::size_t i = negative;
            for (; i < t.size() && isDigit(t[i]); ++i)
                v = v * 10 + (t[i] - '0');
            if (i == t.size()) {
                n.integral = true;
                n.integer = negative ? -v : v;
                n.value = static_cast<double>(n.integer);
                return n;
            }
        }
    }
    bool plainInteger = false;
    if (!isJsonNumber(t, plainInteger))
        fail(QStringLiteral("geçersiz sayı"));
    const char *const start = t.data();
    const char *const end = start + t.size();
    if (plainInteger) {
        const auto r = std::from_chars(start, end, n.integer);
        if (r.ec == std::errc() && r.ptr == end) {
            n.integral = true;
            n.value = static_cast<double>(n.integer);
            return n;
        }
    }
    const auto r = std::from_chars(start, end, n.value);
    if (r.ec == std::errc::result_out_of_range)
        n.value = (*start == '-') ? -HUGE_VAL : HUGE_VAL;
    else if (r.ec != std::errc() || r.ptr != end)
        fail(QStringLiteral("geçersiz sayı"));
    // 2^63 is exactly representable; everything strictly inside (-2^63-1, 2^63) fits.
    if (std::isfinite(n.value) && n.value == std::trunc(n.value) &&
        n.value >= -9223372036854775808.0 && n.value < 9223372036854775808.0) {
        n.integral = true;
        n.integer = static_cast<qint64>(n.value);
    }
    return n;
}

bool Json::boolean(std::string_view token)
{
    const std::string_view t = trimmed(token);
    if (t == "true")
        return true;
    if (t != "false")
        fail(QStringLiteral("geçersiz değer"));
    return false;
}

void Json::null(std::string_view token)
{
    if (trimmed(token) != "null")
        fail(QStringLiteral("geçersiz değer"));
}

QByteArrayView Json::skip(od::value &v, int depth)
{
    const std::string_view token = v.raw_json_token();
    const char *const start = token.data();
    const JsonKind kind = kindOf(token);
    switch (kind) {
    case JsonKind::Object:
    case JsonKind::Array: {
        if (depth >= kMaxDepth)
            fail(QStringLiteral("iç içe geçme çok derin"));
        if (kind == JsonKind::Object) {
            od::object o = object(v);
            for (auto member : o) {
                od::field field = take(std::move(member));
                key(field, m_scratch);
                skip(field.value(), depth + 1);
            }
        } else {
            od::array a = array(v);
            for (auto element : a) {
                od::value item = take(std::move(element));
                skip(item, depth + 1);
            }
        }
        // The container ends at its bracket, before the white space up to the next token.
        const char *after = location();
        while (after > start && isJsonSpace(after[-1]))
            --after;
        return QByteArrayView(start, after - start);
    }
    case JsonKind::String:
        if (std::memchr(token.data(), '\\', token.size()))
            text(token, m_scratch); // only escapes are left to check
        break;
    case JsonKind::Number:
        number(token);
        break;
    case JsonKind::True:
    case JsonKind::False:
        boolean(token);
        break;
    case JsonKind::Null:
        null(token);
        break;
    case JsonKind::End:
        fail(QStringLiteral("değer bitmeden yanıt bitti"));
    case JsonKind::Invalid:
        fail(QStringLiteral("geçersiz değer"));
    }
    return QByteArrayView(start, qsizetype(trimmed(token).size()));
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
    ColumnReader(const QString &operation, const Column &column, int field, Json &j,
                 LocalDataset &ds, int rows, QString &buffer)
        : m_operation(operation), m_column(column), m_field(field), m_j(j), m_ds(ds), m_rows(rows),
          m_buffer(buffer)
    {}

    void read(CellKind kind, od::array &values);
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
    [[noreturn]] void wrongCell(const QString &expected, std::string_view token)
    {
        fail(QStringLiteral("%1 sütununun %2. satırı: %3 bekleniyordu, %4 geldi")
                 .arg(m_column.name)
                 .arg(m_row + 1)
                 .arg(expected, kindOfJson(kindOf(token))));
    }

    // Runs `cell` with the token of every value of the column that is not null.
    template <class Cell> void each(od::array &values, Cell &&cell)
    {
        for (auto element : values) {
            od::value v = m_j.take(std::move(element));
            if (m_row >= m_rows)
                fail(QStringLiteral("%1 sütununun satır sayısı diğerlerinden farklı")
                         .arg(m_column.name));
            const std::string_view token = v.raw_json_token();
            if (!token.empty() && token.front() == 'n')
                m_j.null(token);
            else
                cell(token);
            ++m_row;
        }
    }

    JsonNumber number(std::string_view token, const QString &expected)
    {
        if (kindOf(token) != JsonKind::Number)
            wrongCell(expected, token);
        const JsonNumber n = m_j.number(token);
        if (!std::isfinite(n.value))
            badCell(QStringLiteral("sayı aralık dışında"));
        return n;
    }
    qint64 integer(std::string_view token, qint64 lo, qint64 hi)
    {
        const JsonNumber n = number(token, QStringLiteral("tamsayı"));
        if (!n.integral || n.integer < lo || n.integer > hi)
            badCell(QStringLiteral("tamsayı bekleniyordu ya da değer aralık dışında"));
        return n.integer;
    }
    // Reads a text cell into the shared buffer.
    void text(std::string_view token, const QString &expected)
    {
        if (kindOf(token) != JsonKind::String)
            wrongCell(expected, token);
        m_j.text(token, m_buffer);
    }

    void readTexts(od::array &values);
    void readIntegers(od::array &values, qint64 lo, qint64 hi);
    void readNumbers(od::array &values);
    void readDecimals(od::array &values);
    void readBooleans(od::array &values);
    void readDates(od::array &values);
    void readTimes(od::array &values);
    void readDateTimes(od::array &values);

    const QString &m_operation;
    const Column &m_column;
    const int m_field;
    Json &m_j;
    LocalDataset &m_ds;
    const int m_rows;
    QString &m_buffer;
    int m_row = 0;
};

void ColumnReader::read(CellKind kind, od::array &values)
{
    switch (kind) {
    case CellKind::Text:
        readTexts(values);
        break;
    case CellKind::Int16:
        readIntegers(values, -32768, 32767);
        break;
    case CellKind::Int32:
        readIntegers(values, std::numeric_limits<qint32>::min(),
                     std::numeric_limits<qint32>::max());
        break;
    case CellKind::Int64:
        readIntegers(values, std::numeric_limits<qint64>::min(),
                     std::numeric_limits<qint64>::max());
        break;
    case CellKind::Float:
    case CellKind::Currency:
        readNumbers(values);
        break;
    case CellKind::Bcd:
        readDecimals(values);
        break;
    case CellKind::Boolean:
        readBooleans(values);
        break;
    case CellKind::Date:
        readDates(values);
        break;
    case CellKind::Time:
        readTimes(values);
        break;
    case CellKind::DateTime:
        readDateTimes(values);
        break;
    }
}

inline void ColumnReader::readTexts(od::array &values)
{
    each(values, [&](std::string_view token) {
        text(token, QStringLiteral("metin"));
        m_ds.fillText(m_row, m_field, m_buffer);
    });
}

inline void ColumnReader::readIntegers(od::array &values, qint64 lo, qint64 hi)
{
    each(values,
         [&](std::string_view token) { m_ds.fillInteger(m_row, m_field, integer(token, lo, hi)); });
}

inline void ColumnReader::readNumbers(od::array &values)
{
    each(values, [&](std::string_view token) {
        m_ds.fillNumber(m_row, m_field, number(token, QStringLiteral("sayı")).value);
    });
}

// A fixed decimal comes as a number or, exactly, as its text.
inline void ColumnReader::readDecimals(od::array &values)
{
    each(values, [&](std::string_view token) {
        if (kindOf(token) == JsonKind::String) {
            double v = 0;
            m_j.text(token, m_buffer);
            if (!parseDecimal(m_buffer, v))
                badCell(QStringLiteral("\"%1\" bir ondalık sayı değil").arg(m_buffer));
            m_ds.fillNumber(m_row, m_field, v);
        } else {
            m_ds.fillNumber(m_row, m_field, number(token, QStringLiteral("ondalık sayı")).value);
        }
    });
}

inline void ColumnReader::readBooleans(od::array &values)
{
    each(values, [&](std::string_view token) {
        const JsonKind k = kindOf(token);
        if (k != JsonKind::True && k != JsonKind::False)
            wrongCell(QStringLiteral("true ya da false"), token);
        m_ds.fillBoolean(m_row, m_field, m_j.boolean(token));
    });
}

inline void ColumnReader::readDates(od::array &values)
{
    each(values, [&](std::string_view token) {
        text(token, QStringLiteral("tarih metni"));
        QDate d;
        if (!parseDate(m_buffer, d))
            badCell(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(m_buffer));
        m_ds.fillDate(m_row, m_field, d);
    });
}

inline void ColumnReader::readTimes(od::array &values)
{
    each(values, [&](std::string_view token) {
        text(token, QStringLiteral("saat metni"));
        QTime t;
        if (!parseTime(m_buffer, t))
            badCell(QStringLiteral("\"%1\" geçerli bir saat değil").arg(m_buffer));
        m_ds.fillTime(m_row, m_field, t);
    });
}

inline void ColumnReader::readDateTimes(od::array &values)
{
    each(values, [&](std::string_view token) {
        text(token, QStringLiteral("tarih ve saat metni"));
        QDate d;
        QTime t;
        if (!parseDateTime(m_buffer, d, t))
            badCell(QStringLiteral("\"%1\" geçerli bir tarih ve saat değil").arg(m_buffer));
        m_ds.fillDateTime(m_row, m_field, d, t);
    });
}

class TableDecoder {
public:
    // `depth`: the containers around the table in its text.
    TableDecoder(const QString &operation, int depth) : m_operation(operation), m_depth(depth) {}

    std::unique_ptr<LocalDataset> decode(Json &j, od::object table);

private:
    [[noreturn]] void fail(const QString &what) const { throw ProtocolError(m_operation, what); }
    void readMeta(Json &j, od::value &meta);
    ColumnDefinition readColumnDefinition(Json &j, od::value &v, int position) const;
    qint64 readDefinitionNumber(Json &j, std::string_view token, int position,
                                const char *what) const;
    CellKind describeField(const ColumnDefinition &definition, FieldDef &f) const;
    void startDataset(Json &j, od::array &values);
    Column &columnToFill(int column, JsonKind kind);
    void fillColumn(Json &j, od::array values, int column);

    QString m_operation;
    int m_depth;
    QList<FieldDef> m_fields;
    std::vector<Column> m_columns;
    QHash<QString, int> m_index;
    std::unique_ptr<LocalDataset> m_dataset;
    int m_rows = -1;
    QString m_buffer; // reused for every text cell
};

std::unique_ptr<LocalDataset> TableDecoder::decode(Json &j, od::object table)
{
    bool haveMeta = false;
    // Column arrays that come before the column list are kept as text and read afterwards.
    std::vector<std::pair<QString, QByteArrayView>> early;
    QString name;
    for (auto member : table) {
        od::field field = j.take(std::move(member));
        j.key(field, name);
        od::value &value = field.value();
        if (name == QLatin1String("table")) {
            if (haveMeta)
                fail(QStringLiteral("tabloda iki \"table\" üyesi var"));
            readMeta(j, value);
            haveMeta = true;
            for (const auto &[columnName, text] : early) {
                const auto it = m_index.constFind(columnName);
                if (it == m_index.cend())
                    continue; // not a column: ignored like any unknown member
                Json sub(text.data(), std::size_t(text.size()), j.readableFrom(text.data()));
                Column &c = columnToFill(*it, sub.rootKind());
                fillColumn(sub, sub.rootArray(), *it);
                sub.expectEnd();
                c.filled = true;
            }
            early.clear();
        } else if (!haveMeta) {
            early.emplace_back(name, j.skip(value, m_depth + 1));
        } else if (const auto it = m_index.constFind(name); it != m_index.cend()) {
            Column &c = columnToFill(*it, kindOf(value.raw_json_token()));
            fillColumn(j, j.array(value), *it);
            c.filled = true;
        } else {
            j.skip(value, m_depth + 1);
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

void TableDecoder::readMeta(Json &j, od::value &meta)
{
    if (kindOf(meta.raw_json_token()) != JsonKind::Array)
        fail(QStringLiteral("\"table\" üyesi dizi değil"));
    od::array definitions = j.array(meta);
    for (auto element : definitions) {
        od::value v = j.take(std::move(element));
        const int position = int(m_columns.size());
        const ColumnDefinition definition = readColumnDefinition(j, v, position);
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
ColumnDefinition TableDecoder::readColumnDefinition(Json &j, od::value &v, int position) const
{
    if (kindOf(v.raw_json_token()) != JsonKind::Array)
        fail(QStringLiteral("%1. sütunun tanımı dizi değil").arg(position + 1));
    od::array items = j.array(v);
    ColumnDefinition d;
    int item = 0;
    for (auto element : items) {
        od::value value = j.take(std::move(element));
        const std::string_view token = value.raw_json_token();
        switch (item) {
        case 0:
            if (kindOf(token) != JsonKind::String)
                fail(QStringLiteral("%1. sütunun adı metin değil").arg(position + 1));
            j.text(token, d.name);
            break;
        case 1:
            d.code = readDefinitionNumber(j, token, position, "tip kodu");
            break;
        case 4:
            d.scale = readDefinitionNumber(j, token, position, "ölçek");
            break;
        case 5:
            d.size = readDefinitionNumber(j, token, position, "boyut");
            break;
        default:
            j.skip(value, m_depth + 3);
        }
        ++item;
    }
    if (item < 6)
        fail(QStringLiteral("%1. sütunun tanımı eksik").arg(position + 1));
    if (d.name.isEmpty())
        fail(QStringLiteral("%1. sütunun adı boş").arg(position + 1));
    return d;
}

qint64 TableDecoder::readDefinitionNumber(Json &j, std::string_view token, int position,
                                          const char *what) const
{
    if (kindOf(token) != JsonKind::Number)
        fail(QStringLiteral("%1. sütunun %2 değeri sayı değil")
                 .arg(position + 1)
                 .arg(QString::fromUtf8(what)));
    const JsonNumber n = j.number(token);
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

// The first column fixes the row count; the dataset is sized once from it. Its values are all
// checked before any is filled, and the array is then read again from its start.
void TableDecoder::startDataset(Json &j, od::array &values)
{
    qint64 n = 0;
    for (auto element : values) {
        od::value v = j.take(std::move(element));
        j.skip(v, m_depth + 2);
        ++n;
    }
    j.take(values.reset());
    if (n > std::numeric_limits<int>::max())
        fail(QStringLiteral("tablo çok büyük"));
    m_rows = int(n);
    m_dataset = std::make_unique<LocalDataset>();
    m_dataset->beginFill(m_fields, m_rows);
}

Column &TableDecoder::columnToFill(int column, JsonKind kind)
{
    Column &c = m_columns[std::size_t(column)];
    if (c.filled)
        fail(QStringLiteral("%1 sütununun değerleri iki kez gelmiş").arg(c.name));
    if (kind != JsonKind::Array)
        fail(QStringLiteral("%1 sütununun değerleri dizi değil").arg(c.name));
    return c;
}

void TableDecoder::fillColumn(Json &j, od::array values, int column)
{
    const Column &c = m_columns[std::size_t(column)];
    if (m_rows < 0)
        startDataset(j, values);
    ColumnReader reader(m_operation, c, column, j, *m_dataset, m_rows, m_buffer);
    try {
        reader.read(c.kind, values);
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
}

// ---- answers -----------------------------------------------------------------------------------

// The containers around a value of "result": the answer object and the array.
constexpr int kResultDepth = 2;

class AnswerDecoder {
public:
    AnswerDecoder(const OperationSpec &op, Json &j) : m_op(op), m_name(op.qname()), m_j(j) {}

    ResultValues readResult(od::value &result);

private:
    [[noreturn]] void fail(const QString &what) const { throw ProtocolError(m_name, what); }
    [[noreturn]] void wrongKind(int position, ValueKind expected, JsonKind got)
    {
        fail(QStringLiteral("result[%1]: %2 bekleniyordu, %3 geldi")
                 .arg(position)
                 .arg(kindName(expected), kindOfJson(got)));
    }
    ResultValue readValue(int position, ValueKind kind, od::value &v);
    template <class Record, class Unmarshal>
    ResultValue readObject(int position, ValueKind kind, od::value &v, Unmarshal unmarshal);

    const OperationSpec &m_op;
    QString m_name;
    Json &m_j;
};

ResultValues AnswerDecoder::readResult(od::value &result)
{
    if (kindOf(result.raw_json_token()) != JsonKind::Array)
        fail(QStringLiteral("\"result\" bir dizi değil"));
    std::vector<ValueKind> kinds;
    for (std::size_t i = 0; i < m_op.paramCount(); ++i)
        if (m_op.params[i].out)
            kinds.push_back(m_op.params[i].kind);
    if (m_op.result != ValueKind::None)
        kinds.push_back(m_op.result);

    ResultValues values;
    values.reserve(kinds.size());
    od::array elements = m_j.array(result);
    int position = 0;
    for (auto element : elements) {
        od::value v = m_j.take(std::move(element));
        if (std::size_t(position) < kinds.size())
            values.push_back(readValue(position, kinds[std::size_t(position)], v));
        else
            m_j.skip(v, kResultDepth); // more than the operation returns: ignored
        ++position;
    }
    if (values.size() < kinds.size())
        fail(QStringLiteral("\"result\" dizisinde %1 değer bekleniyordu, %2 geldi")
                 .arg(kinds.size())
                 .arg(position));
    return values;
}

template <class Record, class Unmarshal>
ResultValue AnswerDecoder::readObject(int position, ValueKind kind, od::value &v,
                                      Unmarshal unmarshal)
{
    const std::string_view token = v.raw_json_token();
    const JsonKind k = kindOf(token);
    if (k == JsonKind::Null) {
        m_j.null(token);
        return std::optional<Record>();
    }
    if (k != JsonKind::Object)
        wrongKind(position, kind, k);
    const QByteArrayView text = m_j.skip(v, kResultDepth);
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

ResultValue AnswerDecoder::readValue(int position, ValueKind kind, od::value &v)
{
    const std::string_view token = v.raw_json_token();
    const JsonKind got = kindOf(token);
    switch (kind) {
    case ValueKind::None:
        break;
    case ValueKind::Text: {
        if (got != JsonKind::String)
            wrongKind(position, kind, got);
        QString s;
        m_j.text(token, s);
        return s;
    }
    case ValueKind::Integer:
    case ValueKind::Int64:
    case ValueKind::Double: {
        if (got != JsonKind::Number)
            wrongKind(position, kind, got);
        const JsonNumber n = m_j.number(token);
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
    case ValueKind::Boolean:
        if (got != JsonKind::True && got != JsonKind::False)
            wrongKind(position, kind, got);
        return m_j.boolean(token);
    case ValueKind::SonucBilgisi:
        return readObject<TSonucBilgisi>(position, kind, v, unmarshalSonucBilgisi);
    case ValueKind::SiparisDipAyrinti:
        return readObject<TSiparisDipAyrinti>(position, kind, v, unmarshalSiparisDipAyrinti);
    case ValueKind::TusSonuclari:
        return readObject<TTusSonuclari>(position, kind, v, unmarshalTusSonuclari);
    case ValueKind::Table:
    case ValueKind::DataPacket:
        if (got != JsonKind::Object)
            wrongKind(position, kind, got);
        return TableDecoder(m_name, kResultDepth).decode(m_j, m_j.object(v));
    case ValueKind::Stream: {
        if (got != JsonKind::Array)
            wrongKind(position, kind, got);
        QByteArray bytes;
        od::array elements = m_j.array(v);
        for (auto element : elements) {
            od::value b = m_j.take(std::move(element));
            const std::string_view byte = b.raw_json_token();
            if (kindOf(byte) != JsonKind::Number)
                fail(QStringLiteral("result[%1]: akışın %2. baytı sayı değil")
                         .arg(position)
                         .arg(bytes.size() + 1));
            const JsonNumber n = m_j.number(byte);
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

namespace {

ResultValues decodeAnswerText(const OperationSpec &operation, QByteArrayView body,
                              std::size_t readable)
{
    const QString name = operation.qname();
    try {
        Json j(body.data(), std::size_t(body.size()), readable);
        if (j.rootKind() != JsonKind::Object)
            throw ProtocolError(name, QStringLiteral("yanıt bir JSON nesnesi değil"));
        od::object root = j.rootObject();
        QString member;
        std::optional<ResultValues> values;
        std::optional<QString> error;
        for (auto field : root) {
            od::field f = j.take(std::move(field));
            j.key(f, member);
            od::value &value = f.value();
            if (member == QLatin1String("result")) {
                if (values)
                    throw ProtocolError(name, QStringLiteral("yanıtta iki \"result\" üyesi var"));
                values = AnswerDecoder(operation, j).readResult(value);
            } else if (member == QLatin1String("error")) {
                const std::string_view token = value.raw_json_token();
                if (kindOf(token) == JsonKind::String) {
                    QString text;
                    j.text(token, text);
                    error = text;
                } else {
                    error = QString::fromUtf8(j.skip(value, 1).toByteArray());
                }
            } else {
                j.skip(value, 1);
            }
        }
        j.expectEnd();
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

} // namespace

ResultValues decodeAnswer(const OperationSpec &operation, int status, const QByteArray &reason,
                          const QByteArray &body)
{
    if (status != 200)
        throw ServerError(httpErrorText(status, reason, body));
    // The bytes the array holds beyond its text (a transport buffer reserved with
    // kAnswerPadding) spare the parser a padded copy of the whole answer.
    // (data_ptr() only reads here: it does not detach.)
    const qsizetype room = const_cast<QByteArray &>(body).data_ptr().freeSpaceAtEnd();
    return decodeAnswerText(operation, body, std::size_t(body.size() + room));
}

std::unique_ptr<LocalDataset> decodeTable(const QString &operation, QByteArrayView json)
{
    try {
        Json j(json.data(), std::size_t(json.size()), std::size_t(json.size()));
        if (j.rootKind() != JsonKind::Object)
            throw ProtocolError(
                operation,
                QStringLiteral("tablo bekleniyordu, %1 geldi").arg(kindOfJson(j.rootKind())));
        auto ds = TableDecoder(operation, 0).decode(j, j.rootObject());
        j.expectEnd();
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
