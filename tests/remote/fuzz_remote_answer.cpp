// Fuzz target: arbitrary bytes as the answer of an operation (the first byte picks which one)
// and as a table. Every input must end in a value or a RemoteError; anything else (a crash, a
// hang, another exception) is a fault.
#include "remote/codec.h"
#include "remote/remoteerror.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace dorava;
    if (size < 1)
        return 0;
    const auto ops = operations();
    const OperationSpec &op = ops[data[0] % ops.size()];
    // Borrowed bytes, with no room after them: the decoder pads its own copy.
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        decodeAnswer(op, 200, "OK", body);
    } catch (const RemoteError &) {
    }
    try {
        decodeTable(QStringLiteral("Fuzz"), body);
    } catch (const RemoteError &) {
    }
    return 0;
}
