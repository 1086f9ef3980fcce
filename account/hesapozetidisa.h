#pragma once
// The account's ageing as the user takes it away: money texts in the panel's notation and the
// ageing as a workbook of two tables (the bands, the open documents). Without widgets.

#include "account/yaslandirma.h"

#include <QString>

namespace dorava {

// An amount in Turkish lira as the panel shows it: "12.345,67 TL" (under the program's Turkish
// locale).
QString paraMetni(Kurus tutar);

// "Vadesi 30 günü geçmiş borç: 12.345,67 TL": the information line of the order confirmation;
// empty when nothing is overdue by more than 30 days.
QString gecikmisBorcUyarisi(const Yaslandirma &yas);

// Writes the ageing into `dosya` as a legacy Excel workbook: the sheet "Yaşlandırma" (each band
// with its amount and number of documents, then the totals) and the sheet "Açık Belgeler" (every
// open debt with its date, due date, days past due, band and open amount). Throws
// std::runtime_error with a Turkish text that names the file.
void hesapOzetiniExceleYaz(const QString &dosya, const Yaslandirma &yas);

} // namespace dorava
