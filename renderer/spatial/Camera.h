#pragma once
// calvane::Camera: the viewing state the renderer draws through. It places itself with a
// Transform it owns and, once per frame (process), turns projection kind, viewport, centre,
// zoom and look-at target into a projection matrix and view matrices, then switches face
// culling and the depth test through the renderer's state cache (SpatialHooks).
//
// Orthographic relation kept by set_center / set_pos / set_viewport:
//   center = pos + (viewport.w / 2, viewport.h / 2), the transform's position is `center`, its
//   origin is half the viewport and its scale is 1 / zoom.
// The option record is kept by reference and written back, so the caller's record mirrors the
// camera.
#include <memory>
#include <string>

#include "platform/api/buffers/Float32Array.h"
#include "renderer/math/Forward.h"
#include "renderer/math/Listener.h"
#include "renderer/spatial/EnumValue.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {

class Camera : public rt::Object {
 public:
  static constexpr int CULL_FACE = 2884;
  static constexpr int DEPTH_TEST = 2929;

  std::string name = "camera";
  RectanglePtr viewport;
  VectorPtr center;
  double zoom = 1;
  double near = 1000;
  double far = -1000;
  double fov = 60;
  FOVType fov_type = FOVType::horizontal;
  double aspect = 1.5;
  VectorPtr target;
  VectorPtr pos;
  TransformPtr transform;
  double minimum_zoom = 0.01;
  MatrixPtr projection_matrix;
  MatrixPtr view_matrix;
  MatrixPtr view_matrix_inverse;
  MatrixPtr look_at_matrix;
  rt::RecordPtr options;
  ProjectionType projection = ProjectionType::ortho;
  VectorPtr up;
  zerv::api::buffers::Float32Array projection_float32array;
  zerv::api::buffers::Float32Array view_inverse_float32array;
  double fov_y = 0;
  bool transform_dirty = true;
  bool projection_dirty = true;
  bool look_at_dirty = true;
  bool _setup = true;
  bool _refresh_pos = false;

  // `options` may be null: the defaults are used (and kept) then.
  explicit Camera(rt::RecordPtr options = nullptr);
  ~Camera() override;
  static CameraPtr create(rt::RecordPtr options = nullptr) {
    return std::make_shared<Camera>(std::move(options));
  }
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // ---- options and projection kinds ----
  void set_ortho(const rt::RecordPtr& options);
  void set_perspective(const rt::RecordPtr& options);
  void apply_default_camera_options();
  static rt::RecordPtr default_camera_options();
  void _merge_options(const rt::RecordPtr& options);

  // ---- setters ----
  VectorPtr set_target(VectorPtr v);
  double set_fov(double x);
  FOVType set_fov_type(FOVType t);
  double set_aspect(double x);
  double set_near(double x);
  double set_far(double x);
  double set_zoom(double z);
  const VectorPtr& set_center(VectorPtr c);
  const VectorPtr& get_center() const { return center; }
  const VectorPtr& get_pos() const { return pos; }
  const QuaternionPtr& get_rotation() const;
  const VectorPtr& get_scale() const;
  const RectanglePtr& get_viewport() const { return viewport; }
  // Raises calvane::Error for a null rectangle: a camera always has a viewport.
  const RectanglePtr& set_viewport(RectanglePtr r);
  const QuaternionPtr& set_rotation(QuaternionPtr q);
  const VectorPtr& set_scale(VectorPtr v);
  const VectorPtr& set_pos(VectorPtr p);
  void _pos_changed(double);
  void _center_changed(double);
  void on_transform_cleaned(Transform& t);

  // ---- per frame ----
  void process();
  void update_look_at();
  void update_view_matrix();
  void update_projection_matrix();
  void apply_state(int type, bool enable);

  // ---- conversions: new vectors, arguments untouched ----
  VectorPtr project(const Vector& v);
  VectorPtr unproject(const Vector& v);
  VectorPtr ortho_screen_to_world(const Vector& v);
  VectorPtr ortho_world_to_screen(const Vector& v);
  VectorPtr persepective_world_to_screen(const Vector& v, RectanglePtr r = nullptr);
  VectorPtr world_point_to_screen(const Vector& v, RectanglePtr r = nullptr);
  VectorPtr screen_point_to_world(const Vector& v);
  RayPtr screen_point_to_ray(const Vector& v);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  MatrixPtr combined();
  // Stores a number of the projection, writes it back into the options and marks the
  // projection for rebuilding.
  double set_projection_number(const char* key, double Camera::*field, double x);
  LifeToken _life;
};

}  // namespace calvane
