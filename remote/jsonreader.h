#pragma once
// A pull reader over JSON text, used by the answer decoder so that a table of a hundred thousand
// rows goes from the received bytes straight into a local dataset, in one pass and without a
// document tree in between.
//
// The reader validates as it goes (RFC 8259 grammar, no extensions) and throws JsonSyntaxError
// with a short Turkish text and the byte offset at the first fault. It never reads outside the
// given range and uses no recursion, so no input can crash it or exhaust the stack.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dorava::wire {

class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(const QString &text, qsizetype offset)
        : std::runtime_error(text.toStdString()), m_text(text), m_offset(offset)
    {}
    QString text() const { return m_text; }
    qsizetype offset() const { return m_offset; }

private:
    QString m_text;
    qsizetype m_offset;
};

enum class JsonKind { Object, Array, String, Number, True, False, Null, End, Invalid };

struct JsonNumber {
    double value = 0;
    // The value is a whole number that fits a 64-bit integer (1, -3, 2.0, 1e3); `integer`
    // then holds it exactly (also beyond 2^53 when it was written without fraction/exponent).
    bool integral = false;
    qint64 integer = 0;
};

class JsonReader {
public:
    explicit JsonReader(QByteArrayView text);

    // Kind of the next value (after white space), without consuming it. End at the end of the
    // text, Invalid for a character that cannot start a value.
    JsonKind peek();

    // Containers. After beginObject/beginArray, call next(...) before each element: it consumes
    // the separator or the closing bracket and returns false once the container has ended.
    void beginObject();
    void beginArray();
    bool nextMember(QString &name); // reads the member name and the ':'
    bool nextElement();

    QString readString();
    // Reads a string into `buffer`, reusing its storage when it can (hot loop of the tables).
    void readString(QString &buffer);
    JsonNumber readNumber();
    bool readBoolean();
    void readNull();
    // Skips one complete value (validating it) and returns its text.
    QByteArrayView skipValue();
    // Requires that only white space is left.
    void expectEnd();

    qsizetype offset() const { return m_p - m_begin; }
    [[noreturn]] void fail(const QString &what) const;

private:
    void skipWhitespace();
    void expect(char c, const char *what);
    void readEscapedString(const char *start, const char *q, QString &buffer);
    const char *appendEscape(const char *q, QString &buffer);
    char16_t readUnicodeEscape(const char *q);
    void skipString();
    void skipNumber(const char **numberEnd = nullptr);
    void skipLiteral(const char *literal, std::size_t length);
    bool nextIn(char close);

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    // Open containers of the pull interface, innermost last: 'o' object, 'a' array, upper case
    // while no element has been read yet.
    std::string m_stack;
};

} // namespace dorava::wire
