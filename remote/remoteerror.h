#pragma once
// The errors of the remote layer. Everything that goes wrong while reaching the server or
// reading its answer is one of these, so a caller can tell "could not connect" from "the server
// refused" from "the answer was garbage" without parsing texts.
//
// - ConnectionError: the connection could not be made or the request could not be sent
//   (refused, connect timed out, untrusted certificate, the handshake was not what a server of
//   ours answers, a call on a closed connection). The server cannot have run the operation.
// - TimeoutError: the request was sent but no answer came within CommunicationTimeout (or the
//   connection broke before the answer). The server may have run the operation: a caller that
//   changes data tells the user so (kYanitGelmedi) and never resends it by itself.
// - ServerError: the server ran the operation and reported a failure; what() is the server's
//   own text, unchanged.
// - ProtocolError: the answer could not be read as the operation's result; what() names the
//   operation and what was wrong.
//
// what() is UTF-8; message() gives it as a QString for the message dialogs.

#include <QString>

#include <stdexcept>

namespace dorava {

class RemoteError : public std::runtime_error {
public:
    explicit RemoteError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

class ConnectionError : public RemoteError {
public:
    using RemoteError::RemoteError;
};

class TimeoutError : public RemoteError {
public:
    using RemoteError::RemoteError;
};

// What the user is told when an operation that changes data got no answer in time.
inline const QString kYanitGelmedi = QStringLiteral(
    "Sunucudan zamanında yanıt gelmedi. İşlem yapılmış olabilir; lütfen kontrol edin (sipariş "
    "için \"Önceki Siparişler\") ve sonra gerekirse yeniden deneyin.");

class ServerError : public RemoteError {
public:
    using RemoteError::RemoteError;
};

class ProtocolError : public RemoteError {
public:
    // "<operation> işleminin yanıtı okunamadı: <what>"
    ProtocolError(const QString &operation, const QString &what)
        : RemoteError(QStringLiteral("%1 işleminin yanıtı okunamadı: %2").arg(operation, what)),
          m_operation(operation)
    {}
    QString operation() const { return m_operation; }

private:
    QString m_operation;
};

} // namespace dorava
