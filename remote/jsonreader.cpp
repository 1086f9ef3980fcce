/*
 * Reads JSON text forward in place, one token at a time, for callers that pull values in the order
 * they expect them instead of building a tree. A caller opens a container with beginObject or
 * beginArray and loops on nextMember or nextElement, which consume commas and the closing bracket.
 * Each value is read with a read method or passed over with skipValue, and expectEnd finally
 * demands that only whitespace remains. m_p is the single cursor every method advances. m_stack
 * holds one state byte per open container: upper case until its first element, lower case after.
 * Each error throws JsonSyntaxError through fail, usually after m_p has been moved to the byte at
 * fault.
 */
#include "remote/jsonreader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace dorava::wire {

namespace {
// Nesting deeper than this is no answer of ours; refusing it bounds the work and memory that a
// hostile answer can cause.
constexpr std::size_t kMaxDepth = 512;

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
// Decodes well-formed UTF-8 into `out`, reusing its storage (the text cells of a large table
// would otherwise cost one allocation each). False for any malformed or overlong sequence,
// surrogate or value beyond U+10FFFF; the caller then falls back to QString::fromUtf8.
bool decodeUtf8(const char *s, qsizetype n, QString &out)
{
    // No sequence yields more UTF-16 units than it has bytes (1 to 3 bytes give one unit, 4 give a
    // surrogate pair), so n is enough. resize(o) trims at the end.
    out.resize(n); // UTF-16 never needs more units than UTF-8 has bytes
    QChar *d = out.data();
    qsizetype o = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    const auto *end = p + n;
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            d[o++] = QChar(char16_t(c));
            ++p;
            continue;
        }
        int extra;
        char32_t cp, min;
        // The lead byte fixes the count of continuation bytes and the smallest code point that
        // length may encode. For "ç", 0xC3 0xA7 gives cp 0x03, then (0x03 << 6) | 0x27 = 0xE7,
        // which is at least 0x80. A stray continuation byte or a lead of 0xF8 or above falls to
        // the else branch.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // extra + 1 bytes must remain, so end - p equal to extra is already too short.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // min rejects overlong forms: 0xC0 0x80 gives 0, which is below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
        if (cp >= 0x10000) {
            d[o++] = QChar(QChar::highSurrogate(cp));
            d[o++] = QChar(QChar::lowSurrogate(cp));
        } else {
            d[o++] = QChar(char16_t(cp));
        }
    }
    out.resize(o);
    return true;
}

// The end of the run from `p` that needs no decoding of escapes: the closing quote, a backslash,
// a control character or `end`. `ascii` turns false when the run has a byte beyond ASCII.
inline const char *scanPlainRun(const char *p, const char *end, bool &ascii)
{
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A control byte also ends the run, so the slow path is the one to report it.
        if (c == '"' || c == '\\' || c < 0x20)
            break;
        ascii = ascii && c < 0x80;
        ++p;
    }
    return p;
}

// A run without escapes as text, into `buffer`'s storage.
inline void storePlainRun(const char *s, qsizetype n, bool ascii, QString &buffer)
{
    // An all-ASCII run widens each byte to one unit. Otherwise decodeUtf8 is tried, and only
    // malformed input falls to Qt's conversion with its replacement characters.
    if (ascii) {
        buffer.resize(n);
        QChar *d = buffer.data();
        for (qsizetype i = 0; i < n; ++i)
            d[i] = QChar(static_cast<ushort>(static_cast<unsigned char>(s[i])));
    } else if (!decodeUtf8(s, n, buffer)) {
        buffer = QString::fromUtf8(s, n); // invalid UTF-8: Qt's replacement rules
    }
}

} // namespace

JsonReader::JsonReader(QByteArrayView text)
    : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size())
{
    if (!m_begin) // an empty view may carry no pointer at all
        m_begin = m_p = m_end = "";
}

void JsonReader::fail(const QString &what) const
{
    throw JsonSyntaxError(QStringLiteral("%1 (konum %2)").arg(what).arg(offset()), offset());
}

void JsonReader::skipWhitespace()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
        ++m_p;
}

// Looks only at the first byte after whitespace and consumes nothing. 't' counts as True before
// the rest of the word is checked, and '+' or '.' is Invalid.
JsonKind JsonReader::peek()
{
    skipWhitespace();
    if (m_p >= m_end)
        return JsonKind::End;
    switch (*m_p) {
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
        return (*m_p == '-' || isDigit(*m_p)) ? JsonKind::Number : JsonKind::Invalid;
    }
}

void JsonReader::expect(char c, const char *what)
{
    skipWhitespace();
    if (m_p >= m_end || *m_p != c)
        fail(QStringLiteral("%1 bekleniyordu").arg(QLatin1String(what)));
    ++m_p;
}

