/*
 * Keeps the slider shares within the whole stock, and rounds fractions to whole percent for the
 * cap bars.
 */
#include "game/distribution/ShareBalance.h"

#include <cmath>

namespace components::distribution {

namespace {
double sumOf(const ShareArray& shares) {
  double sum = 0;
  for (double share : shares) sum += share;
  return sum;
}
}  // namespace

void balanceShares(ShareArray& shares, std::size_t moved) {
  if (moved >= shares.size()) return;
  if (shares[moved] > 1) shares[moved] = 1;
  // Worked case: moved 0.6, others 0.2 each. The sum starts at 1.2, and each pass removes 0.00999,
  // so 21 passes bring it under 1.
  while (sumOf(shares) > 1) {
    for (std::size_t i = 0; i < shares.size(); ++i) {
      if (i == moved) continue;
      shares[i] -= SHARE_GIVE_STEP;
      if (shares[i] < 0) shares[i] = 0;
    }
  }
}

double roundPercent(double fraction) {
  return std::floor(fraction * 100 + 0.5) / 100;
}

double capFill(double ownShare, double sumOfShares) {
  return roundPercent(1 - ownShare) - roundPercent(1 - sumOfShares);
}

}  // namespace components::distribution
