#pragma once
// Keeping the four districts' shares of the stock at 100 % or less while the player drags one
// slider: the dragged share keeps the value the player set and the others give way together.
#include <array>
#include <cstddef>

namespace components::distribution {

using ShareArray = std::array<double, 4>;

inline constexpr double SHARE_GIVE_STEP = 0.00333;

// Lowers every share but `moved` by SHARE_GIVE_STEP per pass (never below 0) until the sum is
// 1 or less. A moved share above 1 is brought to 1 first, so the loop always ends.
void balanceShares(ShareArray& shares, std::size_t moved);

// Whole percent as fractions: floor(x * 100 + 0.5) / 100.
double roundPercent(double fraction);

// The cap bar of a district: the part of its track the other districts hold.
double capFill(double ownShare, double sumOfShares);

}  // namespace components::distribution
