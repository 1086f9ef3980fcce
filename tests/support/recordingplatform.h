#pragma once
// A platform double for tests: records what the program asks of the operating system and
// answers identity and folder questions from its public members.

#include "platform/platform.h"

#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

namespace dorava::test {

class RecordingPlatform : public Platform {
public:
    RecordingPlatform();
    ~RecordingPlatform() override;

    // What was asked.
    QList<int> exitCodes;
    QList<QUrl> openedUrls;
    QList<QPair<QString, QStringList>> startedPrograms;
    QList<SystemSound> sounds;
    QList<SyntheticKey> sentKeys;

    // Answers. `diskSerialError` makes diskSerial throw.
    QString serial;
    bool diskSerialError = false;
    QList<NetworkAdapter> adapters;
    QString host = QStringLiteral("BAYI-PC");
    QString address = QStringLiteral("192.168.1.20");
    QString user = QStringLiteral("bayi");
    QStringList existingFiles;
    QStringList searchPath;
    // Folders live in a temporary directory of the double, unless a test clears them.
    QString roaming, local, documents;

    void exitProcess(int code) override { exitCodes.append(code); }
    bool openUrl(const QUrl &url) override
    {
        openedUrls.append(url);
        return true;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        startedPrograms.append({program, arguments});
        return true;
    }
    void playSound(SystemSound sound) override { sounds.append(sound); }
    void sendKeys(const QList<SyntheticKey> &keys) override { sentKeys.append(keys); }
    QString diskSerial() override
    {
        if (diskSerialError)
            throw std::runtime_error("disk serial unavailable");
        return serial;
    }
    QList<NetworkAdapter> networkAdapters() override { return adapters; }
    QString hostName() override { return host; }
    QString hostAddress() override { return address; }
    QString userName() override { return user; }
    QString roamingAppDataFolder() override { return roaming; }
    QString localAppDataFolder() override { return local; }
    QString documentsFolder() override { return documents; }
    bool fileExists(const QString &path) override { return existingFiles.contains(path); }
    QStringList executableSearchPath() override { return searchPath; }

private:
    QTemporaryDir m_dir;
};

} // namespace dorava::test