void JsonReader::beginObject()
{
    expect('{', "nesne");
    if (m_stack.size() >= kMaxDepth)
        fail(QStringLiteral("iç içe geçme çok derin"));
    m_stack.push_back('O');
}

void JsonReader::beginArray()
{
    expect('[', "dizi");
    if (m_stack.size() >= kMaxDepth)
        fail(QStringLiteral("iç içe geçme çok derin"));
    m_stack.push_back('A');
}

// Shared by nextMember and nextElement: a closing bracket may come at any point and pops the
// container, and every later element needs a comma first. For "[1,2]", the first call sees 'A',
// needs no comma and sets 'a'. The second consumes ','. The third finds ']' and returns false.
bool JsonReader::nextIn(char close)
{
    skipWhitespace();
    char &state = m_stack.back();
    const bool first = state == 'O' || state == 'A';
    if (m_p < m_end && *m_p == close) {
        ++m_p;
        m_stack.pop_back();
        return false;
    }
    if (!first) {
        if (m_p >= m_end || *m_p != ',')
            fail(QStringLiteral("',' ya da '%1' bekleniyordu").arg(QLatin1Char(close)));
        ++m_p;
    }
    state = state == 'O' ? 'o' : (state == 'A' ? 'a' : state);
    return true;
}

bool JsonReader::nextMember(QString &name)
{
    if (m_stack.empty() || (m_stack.back() != 'o' && m_stack.back() != 'O'))
        fail(QStringLiteral("nesne içinde değil"));
    if (!nextIn('}'))
        return false;
    skipWhitespace();
    if (m_p >= m_end || *m_p != '"')
        fail(QStringLiteral("üye adı bekleniyordu"));
    // The name goes into the caller's buffer, so a member loop reuses one string's storage. The
    // colon is consumed here, leaving m_p before the value.
    readString(name);
    expect(':', "':'");
    return true;
}

bool JsonReader::nextElement()
{
    if (m_stack.empty() || (m_stack.back() != 'a' && m_stack.back() != 'A'))
        fail(QStringLiteral("dizi içinde değil"));
    return nextIn(']');
}

QString JsonReader::readString()
{
    QString s;
    readString(s);
    return s;
}

void JsonReader::readString(QString &buffer)
{
    skipWhitespace();
    if (m_p >= m_end || *m_p != '"')
        fail(QStringLiteral("metin bekleniyordu"));
    const char *start = m_p + 1;
    bool ascii = true;
    // Fast path: a run without escapes, which is what nearly every cell is.
    const char *q = scanPlainRun(start, m_end, ascii);
    // The text ended inside the string. m_p moves to the end so the reported position is there.
    if (q >= m_end) {
        m_p = q;
        fail(QStringLiteral("metin bitmeden yanıt bitti"));
    }
    if (*q == '"') {
        storePlainRun(start, q - start, ascii, buffer);
        m_p = q + 1;
        return;
    }
    readEscapedString(start, q, buffer);
}

// Slow path: escapes (or a control character, which is an error). `start` is the first
// character of the string, `q` the first that is not plain text.
void JsonReader::readEscapedString(const char *start, const char *q, QString &buffer)
{
    // buffer is rebuilt from scratch. run starts at the string's first character, so the plain
    // prefix up to q becomes the first appended run.
    buffer.clear();
    const char *run = start;
    while (true) {
        if (q >= m_end) {
            m_p = q;
            fail(QStringLiteral("metin bitmeden yanıt bitti"));
        }
        const unsigned char c = static_cast<unsigned char>(*q);
        if (c == '"') {
            buffer += QString::fromUtf8(run, q - run);
            m_p = q + 1;
            return;
        }
        if (c < 0x20) {
            m_p = q;
            fail(QStringLiteral("metin içinde denetim karakteri"));
        }
        if (c != '\\') {
            ++q;
            continue;
        }
        // The raw run before each backslash is appended, then the escape's meaning, and run
        // restarts after the escape.
        buffer += QString::fromUtf8(run, q - run);
        q = appendEscape(q, buffer);
        run = q;
    }
}

// Appends what the escape at `q` (its backslash) stands for; returns the position after it.
const char *JsonReader::appendEscape(const char *q, QString &buffer)
{
    if (q + 1 >= m_end) {
        m_p = q;
        fail(QStringLiteral("metin bitmeden yanıt bitti"));
    }
    const char e = q[1];
    q += 2;
    switch (e) {
    case '"':
        buffer += QLatin1Char('"');
        break;
    case '\\':
        buffer += QLatin1Char('\\');
        break;
    case '/':
        buffer += QLatin1Char('/');
        break;
    case 'b':
        buffer += QLatin1Char('\b');
        break;
    case 'f':
        buffer += QLatin1Char('\f');
        break;
    case 'n':
        buffer += QLatin1Char('\n');
        break;
    case 'r':
        buffer += QLatin1Char('\r');
        break;
    case 't':
        buffer += QLatin1Char('\t');
        break;
    case 'u':
        // Surrogate pairs arrive as two escapes and become two UTF-16 units, as they are.
        buffer += QChar(readUnicodeEscape(q));
        q += 4;
        break;
    default:
        m_p = q - 1;
        fail(QStringLiteral("geçersiz kaçış karakteri"));
    }
    return q;
}

