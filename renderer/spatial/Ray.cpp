/*
 * Turns a screen point into two world points by normalising it against the viewport and
 * unprojecting it through the camera at two depths. refresh redoes this for a new point and keeps
 * the camera and viewport.
 */
#include "renderer/spatial/Ray.h"

#include "renderer/math/ByName.h"
#include "renderer/math/Error.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/SpatialHooks.h"

namespace calvane {

Ray::Ray(const Vector& p, CameraPtr cam, RectanglePtr area) {
  if (!area) {
    const ScreenSize screen = SpatialHooks::screen();
    area = Rectangle::create(0, 0, screen.w, screen.h);
  }
  if (!cam) throw Error("Camera required for a ray!");
  camera = std::move(cam);
  viewport = std::move(area);
  refresh(p);
}

void Ray::refresh(const Vector& p) {
  // Only the viewport's width and height enter, and y is flipped because screen y grows downward:
  // in 800 x 600, the point (200, 150) gives nx = -0.5 and ny = 0.5.
  const double nx = (p.x / viewport->w - 0.5) * 2;
  const double ny = ((viewport->h - p.y) / viewport->h - 0.5) * 2;
  origin = camera->unproject(Vector(nx, ny, 0, 1));
  end = camera->unproject(Vector(nx, ny, 1, 1));
  // The difference is left unnormalised, so its length is the distance from origin to end.
  dir = Vector::create(end->x - origin->x, end->y - origin->y, end->z - origin->z);
}

const rt::TypeInfo& Ray::info() {
  using namespace byname;
  static const rt::TypeInfo table =
      rt::TypeBuilder<Ray>("calvane.Ray")
          .factory([](const rt::Args& a) {
            const Vector& p = need<Vector>(a, 0, "Ray: a screen point is required");
            // The second and third arguments go through the constructor's rules for a null camera
            // and a null viewport.
            return Ray::create(p, object<Camera>(rt::arg(a, 1)), object<Rectangle>(rt::arg(a, 2)));
          })
          .field("origin", &Ray::origin)
          .field("end", &Ray::end)
          .field("dir", &Ray::dir)
          .field("camera", &Ray::camera)
          .field("viewport", &Ray::viewport)
          .method("refresh",
                  [](Ray& r, const rt::Args& a) {
                    r.refresh(need<Vector>(a, 0, "Ray.refresh: a screen point is required"));
                  })
          .listed({"origin", "end", "dir", "camera", "viewport"})
          .build();
  return table;
}
const rt::TypeInfo& Ray::type_info() const {
  return info();
}

}  // namespace calvane
