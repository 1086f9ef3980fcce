#pragma once
// Sharing a grid's width out among columns that have been measured for their content.

#include <QList>

namespace dorava {

// The narrowest a column is made, so that a header stays clickable.
inline constexpr int kEnDarKolon = 24;

// Widths for columns whose best (content) widths are `enIyi`, so that together they fill
// `alan` pixels: each column gets a share in proportion to its best width, but none gets less
// than its best width or an equal share of `alan`, whichever is smaller. So with room to spare
// every column grows in proportion, and when room is short the narrow columns (amounts, rates)
// keep their whole text and the wide ones (descriptions) give way. No column gets less than
// kEnDarKolon (the total may then exceed `alan`). Empty input or no room gives `enIyi` back.
QList<int> GenislikleriPaylastir(const QList<int> &enIyi, int alan);

} // namespace dorava