// The UTF-16 unit that the four hex digits at `q` (after the escape's letter u) stand for.
char16_t JsonReader::readUnicodeEscape(const char *q)
{
    // Four characters must remain. Each is then checked, and m_p lands on the first that is not a
    // hex digit.
    if (m_end - q < 4) {
        m_p = q;
        fail(QStringLiteral("eksik \\u kaçışı"));
    }
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(q[i]);
        if (h < 0) {
            m_p = q + i;
            fail(QStringLiteral("geçersiz \\u kaçışı"));
        }
        code = code * 16 + h;
    }
    // "00e7" gives 0xE7, one unit. Values from 0xD800 to 0xDFFF are kept as single units.
    return static_cast<char16_t>(code);
}

// Applies readString's rules (control bytes, escape letters, four hex digits after u) but builds
// no text.
void JsonReader::skipString()
{
    // m_p is on the opening quote.
    const char *q = m_p + 1;
    while (q < m_end) {
        const unsigned char c = static_cast<unsigned char>(*q);
        if (c == '"') {
            m_p = q + 1;
            return;
        }
        if (c < 0x20) {
            m_p = q;
            fail(QStringLiteral("metin içinde denetim karakteri"));
        }
        if (c == '\\') {
            if (q + 1 >= m_end)
                break;
            const char e = q[1];
            if (e == 'u') {
                if (m_end - q < 6)
                    break;
                for (int i = 2; i < 6; ++i)
                    if (hexValue(q[i]) < 0) {
                        m_p = q + i;
                        fail(QStringLiteral("geçersiz \\u kaçışı"));
                    }
                q += 6;
                continue;
            }
            // strchr also matches the terminating null of its set, so e == '\0' is tested
            // separately.
            if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                m_p = q + 1;
                fail(QStringLiteral("geçersiz kaçış karakteri"));
            }
            q += 2;
            continue;
        }
        ++q;
    }
    m_p = m_end;
    fail(QStringLiteral("metin bitmeden yanıt bitti"));
}

// Follows JSON's number grammar: an optional minus, then either a single 0 or a run of digits, an
// optional fraction with at least one digit, and an optional exponent with at least one digit.
// With numberEnd, m_p stays on the number's start and only the end is reported; without it, m_p
// moves past the number.
void JsonReader::skipNumber(const char **numberEnd)
{
    const char *q = m_p;
    if (q < m_end && *q == '-')
        ++q;
    if (q >= m_end || !isDigit(*q)) {
        m_p = q;
        fail(QStringLiteral("geçersiz sayı"));
    }
    // A leading 0 takes no further digits: in "012" the number ends after the 0 and "12" is left
    // unread.
    if (*q == '0')
        ++q;
    else
        while (q < m_end && isDigit(*q))
            ++q;
    if (q < m_end && *q == '.') {
        ++q;
        if (q >= m_end || !isDigit(*q)) {
            m_p = q;
            fail(QStringLiteral("geçersiz sayı"));
        }
        while (q < m_end && isDigit(*q))
            ++q;
    }
    if (q < m_end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < m_end && (*q == '+' || *q == '-'))
            ++q;
        if (q >= m_end || !isDigit(*q)) {
            m_p = q;
            fail(QStringLiteral("geçersiz sayı"));
        }
        while (q < m_end && isDigit(*q))
            ++q;
    }
    if (numberEnd)
        *numberEnd = q;
    else
        m_p = q;
}

