#include "ui/errorreport.h"

#include "ui/mesajgoster.h"

#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

namespace dorava {

namespace {
void showErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Hata"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("HataRaporu"));
    // Error texts come from the server and the network as well: plain text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setFont(mesajFontu());
    mesajSimgesiniAdlandir(box, QStringLiteral("Hata"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}
} // namespace

QString describeException(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("Beklenmeyen bir hata oluştu.") : text;
    } catch (...) {
    }
    return QStringLiteral("Beklenmeyen bir hata oluştu.");
}

void ReportError(const QString &text)
{
    if (const MesajYanitlayici &yanitla = mesajYanitlayici()) {
        GosterilenMesaj m;
        m.kutu = GosterilenMesaj::Kutu::HataRaporu;
        m.baslik = QStringLiteral("Hata");
        m.metin = text;
        m.dugmeler = {mbOK};
        yanitla(m);
        return;
    }
    showErrorBox(text);
}

DoravaApplication::DoravaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool DoravaApplication::notify(QObject *receiver, QEvent *event)
{
    // Qt's event loop must not be unwound by an exception; what a handler did not catch is
    // reported here and the loop goes on, so the window stays usable.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportError(describeException(std::current_exception()));
    }
    return false;
}

} // namespace dorava
