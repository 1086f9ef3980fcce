#pragma once
// The application's standard error report: an exception that escapes any event handler (a slot,
// a completion, a dialog) is caught at the application level and its text shown in a plain
// error box; the window it came from stays usable.

#include <QApplication>
#include <QString>

#include <exception>

namespace dorava {

// The text of an exception: what() of a std::exception, otherwise a generic Turkish text.
QString describeException(std::exception_ptr error);

// Shows `text` in the standard error box (modal, caption "Hata"); with the message path's test
// seam in place (setMesajYanitlayici), hands it to the seam instead.
void ReportError(const QString &text);

// The QApplication of the client: catches what escapes event handlers and reports it.
class DoravaApplication : public QApplication {
    Q_OBJECT
public:
    DoravaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace dorava