JsonNumber JsonReader::readNumber()
{
    skipWhitespace();
    if (m_p >= m_end || !(*m_p == '-' || isDigit(*m_p)))
        fail(QStringLiteral("sayı bekleniyordu"));
    const char *start = m_p;
    const char *end = nullptr;
    skipNumber(&end);
    JsonNumber n;
    bool plainInteger = true;
    // Without '.', 'e' or 'E', the text is first parsed as a 64-bit integer, which keeps integers
    // above 2^53 exact. "42" gives integer 42 and value 42.0.
    for (const char *q = start; q < end; ++q)
        if (*q == '.' || *q == 'e' || *q == 'E') {
            plainInteger = false;
            break;
        }
    if (plainInteger) {
        const auto r = std::from_chars(start, end, n.integer);
        if (r.ec == std::errc() && r.ptr == end) {
            n.integral = true;
            n.value = static_cast<double>(n.integer);
            m_p = end;
            return n;
        }
    }
    // Other numbers, and integers outside qint64, are parsed as double. An out-of-range result
    // becomes infinity with the number's sign: "1e400" gives +inf.
    const auto r = std::from_chars(start, end, n.value);
    if (r.ec == std::errc::result_out_of_range) {
        n.value = (*start == '-') ? -HUGE_VAL : HUGE_VAL;
    } else if (r.ec != std::errc() || r.ptr != end) {
        m_p = start;
        fail(QStringLiteral("geçersiz sayı"));
    }
    // 2^63 is exactly representable; everything strictly inside (-2^63-1, 2^63) fits.
    if (std::isfinite(n.value) && n.value == std::trunc(n.value) &&
        n.value >= -9223372036854775808.0 && n.value < 9223372036854775808.0) {
        // A whole double in range is integral too: "1e3" gives integer 1000. "9223372036854775808"
        // fails the qint64 parse, becomes exactly 2^63 and stays non-integral.
        n.integral = true;
        n.integer = static_cast<qint64>(n.value);
    }
    m_p = end;
    return n;
}

void JsonReader::skipLiteral(const char *literal, std::size_t length)
{
    // peek judged by the first byte alone; the whole word is compared here, so "nul" fails.
    if (static_cast<std::size_t>(m_end - m_p) < length || std::memcmp(m_p, literal, length) != 0)
        fail(QStringLiteral("geçersiz değer"));
    m_p += length;
}

bool JsonReader::readBoolean()
{
    switch (peek()) {
    case JsonKind::True:
        skipLiteral("true", 4);
        return true;
    case JsonKind::False:
        skipLiteral("false", 5);
        return false;
    default:
        fail(QStringLiteral("true ya da false bekleniyordu"));
    }
}

void JsonReader::readNull()
{
    if (peek() != JsonKind::Null)
        fail(QStringLiteral("null bekleniyordu"));
    skipLiteral("null", 4);
}

// Passes over one complete value of any kind without recursion, keeping only a string of open
// brackets. It returns the bytes it covered as a view into the reader's text and leaves m_stack
// untouched.
QByteArrayView JsonReader::skipValue()
{
    skipWhitespace();
    const char *start = m_p;
    std::string stack; // open containers of this value: '{' or '['
    while (true) {
        // One value.
        switch (peek()) {
        case JsonKind::Object:
        case JsonKind::Array: {
            const char open = *m_p++;
            skipWhitespace();
            const char close = open == '{' ? '}' : ']';
            // An empty container is a finished value at once: nothing is pushed and no member name
            // is required.
            if (m_p < m_end && *m_p == close) {
                ++m_p;
                break;
            }
            if (stack.size() >= kMaxDepth)
                fail(QStringLiteral("iç içe geçme çok derin"));
            stack.push_back(open);
            if (open == '{') {
                skipWhitespace();
                if (m_p >= m_end || *m_p != '"')
                    fail(QStringLiteral("üye adı bekleniyordu"));
                skipString();
                // In an object, the first member's name and colon are consumed here, so the next
                // pass reads that member's value.
                expect(':', "':'");
            }
            continue; // the first element
        }
        case JsonKind::String:
            skipString();
            break;
        case JsonKind::Number:
            skipNumber();
            break;
        case JsonKind::True:
            skipLiteral("true", 4);
            break;
        case JsonKind::False:
            skipLiteral("false", 5);
            break;
        case JsonKind::Null:
            skipLiteral("null", 4);
            break;
        case JsonKind::End:
            fail(QStringLiteral("değer bitmeden yanıt bitti"));
        case JsonKind::Invalid:
            fail(QStringLiteral("geçersiz değer"));
        }
        // After a value: close containers or move to the next element.
        while (true) {
            // An empty stack means the outermost value is complete. For [1,{"a":2}] this is
            // reached only after the final ']'.
            if (stack.empty())
                return QByteArrayView(start, m_p - start);
            skipWhitespace();
            const char open = stack.back();
            const char close = open == '{' ? '}' : ']';
            if (m_p < m_end && *m_p == close) {
                ++m_p;
                stack.pop_back();
                continue;
            }
            if (m_p >= m_end || *m_p != ',')
                fail(QStringLiteral("',' ya da '%1' bekleniyordu").arg(QLatin1Char(close)));
            ++m_p;
            if (open == '{') {
                skipWhitespace();
                if (m_p >= m_end || *m_p != '"')
                    fail(QStringLiteral("üye adı bekleniyordu"));
                skipString();
                expect(':', "':'");
            }
            break; // the next element
        }
    }
}

// Trailing whitespace is allowed; any other byte after the last value fails.
void JsonReader::expectEnd()
{
    skipWhitespace();
    if (m_p != m_end)
        fail(QStringLiteral("yanıtın sonunda fazladan veri"));
}

} // namespace dorava::wire
