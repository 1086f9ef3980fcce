/*
 * Builds the installer address and the menu caption from the configured roots, and holds the one
 * process-wide settings instance, created on first use.
 */
#include "session/settings.h"

namespace dorava {

namespace {
QString withSlash(QString root)
{
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}
} // namespace

QUrl ProgramSettings::installerUrl() const
{
    return QUrl(withSlash(downloadRoot) + QStringLiteral("exe/DoravaSetup.exe"));
}

QString ProgramSettings::webSiteCaption() const
{
    const QUrl url(webRoot);
    // A root that parses to no host, such as one without a scheme, is shown as written.
    return url.host().isEmpty() ? webRoot : url.host();
}

const int kProgramVersion = DORAVA_PROGRAM_VERSION;

ProgramSettings &programSettings()
{
    static ProgramSettings settings;
    return settings;
}

} // namespace dorava
