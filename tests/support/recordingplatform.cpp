#include "tests/support/recordingplatform.h"

#include <QDir>

namespace dorava::test {

// Installs itself for its lifetime, so a test just declares one.
RecordingPlatform::RecordingPlatform()
{
    roaming = m_dir.path() + QStringLiteral("/config");
    local = m_dir.path() + QStringLiteral("/local");
    documents = m_dir.path() + QStringLiteral("/Belgeler");
    QDir().mkpath(roaming);
    QDir().mkpath(local);
    QDir().mkpath(documents);
    setPlatform(this);
}

RecordingPlatform::~RecordingPlatform()
{
    setPlatform(nullptr);
}

} // namespace dorava::test
