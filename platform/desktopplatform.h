#pragma once
// The platform of the running client: the desktop opens files and addresses, the windowing
// system beeps.

#include "platform/systemplatform.h"

namespace dorava {

class DesktopPlatform : public SystemPlatform {
public:
    bool openUrl(const QUrl &url) override;
    void playSound(SystemSound sound) override;
    void sendKeys(const QList<SyntheticKey> &keys) override;
};

} // namespace dorava
