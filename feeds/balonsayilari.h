#pragma once
// The counts the server sends at start-up for five tabs, and the tab captions made of them
// ("count=title", drawn as the title with a red badge).

#include <QString>

#include <array>
#include <optional>

namespace dorava {

class LocalDataset;

// The tabs of the count row, by column position: basket, new items, campaign items,
// announcements, back-order balances.
inline constexpr int kBalonSayisi = 5;
const std::array<QString, kBalonSayisi> &balonBasliklari();

// One caption per position; empty where the tab keeps the caption it has.
using BalonYazilari = std::array<std::optional<QString>, kBalonSayisi>;

// The captions of row `row` of the count table, its columns read by position. Whole numbers
// are written in decimal, the balance (which may have decimals) in its shortest general form.
// A null cell counts 0 (as an empty count reads). A text cell holding a number counts that
// number. A missing column, a text that is no number, a date or an infinite value leave the
// caption of their tab as it is.
BalonYazilari BalonSatiri(const LocalDataset &sayilar, int row);

// `v` in its shortest general form: up to 15 significant digits, no thousands separators,
// the decimal separator of the default locale ("2,5" under Turkish), a whole number without
// decimals.
QString GenelBicim(double v);

} // namespace dorava
