// Feeds arbitrary bytes, read as JSON, to the three record readers. A reader may answer or
// throw MarshalError, nothing else; and whatever it accepts must survive a write and a second
// read unchanged.

#include "session/marshal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

template <class Record>
void check(std::optional<Record> (*reader)(const QJsonValue &), const QJsonValue &value)
{
    std::optional<Record> record;
    try {
        record = reader(value);
    } catch (const dorava::MarshalError &) {
        return;
    }
    if (!record)
        return;
    const QJsonDocument again = QJsonDocument::fromJson(dorava::marshal(*record));
    if (!again.isObject() || reader(again.object()) != record)
        std::abort();
}

void checkAll(const QJsonValue &value)
{
    check<TSonucBilgisi>(dorava::unmarshalSonucBilgisi, value);
    check<TSiparisDipAyrinti>(dorava::unmarshalSiparisDipAyrinti, value);
    check<TTusSonuclari>(dorava::unmarshalTusSonuclari, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject()) {
        checkAll(doc.object());
    } else if (doc.isArray()) {
        // An array reaches the readers whole and element by element, so scalars and null are
        // tried as well.
        const QJsonArray array = doc.array();
        checkAll(array);
        for (const QJsonValue &v : array)
            checkAll(v);
    }
    return 0;
}
