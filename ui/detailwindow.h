#pragma once
// DetailWindow: the base of the modal windows a page or another window opens for one thing (an
// order, an invoice, the back-orders of an account, a report). The opener hands it the server
// connection it works on and a copy of the session record; the window owns neither the opener
// nor its data, so it can never reach back into the main window.
//
// The connection is either one the opener keeps (the main connection: the window only borrows
// it) or one made for this window alone (a clone, which the window frees with itself). The
// window's calls are its controller's, made on clones of that connection opened the way the
// opener said (CagriKaynagi(baglanti(), acilis(), bilgi())), while the window waits visibly.
//
//     class Tayrinti_ornek : public DetailWindow {
//     public:
//         Tayrinti_ornek(RemoteConnection &bagc, const TSonucBilgisi &bilgi, QWidget *owner)
//             : DetailWindow(bagc, BaglantiAcilisi::Tekrarli, bilgi, owner),
//               m_kontrol(CagriKaynagi(baglanti(), acilis(), this->bilgi()))
//         {
//             satirlar = addListPage(QStringLiteral("Sipariş Ayrıntısı"));
//             ...
//         }
//         bool SatirlariAl(int idno) { return sayfayiDoldur(satirlar, m_kontrol.satirlar(idno)); }
//     };
//
// Pages open it with ayrintiPenceresiAc (ui/ayrintiacici.h).

#include "remote/connection.h"
#include "session/sessionrecord.h"
#include "ui/foregroundcall.h"
#include "ui/listpage.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace dorava {

class DetailWindow : public QDialog {
    Q_OBJECT
public:
    // Works on `connection`, which the opener keeps (the main connection).
    DetailWindow(RemoteConnection &connection, BaglantiAcilisi acilis, const TSonucBilgisi &bilgi,
                 QWidget *owner);
    // Works on a connection of its own (a clone the opener made for it).
    DetailWindow(std::unique_ptr<RemoteConnection> connection, BaglantiAcilisi acilis,
                 const TSonucBilgisi &bilgi, QWidget *owner);
    ~DetailWindow() override;

    RemoteConnection &baglanti() { return *m_connection; }
    BaglantiAcilisi acilis() const { return m_acilis; }
    // The window's copy of the session record.
    const TSonucBilgisi &bilgi() const { return m_bilgi; }
    TSonucBilgisi &bilgi() { return m_bilgi; }

    // Fills `page` with `fetch` on the window's connection, now (the window waits visibly).
    bool sayfayiDoldur(ListPage *page, const ListPage::Fetch &fetch);

protected:
    // A list page in the window's body (under what is there already).
    ListPage *addListPage(const QString &title);
    // The window's body, top to bottom; pages and panels go here.
    QVBoxLayout *govde() const { return m_body; }
    // The row of buttons at the bottom (right-aligned) and a button in it.
    QHBoxLayout *dugmeSatiri();
    QPushButton *addButton(const QString &text, const char *objectName);

private:
    void build();

    std::unique_ptr<RemoteConnection> m_own;
    RemoteConnection *m_connection = nullptr;
    BaglantiAcilisi m_acilis;
    TSonucBilgisi m_bilgi;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace dorava
