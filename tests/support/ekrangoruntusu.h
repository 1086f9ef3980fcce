#pragma once
// Where tests write the screenshots a developer looks at: the folder "screenshots" of the build
// tree, whether ctest runs the test (which names the tree in DORAVA_BINARY_DIR) or someone starts
// the program by hand from anywhere. Never the working directory: pictures written there end up
// in the repository.

#include <QDir>
#include <QString>

namespace dorava::test {

inline QString ekranGoruntusuYolu(const QString &ad)
{
    QString kok = qEnvironmentVariable("DORAVA_BINARY_DIR");
    if (kok.isEmpty())
        kok = QStringLiteral(DORAVA_TEST_BUILD_DIR);
    QDir klasor(kok);
    klasor.mkpath(QStringLiteral("screenshots"));
    return klasor.filePath(QStringLiteral("screenshots/") + ad);
}

} // namespace dorava::test
