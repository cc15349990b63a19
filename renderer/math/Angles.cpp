/*
 * Converts a quaternion or the rotation in a column-major matrix into Euler angles in radians, for
 * one of six axis orders chosen by an integer 0 to 5. Both functions switch on the same order
 * code, and any other code returns `unchanged`, so a caller can pass its current angles and keep
 * them. Every asin argument goes through clamp1 first. Rounding just past ±1 then gives ±pi/2
 * rather than NaN. Only the matrix path tests for a pole (gimbal lock), and at a pole it fixes one
 * outer angle to zero.
 */
#include "renderer/math/Angles.h"

#include <cmath>

namespace calvane {

namespace {
// -1 below -1, 1 above 1, NaN passes through.
double clamp1(double v) {
  // NaN fails both comparisons, so it is returned as it came.
  return v < -1 ? -1 : (v > 1 ? 1 : v);
}
// Near a pole when the raw entry is not strictly below 0.99999 in magnitude (NaN included).
bool near_pole(double raw) {
  // The negated form makes NaN count as a pole. For example, 0.999995 is a pole and 0.99998 is
  // not.
  return !(std::fabs(raw) < 0.99999);
}
}  // namespace

EulerAngles euler_from_quaternion(double qx, double qy, double qz, double qw, int order,
                                  EulerAngles unchanged) {
  // For a non-unit quaternion, each atan2 pair scales by the same squared length, which cancels.
  // The asin argument does not cancel, and clamp1 keeps it inside [-1, 1].
  const double sx = qx * qx, sy = qy * qy, sz = qz * qz, sw = qw * qw;
  using std::asin;
  using std::atan2;
  // Each case returns {x, y, z}. The order decides which of the three comes from asin; the other
  // two come from atan2 ratios.
  switch (order) {
    case 0:
      return {atan2(2 * (qx * qw - qz * qy), sw - sx - sy + sz),
              asin(clamp1(2 * (qy * qw + qz * qx))),
              atan2(2 * (qz * qw - qy * qx), sw + sx - sy - sz)};
    case 1:
      return {asin(clamp1(2 * (qx * qw - qz * qy))),
              atan2(2 * (qy * qw + qz * qx), sw - sx - sy + sz),
              atan2(2 * (qz * qw + qy * qx), sw - sx + sy - sz)};
    case 2:
      return {asin(clamp1(2 * (qz * qy + qx * qw))),
              atan2(2 * (qy * qw - qz * qx), sw - sx - sy + sz),
              atan2(2 * (qz * qw - qy * qx), sw - sx + sy - sz)};
    case 3:
      return {atan2(2 * (qz * qy + qx * qw), sw - sx - sy + sz),
              asin(clamp1(2 * (qy * qw - qz * qx))),
              atan2(2 * (qz * qw + qy * qx), sw + sx - sy - sz)};
    case 4:
      return {atan2(2 * (qx * qw - qz * qy), sw - sx + sy - sz),
              atan2(2 * (qy * qw - qz * qx), sw + sx - sy - sz),
              asin(clamp1(2 * (qz * qw + qy * qx)))};
    case 5:
      return {atan2(2 * (qz * qy + qx * qw), sw - sx + sy - sz),
              atan2(2 * (qy * qw + qz * qx), sw + sx - sy - sz),
              asin(clamp1(2 * (qz * qw - qy * qx)))};
    // Orders outside 0..5 are not an error; the caller's angles come back untouched.
    default:
      return unchanged;
  }
}

EulerAngles euler_from_matrix(const double* e, int order, EulerAngles unchanged) {
  using std::asin;
  using std::atan2;
  switch (order) {
    case 0: {
      // The clamped value feeds asin, but near_pole tests the raw entry, so an entry of 1.0000001
      // still counts as a pole.
      double y = asin(clamp1(e[8]));
      // At a pole the first and third rotations act about the same axis and cannot be told apart.
      // The third angle is set to 0, and the first takes the whole combined turn from two other
      // entries.
      if (near_pole(e[8])) return {atan2(e[6], e[5]), y, 0};
      return {atan2(-e[9], e[10]), y, atan2(-e[4], e[0])};
    }
    case 1: {
      // The negation comes after clamping, so -e[9] stays within [-1, 1]. The sign does not matter
      // to near_pole, which compares magnitudes.
      double x = asin(-clamp1(e[9]));
      if (near_pole(e[9])) return {x, atan2(-e[2], e[0]), 0};
      return {x, atan2(e[8], e[10]), atan2(e[1], e[5])};
    }
    case 2: {
      double x = asin(clamp1(e[6]));
      if (near_pole(e[6])) return {x, 0, atan2(e[1], e[0])};
      return {x, atan2(-e[2], e[10]), atan2(-e[4], e[5])};
    }
    case 3: {
      double y = asin(-clamp1(e[2]));
      if (near_pole(e[2])) return {0, y, atan2(-e[4], e[5])};
      return {atan2(e[6], e[10]), y, atan2(e[1], e[0])};
    }
    case 4: {
      double z = asin(clamp1(e[1]));
      if (near_pole(e[1])) return {0, atan2(e[8], e[10]), z};
      return {atan2(-e[9], e[5]), atan2(-e[2], e[0]), z};
    }
    case 5: {
      double z = asin(-clamp1(e[4]));
      if (near_pole(e[4])) return {atan2(-e[9], e[10]), 0, z};
      return {atan2(e[6], e[5]), atan2(e[8], e[0]), z};
    }
    default:
      return unchanged;
  }
}

}  // namespace calvane
