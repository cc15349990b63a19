#pragma once
// Forward declarations of the shared value and spatial types and their pointer names. These
// objects are shared by reference: hold them by these pointers.
#include <memory>

namespace calvane {

class Vector;
class Quaternion;
class Matrix;
class MatrixTransform;
class Rectangle;
class Color;
class Spatial;
class Transform;
class Camera;
class Ray;
using VectorPtr = std::shared_ptr<Vector>;
using QuaternionPtr = std::shared_ptr<Quaternion>;
using MatrixPtr = std::shared_ptr<Matrix>;
using RectanglePtr = std::shared_ptr<Rectangle>;
using ColorPtr = std::shared_ptr<Color>;
using SpatialPtr = std::shared_ptr<Spatial>;
using TransformPtr = std::shared_ptr<Transform>;
using CameraPtr = std::shared_ptr<Camera>;
using RayPtr = std::shared_ptr<Ray>;

}  // namespace calvane
