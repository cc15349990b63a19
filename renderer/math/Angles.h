#pragma once
// Angle factors and Euler-angle extraction shared by vectors, quaternions, matrices and cameras.
// The degree/radian factors are the system's own (they differ from pi/180 and 180/pi in the last
// digits); the conversions of these types use them. Two results are defined with pi itself and
// keep it: the camera's horizontal-to-vertical field of view and `Vector::rotationTo`.
namespace calvane {

inline constexpr double deg_to_rad = 0.017453292519943278;
inline constexpr double rad_to_deg = 57.29577951308238;
inline constexpr double pi = 3.141592653589793;

struct EulerAngles {
  double x;
  double y;
  double z;
};

// Euler angles (radians) of the quaternion (qx, qy, qz, qw), not normalised first. An order
// outside 0..5 returns `unchanged`.
EulerAngles euler_from_quaternion(double qx, double qy, double qz, double qw, int order,
                                  EulerAngles unchanged);
// Euler angles of the rotation in the upper-left 3x3 block of column-major elements e[0..10].
EulerAngles euler_from_matrix(const double* e, int order, EulerAngles unchanged);

}  // namespace calvane
