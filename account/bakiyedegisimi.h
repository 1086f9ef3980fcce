#pragma once
// Telling whether a change of a back-order line took: the window reloads the line and compares
// what the server holds now with what was asked for.

namespace dorava {

// Whether `sunucuda` (the reloaded value) is `istenen` (the value sent) at the precision the
// window shows amounts and quantities with: two decimals. A server that keeps prices to the
// cent (12,345 stored as 12,35 or 12,34) or a quantity to its unit has made the change all the
// same; exact floating-point equality would call that a failure.
bool IstenenDegerMi(double sunucuda, double istenen);

} // namespace dorava
