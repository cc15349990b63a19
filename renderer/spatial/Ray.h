#pragma once
// calvane::Ray: the line through the world under one screen point of a camera, from the world
// point at NDC depth 0 (`origin`) to the one on the far plane (`end`); `dir` = end - origin,
// not normalised.
#include <memory>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane {

class Ray : public rt::Object {
 public:
  VectorPtr origin;
  VectorPtr end;
  VectorPtr dir;
  CameraPtr camera;
  RectanglePtr viewport;

  // A null viewport means the whole engine screen (0 x 0 before the screen exists); a null
  // camera raises calvane::Error "Camera required for a ray!".
  Ray(const Vector& screen_point, CameraPtr camera, RectanglePtr viewport = nullptr);
  static RayPtr create(const Vector& p, CameraPtr camera, RectanglePtr viewport = nullptr) {
    return std::make_shared<Ray>(p, std::move(camera), std::move(viewport));
  }
  Ray(const Ray&) = delete;
  Ray& operator=(const Ray&) = delete;

  void refresh(const Vector& screen_point);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
