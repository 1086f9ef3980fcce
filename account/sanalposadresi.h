#pragma once
// The address of the distributor's card-payment page for one dealer account.

#include <QString>

namespace dorava {

// The payment host's page "/vezneform.html" with the query keys carino, sube (always MERKEZ),
// firmasi and bakiye, ready for the browser. `odemeKoku` is the secure payment site ("https://
// host/", with or without a trailing "/"); the account name and the balance text go in as they
// are (no trimming, no number reformatting).
//
// The address is built by SorguluAdres: encoded the way UrlKodla encodes a whole address, with
// one difference: inside the values "&" and "=" are encoded as well (%26, %3D). Encoding the
// whole address would keep them, and a firm called "Kaya & Oğulları" would reach the page as
// "Kaya " plus a stray key. For values without those two characters the result is UrlKodla's of
// the whole address.
QString SanalposAdresi(const QString &odemeKoku, int carino, const QString &cariAdi,
                       const QString &bakiye);

} // namespace dorava
