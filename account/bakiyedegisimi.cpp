#include "account/bakiyedegisimi.h"

#include <algorithm>
#include <cmath>

namespace dorava {

bool IstenenDegerMi(double sunucuda, double istenen)
{
    if (!std::isfinite(sunucuda) || !std::isfinite(istenen))
        return false;
    // Half a cent either way is the server's rounding; the small relative allowance takes up
    // the binary representation of decimal amounts (12.345 is stored as 12.34499...).
    const double pay = 0.005 + 1e-9 * std::max({1.0, std::fabs(sunucuda), std::fabs(istenen)});
    return std::fabs(sunucuda - istenen) <= pay;
}

} // namespace dorava
