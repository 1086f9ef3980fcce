#include "app/uygulama.h"

#include "session/settings.h"
#include "ui/style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dorava {

void UygulamayiHazirla(QApplication &app)
{
    // The name the desktop shows for the program (task bar, window class). No display name:
    // on X11 Qt would append it to every window's caption ("Giriş — Dorava B2B").
    QApplication::setApplicationName(kProgramAdi);
    QGuiApplication::setDesktopFileName(QStringLiteral("dorava"));
    QApplication::setApplicationVersion(QString::number(kProgramVersion));

    // Money, dates and Qt's own texts as a Turkish dealer reads them ("18.582,48"), whatever the
    // computer's own settings: the program speaks only Turkish.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // Qt's own dialogs and buttons in Turkish.
    auto *qtTurkish = new QTranslator(&app);
    if (qtTurkish->load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTurkish);

    UygulamaStiliniUygula(app);
}

} // namespace dorava
