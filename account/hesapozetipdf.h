#pragma once
// The one-page account summary a salesperson takes to a visit: the account, the day, the payment
// term, the ageing as bars and figures, the totals and the oldest open documents past due, as a
// PDF (A4).

#include "account/yaslandirma.h"

#include <QColor>
#include <QString>

namespace dorava {

// A band's colour on the panel and the page: green for what is not yet due, then warmer the older
// the debt.
QColor dilimRengi(YasDilimi dilim);

// Writes the summary into `dosya`, replacing it only when complete. Empty when written, else a
// Turkish text that names the file.
QString hesapOzetiPdfYaz(const QString &dosya, const Yaslandirma &yas, const QString &cariAdi);

} // namespace dorava
