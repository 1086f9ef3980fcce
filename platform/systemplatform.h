#pragma once
// The Linux implementation of the platform layer that needs nothing but QtCore. The widgets
// layer derives `DesktopPlatform` from it to open addresses through the desktop and to beep.

#include "platform/platform.h"

namespace dorava {

class SystemPlatform : public Platform {
public:
    void exitProcess(int code) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    void playSound(SystemSound sound) override;
    // Without a display there is nothing to type into.
    void sendKeys(const QList<SyntheticKey> &) override {}

    QString diskSerial() override;
    QList<NetworkAdapter> networkAdapters() override;
    QString hostName() override;
    QString hostAddress() override;
    QString userName() override;

    QString roamingAppDataFolder() override;
    QString localAppDataFolder() override;
    QString documentsFolder() override;
    bool fileExists(const QString &path) override;
    QStringList executableSearchPath() override;

    // The sysfs root that the disk and adapter readers use; tests point it at a fixture tree.
    void setSysfsRoot(const QString &root) { m_sysfs = root; }

private:
    QString m_sysfs = QStringLiteral("/sys");
};

} // namespace dorava
