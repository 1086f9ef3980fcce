/*
 * Records and answers message dialogs for a test. The constructor installs a responder that
 * records each message, gives the next queued answer or else the default button's result, and
 * keeps the previous responder. The destructor puts that previous responder back.
 */
#include "tests/support/mesajkaydi.h"

namespace dorava::test {

MesajKaydi::MesajKaydi()
{
    m_onceki = setMesajYanitlayici([this](const GosterilenMesaj &m) {
        m_mesajlar << m;
        if (gosterilince)
            gosterilince(m);
        if (!m_yanitlar.isEmpty())
            return m_yanitlar.takeFirst();
        // The button Enter would press: the default where it is offered, else the first one.
        const MesajDugmesi varsayilan = m.dugmeler.contains(MesajDugmesi(m.varsayilan))
                                            ? MesajDugmesi(m.varsayilan)
                                            : m.dugmeler.value(0, mbOK);
        return int(dugmeSonucu(varsayilan));
    });
}

MesajKaydi::~MesajKaydi()
{
    setMesajYanitlayici(std::move(m_onceki));
}

QStringList MesajKaydi::hataRaporlari() const
{
    QStringList metinler;
    for (const GosterilenMesaj &m : m_mesajlar)
        if (m.kutu == GosterilenMesaj::Kutu::HataRaporu)
            metinler << m.metin;
    return metinler;
}

} // namespace dorava::test
