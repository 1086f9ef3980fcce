#pragma once
// The one way a page or a window opens a detail window (an order, an invoice, a collection, the
// back-orders of an account, the movements of an item):
//
//     ayrintiPenceresiAc<Tayrinti_siparis>(
//         window(), [idno](Tayrinti_siparis &p) { return p.SiparisAyrintiAl(idno); },
//         oturum().bagc(), oturum().snapshot());
//
// The window is made with what it shows (the arguments after the preparation, then its owner),
// filled by `hazirla` before anyone sees it (its calls wait visibly, the owner not frozen), and
// shown only when `hazirla` says there is something to show: a failure has been told by then.
// Then it is centred on its owner's window, unless it opens maximized, and runs modally; the
// result of its exec() comes back (QDialog::Rejected when it was never shown).
#include "ui/pencere.h"

#include <QDialog>

#include <utility>

namespace dorava {

// Centres a window that is about to show on its owner's window; a maximized one is left alone.
void acilirkenOrtala(QDialog &pencere);

// As ayrintiPenceresiAc, and `kapaninca(pencere)` runs once the window has closed, while it still
// holds what the user did in it (a window closed to act on what it showed).
template <class Pencere, class Hazirla, class Kapaninca, class... Args>
int ayrintiPenceresiAcKapaninca(QWidget *sahip, Hazirla &&hazirla, Kapaninca &&kapaninca,
                                Args &&...args)
{
    Pencere pencere(std::forward<Args>(args)..., sahip);
    if (!std::forward<Hazirla>(hazirla)(pencere))
        return QDialog::Rejected;
    acilirkenOrtala(pencere);
    const int sonuc = pencere.exec();
    std::forward<Kapaninca>(kapaninca)(pencere);
    return sonuc;
}

template <class Pencere, class Hazirla, class... Args>
int ayrintiPenceresiAc(QWidget *sahip, Hazirla &&hazirla, Args &&...args)
{
    return ayrintiPenceresiAcKapaninca<Pencere>(
        sahip, std::forward<Hazirla>(hazirla), [](Pencere &) {}, std::forward<Args>(args)...);
}

} // namespace dorava
