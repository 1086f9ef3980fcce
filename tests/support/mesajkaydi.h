#pragma once
// Takes the place of the message dialogs for the length of a test step, through the message
// path's one seam: every message, question and error report is recorded, and each is answered
// with the next answer queued, or, when none is queued, with the button Enter would press.
//
//     MesajKaydi mesajlar;
//     mesajlar.siradakiYanit(mrNo);          // the question that comes is answered "Hayır"
//     page.silButton->click();
//     QCOMPARE(mesajlar.sonMesaj().metin, ...);

#include "ui/mesajgoster.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace dorava::test {

class MesajKaydi {
public:
    MesajKaydi();
    ~MesajKaydi();
    MesajKaydi(const MesajKaydi &) = delete;
    MesajKaydi &operator=(const MesajKaydi &) = delete;

    // The answer (a modal result, mrYes, mrNo, ...) to the next message that has none queued.
    void siradakiYanit(int modalSonuc) { m_yanitlar << modalSonuc; }
    // Called with each message as it is shown, before it is answered (to look at the window
    // then).
    std::function<void(const GosterilenMesaj &)> gosterilince;

    const QList<GosterilenMesaj> &mesajlar() const { return m_mesajlar; }
    // The last message shown; an empty one when none was.
    GosterilenMesaj sonMesaj() const { return m_mesajlar.value(m_mesajlar.size() - 1); }
    // The texts of the error reports, in the order they were shown.
    QStringList hataRaporlari() const;

private:
    QList<GosterilenMesaj> m_mesajlar;
    QList<int> m_yanitlar;
    MesajYanitlayici m_onceki;
};

} // namespace dorava::test
