/*
 * A camera for orthographic or perspective rendering, built around a Transform and an options
 * record. Setters store their value, mirror it into options and raise dirty flags. Once a frame,
 * process rebuilds the look-at rotation, the projection matrix and the inverse view matrix only
 * where flagged, then passes the cull and depth settings to SpatialHooks. In ortho, pos is the
 * viewport's top-left and center its middle: each setter rewrites the other and the transform's
 * position, and listeners on both vectors reapply them after direct edits. The conversions go
 * through projection times inverse view, and build_info exposes every field and operation by name.
 */
#include "renderer/spatial/Camera.h"

#include <cmath>

#include "renderer/math/Angles.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Error.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Ray.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/SpatialHooks.h"
#include "renderer/spatial/Transform.h"

namespace calvane {

Camera::Camera(rt::RecordPtr o) {
  // The transform exists first because the setters below write its position, origin and scale.
  transform = Transform::create();
  // Given options are used and written to directly; with none, the defaults are used.
  options = o ? std::move(o) : default_camera_options();
  if (rt::Value n = options->get("camera_name"); !n.is_null())
    name = n.is_string() ? n.as_string() : rt::Convert<std::string>::from(n);
  // An absent or unrecognised projection falls back to ortho.
  projection = projection_type_of(options->get("projection")).value_or(ProjectionType::ortho);
  const ScreenSize screen = SpatialHooks::screen();
  // The centre comes before pos because set_pos reads center in ortho.
  set_center(Vector::create(screen.w * 0.5, screen.h * 0.5));
  set_pos(Vector::create(0, 0, 0, 0));
  // The viewport defaults to the screen size. In ortho it also puts the transform's origin at its
  // middle and re-runs set_pos: an 800×600 screen with pos (0,0) gives center (400,300).
  if (auto r = options->get("viewport").object_as<Rectangle>())
    set_viewport(r);
  else
    set_viewport(Rectangle::create(0, 0, screen.w, screen.h));
  up = Vector::create(0, 1, 0);
  projection_matrix = Matrix::create();
  view_matrix = Matrix::create();
  view_matrix_inverse = Matrix::create();
  look_at_matrix = Matrix::create();
  // Each time the transform reports, transform_dirty makes the next update_view_matrix recompute
  // the inverse.
  transform->listen(guarded<&Camera::on_transform_cleaned, Transform&>(this, _life));
  apply_default_camera_options();
  // A custom projection runs neither setup, so its numbers are not read from options.
  if (projection == ProjectionType::ortho) set_ortho(options);
  if (projection == ProjectionType::perspective) set_perspective(options);
  // From here on, set_center also moves pos in ortho.
  _setup = false;
}

Camera::~Camera() = default;

// ---- options and projection kinds ----

rt::RecordPtr Camera::default_camera_options() {
  return rt::Record::make({{"projection", enum_value(ProjectionType::ortho)},
                           {"depth_test", false},
                           {"cull_backfaces", false},
                           {"near", 1000},
                           {"far", -1000}});
}

void Camera::apply_default_camera_options() {
  // Custom keeps whatever cull_backfaces and depth_test it has; perspective turns both on and
  // ortho turns both off.
  if (projection == ProjectionType::custom) return;
  const bool on = projection == ProjectionType::perspective;
  options->set("cull_backfaces", on);
  options->set("depth_test", on);
}

void Camera::_merge_options(const rt::RecordPtr& given) {
  // No record merges as an empty one: the numbers keep their values, fov_type returns to
  // horizontal, and cull and depth get the projection's defaults.
  const rt::RecordPtr n = given ? given : rt::Record::make();
  using Setter = double (Camera::*)(double);
  // Copies the given value into options and passes its numeric form to the setter, which writes
  // options again.
  auto merge_number = [&](const char* key, Setter setter) {
    if (!n->has(key)) return;
    options->set(key, n->get(key));
    (this->*setter)(options->get(key).to_number());
  };
  merge_number("aspect", &Camera::set_aspect);
  merge_number("far", &Camera::set_far);
  merge_number("fov", &Camera::set_fov);
  // Whatever the order of fov, set_fov_type re-runs set_fov, so fov_y ends up computed from the
  // final fov, type and aspect. A missing or unknown fov_type resets to horizontal, even over an
  // earlier vertical one.
  if (n->has("fov_type")) {
    rt::Value t = n->get("fov_type");
    options->set("fov_type", t);
    set_fov_type(fov_type_of(t).value_or(FOVType::horizontal));
  } else {
    options->set("fov_type", enum_value(FOVType::horizontal));
    set_fov_type(FOVType::horizontal);
  }
  merge_number("near", &Camera::set_near);
  if (n->has("viewport")) {
    rt::Value r = n->get("viewport");
    options->set("viewport", r);
    // A value that is not a Rectangle is kept in options but not applied.
    if (auto rect = r.object_as<Rectangle>()) set_viewport(rect);
  }
  // The projection defaults come first; cull_backfaces and depth_test given explicitly then
  // override them.
  apply_default_camera_options();
  for (const char* key : {"cull_backfaces", "depth_test"})
    if (n->has(key)) options->set(key, n->get(key));
}

void Camera::set_ortho(const rt::RecordPtr& o) {
  projection = ProjectionType::ortho;
  _merge_options(o);
}

void Camera::set_perspective(const rt::RecordPtr& o) {
  projection = ProjectionType::perspective;
  _merge_options(o);
  // Perspective places the transform's origin at zero; ortho had put it at the viewport's middle.
  if (const VectorPtr& origin = transform->get_origin()) origin->set_xyz(0, 0, 0);
}

// ---- setters ----

VectorPtr Camera::set_target(VectorPtr v) {
  // Clearing the target leaves the flag as it is; process skips look-at without a target anyway.
  if (v) look_at_dirty = true;
  target = std::move(v);
  return target;
}

double Camera::set_fov(double x) {
  projection_dirty = true;
  options->set("fov", x);
  // A horizontal fov is turned into a vertical one: fov_y = 2·atan(tan(x/2)/aspect). For x = 90
  // and aspect 2, tan 45° = 1, which becomes 0.5 after dividing by the aspect; atan gives 26.57°,
  // so fov_y ≈ 53.13°.
  if (fov_type == FOVType::horizontal)
    fov_y = 2 * std::atan(std::tan(x * pi / 180 * 0.5) * (1 / aspect)) * 180 / pi;
  else
    fov_y = x;
  fov = x;
  return x;
}

FOVType Camera::set_fov_type(FOVType t) {
  options->set("fov_type", enum_value(t));
  fov_type = t;
  // Re-running set_fov recomputes fov_y under the new type.
  set_fov(fov);
  return fov_type;
}

// This is the shared body of set_aspect, set_near and set_far; the options key and the member are
// passed in.
double Camera::set_projection_number(const char* key, double Camera::*field, double x) {
  projection_dirty = true;
  options->set(key, x);
  this->*field = x;
  return x;
}

double Camera::set_aspect(double x) {
  return set_projection_number("aspect", &Camera::aspect, x);
}
double Camera::set_near(double x) {
  return set_projection_number("near", &Camera::near, x);
}
double Camera::set_far(double x) {
  return set_projection_number("far", &Camera::far, x);
}

double Camera::set_zoom(double z) {
  // The zoom is clamped to minimum_zoom.
  if (z < minimum_zoom) z = minimum_zoom;
  if (projection == ProjectionType::ortho) {
    // Ortho zoom scales the transform by its inverse, so zoom 2 gives scale 0.5 on all three axes.
    // In perspective the value is only stored.
    const double s = 1 / z;
    VectorPtr scale = transform->get_scale();
    scale->set_x(s);
    scale->set_y(s);
    scale->set_z(s);
  }
  zoom = z;
  return z;
}

const VectorPtr& Camera::set_center(VectorPtr c) {
  if (!c) throw Error("Camera.set_center: a centre vector is required");
  center = std::move(c);
  // Ortho moves pos so the centre stays the viewport's middle: a viewport of 800×600 and a centre
  // of (500,400) give pos (100,100). This is skipped while set_pos is rewriting the centre and
  // during setup, and pos's listeners are switched off for the write.
  if (projection == ProjectionType::ortho && !_refresh_pos && !_setup) {
    VectorPtr p = pos;
    p->ignore_listeners = true;
    p->set_x(center->x - viewport->w * 0.5);
    p->set_y(center->y - viewport->h * 0.5);
    p->ignore_listeners = false;
    // The transform's position follows the centre in ortho.
    transform->get_pos()->copy_from(*center);
  }
  // Later edits made on the centre vector itself come back through _center_changed, which
  // reapplies it.
  Vector::Listen(*center, guarded<&Camera::_center_changed, double>(this, _life));
  return center;
}

const VectorPtr& Camera::set_pos(VectorPtr p) {
  if (!p) throw Error("Camera.set_pos: a position vector is required");
  pos = std::move(p);
  if (projection == ProjectionType::ortho) {
    // After a perspective spell the transform may share this very vector; writing it below
    // would re-enter set_pos without end, so the transform gets a position of its own.
    if (transform->get_pos() == pos) transform->set_pos(pos->clone());
    // Without a viewport the centre stays where it is.
    double cx = center->x, cy = center->y;
    if (viewport) {
      cx = viewport->w * 0.5 + pos->x;
      cy = viewport->h * 0.5 + pos->y;
    }
    // While this is set, a set_center reached during the centre write leaves pos alone.
    _refresh_pos = true;
    VectorPtr c = center;
    c->ignore_listeners = true;
    c->set_x(cx);
    c->set_y(cy);
    c->ignore_listeners = false;
    _refresh_pos = false;
    // The transform sits at the centre, not at pos.
    VectorPtr tpos = transform->get_pos();
    tpos->set_x(cx);
    tpos->set_y(cy);
  } else if (projection == ProjectionType::perspective) {
    // Perspective hands the pos vector itself to the transform.
    transform->set_pos(pos);
  }
  Vector::Listen(*pos, guarded<&Camera::_pos_changed, double>(this, _life));
  return pos;
}

const RectanglePtr& Camera::set_viewport(RectanglePtr r) {
  if (!r) throw Error("Camera.set_viewport: a viewport rectangle is required");
  // Marked dirty because the ortho projection is built from the viewport's width and height.
  projection_dirty = true;
  viewport = std::move(r);
  if (projection == ProjectionType::ortho) {
    transform->set_origin(Vector::create(viewport->w * 0.5, viewport->h * 0.5));
    // Re-running set_pos re-derives the centre and the transform position for the new size.
    set_pos(get_pos());
  }
  return viewport;
}

const QuaternionPtr& Camera::get_rotation() const {
  return transform->get_rotation();
}
const VectorPtr& Camera::get_scale() const {
  return transform->get_scale();
}

const QuaternionPtr& Camera::set_rotation(QuaternionPtr q) {
  transform->set_rotation(std::move(q));
  return transform->get_rotation();
}

const VectorPtr& Camera::set_scale(VectorPtr v) {
  transform->set_scale(std::move(v));
  return transform->get_scale();
}

void Camera::_pos_changed(double) {
  // The same vector is reapplied so its new coordinates propagate to the centre and the transform.
  set_pos(get_pos());
}
void Camera::_center_changed(double) {
  set_center(get_center());
}
void Camera::on_transform_cleaned(Transform&) {
  transform_dirty = true;
}

// ---- per frame ----

void Camera::update_projection_matrix() {
  // Runs only when a setter has flagged it. A custom projection leaves the matrix as it is, though
  // the float array is still refreshed and the flag cleared.
  if (!projection_dirty) return;
  if (projection == ProjectionType::ortho)
    projection_matrix->makeOrthographic(0, viewport->w, 0, viewport->h, near, far);
  else if (projection == ProjectionType::perspective)
    projection_matrix->makePerspective(fov_y, aspect, near, far);
  projection_float32array = projection_matrix->float32array();
  projection_dirty = false;
}

void Camera::update_view_matrix() {
  // The inverse and its float array are recomputed only after the transform has reported a change.
  view_matrix = transform->get_world()->matrix;
  if (transform_dirty) {
    view_matrix_inverse = view_matrix->inverse();
    view_inverse_float32array = view_matrix_inverse->float32array();
    transform_dirty = false;
  }
}

void Camera::update_look_at() {
  if (!look_at_dirty || !target) return;
  // The look-at rotation is written into the transform's rotation.
  look_at_matrix->lookAt(*target, *get_pos(), *up);
  get_rotation()->setFromRotationMatrix(*look_at_matrix);
}

void Camera::process() {
  // Look-at runs first so the rotation it sets is in place before the view matrix is read.
  if (target) update_look_at();
  update_projection_matrix();
  update_view_matrix();
  // Options are read every frame, so edits to cull_backfaces or depth_test take effect at the next
  // process.
  apply_state(CULL_FACE, options->get("cull_backfaces").to_flag());
  apply_state(DEPTH_TEST, options->get("depth_test").to_flag());
}

void Camera::apply_state(int type, bool enable) {
  // headless: there is no renderer state to switch
  if (SpatialHooks::render_state) SpatialHooks::render_state(type, enable);
}

// ---- conversions ----

MatrixPtr Camera::combined() {
  update_view_matrix();
  auto m = Matrix::create();
  // Projection times inverse view. The projection matrix is used as last built by
  // update_projection_matrix; only the view side is refreshed here.
  m->multiplyMatrices(*projection_matrix, *view_matrix_inverse);
  return m;
}

VectorPtr Camera::project(const Vector& v) {
  MatrixPtr m = combined();
  auto out = v.clone();
  out->applyProjection(*m);
  return out;
}

VectorPtr Camera::unproject(const Vector& v) {
  MatrixPtr m = combined();
  // Inverted in place, so the point goes from projected space back to world space.
  m->getInverse(*m);
  auto out = v.clone();
  out->applyProjection(*m);
  return out;
}

VectorPtr Camera::ortho_screen_to_world(const Vector& v) {
  update_view_matrix();
  auto out = v.clone();
  // Screen to world applies the camera's world matrix; world to screen, below, applies its
  // inverse.
  out->transform(*view_matrix);
  return out;
}

VectorPtr Camera::ortho_world_to_screen(const Vector& v) {
  update_view_matrix();
  auto out = v.clone();
  out->transform(*view_matrix_inverse);
  return out;
}

VectorPtr Camera::persepective_world_to_screen(const Vector& v, RectanglePtr r) {
  if (!r) r = get_viewport();
  VectorPtr p = project(v);
  // Maps projected x and y, running from −1 to 1, to pixels with y flipped: width 800, height 600
  // and p = (0.5, 0.5) give (600, 150).
  return Vector::create(r->w / 2 + p->x * r->w / 2, r->h / 2 - p->y * r->h / 2);
}

VectorPtr Camera::world_point_to_screen(const Vector& v, RectanglePtr r) {
  // Ortho ignores the rectangle.
  if (projection == ProjectionType::perspective) return persepective_world_to_screen(v, r);
  return ortho_world_to_screen(v);
}

VectorPtr Camera::screen_point_to_world(const Vector& v) {
  // Perspective takes the end point of the ray cast through the screen point.
  if (projection == ProjectionType::perspective) return screen_point_to_ray(v)->end;
  return ortho_screen_to_world(v);
}

RayPtr Camera::screen_point_to_ray(const Vector& v) {
  return std::make_shared<Ray>(v, std::static_pointer_cast<Camera>(weak_from_this().lock()),
                               nullptr);
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using Builder = rt::TypeBuilder<Camera>;

const Vector& point(const Args& a, const char* op) {
  // A missing vector throws an error that names the operation.
  return need<Vector>(a, 0, std::string("Camera.") + op + ": a vector is required");
}

void add_fields(Builder& b) {
  using Number = double (Camera::*)(double);
  // Each number is listed twice: as a field that reaches the member directly, and as a property
  // that goes through its setter. Only the property dirties the projection and updates options.
  for (auto [name, field, setter] :
       {std::tuple<const char*, double Camera::*, Number>{"zoom", &Camera::zoom, &Camera::set_zoom},
        {"near", &Camera::near, &Camera::set_near},
        {"far", &Camera::far, &Camera::set_far},
        {"fov", &Camera::fov, &Camera::set_fov},
        {"aspect", &Camera::aspect, &Camera::set_aspect}}) {
    b.field(name, field);
    b.property(name, Get<Camera>([field](Camera& c) { return Value(c.*field); }),
               Put<Camera>([setter](Camera& c, const Value& v) { (c.*setter)(v.to_number()); }));
  }
  b.field("name", &Camera::name)
      .field("viewport", &Camera::viewport)
      .property(
          "viewport", Get<Camera>([](Camera& c) { return Value(c.get_viewport()); }),
          Put<Camera>([](Camera& c, const Value& v) { c.set_viewport(object<Rectangle>(v)); }))
      .field("center", &Camera::center)
      .property("center", Get<Camera>([](Camera& c) { return Value(c.get_center()); }),
                Put<Camera>([](Camera& c, const Value& v) { c.set_center(object<Vector>(v)); }))
      .field("pos", &Camera::pos)
      .property("pos", Get<Camera>([](Camera& c) { return Value(c.get_pos()); }),
                Put<Camera>([](Camera& c, const Value& v) { c.set_pos(object<Vector>(v)); }))
      .field("target", &Camera::target)
      .property("target", Get<Camera>([](Camera& c) { return Value(c.target); }),
                Put<Camera>([](Camera& c, const Value& v) { c.set_target(object<Vector>(v)); }))
      .field("fov_type", Get<Camera>([](Camera& c) { return enum_value(c.fov_type); }),
             Put<Camera>([](Camera& c, const Value& v) {
               // The field stores fov_type as it is, with no fov_y recompute; the property below
               // goes through set_fov_type. An unknown value becomes horizontal.
               c.fov_type = fov_type_of(v).value_or(FOVType::horizontal);
             }))
      .property("fov_type", Get<Camera>([](Camera& c) { return enum_value(c.fov_type); }),
                Put<Camera>([](Camera& c, const Value& v) {
                  c.set_fov_type(fov_type_of(v).value_or(FOVType::horizontal));
                }))
      .field("projection", Get<Camera>([](Camera& c) { return enum_value(c.projection); }),
             Put<Camera>([](Camera& c, const Value& v) {
               // Stores the kind only: unlike set_ortho or set_perspective, it merges no options
               // and changes no matrix. Unknown values become ortho.
               c.projection = projection_type_of(v).value_or(ProjectionType::ortho);
             }))
      .field("transform", &Camera::transform)
      .field("minimum_zoom", &Camera::minimum_zoom)
      .field("projection_matrix", &Camera::projection_matrix)
      .field("view_matrix", &Camera::view_matrix)
      .field("view_matrix_inverse", &Camera::view_matrix_inverse)
      .field("look_at_matrix", &Camera::look_at_matrix)
      .field("options", &Camera::options)
      .field("up", &Camera::up)
      .field("projection_float32array",
             Get<Camera>([](Camera& c) { return float_value(c.projection_float32array); }),
             Put<Camera>(
                 [](Camera& c, const Value& v) { c.projection_float32array = float_handle(v); }))
      .field("view_inverse_float32array",
             Get<Camera>([](Camera& c) { return float_value(c.view_inverse_float32array); }),
             Put<Camera>(
                 [](Camera& c, const Value& v) { c.view_inverse_float32array = float_handle(v); }))
      .field("fov_y", &Camera::fov_y)
      .field("transform_dirty", &Camera::transform_dirty)
      .field("projection_dirty", &Camera::projection_dirty)
      .field("look_at_dirty", &Camera::look_at_dirty)
      .field("_setup", &Camera::_setup)
      .field("_refresh_pos", &Camera::_refresh_pos);
  // Scale and rotation have no member of their own, so both their field and property forms reach
  // the transform.
  Get<Camera> scale = [](Camera& c) { return Value(c.get_scale()); };
  Put<Camera> set_scale = [](Camera& c, const Value& v) { c.set_scale(object<Vector>(v)); };
  Get<Camera> rotation = [](Camera& c) { return Value(c.get_rotation()); };
  Put<Camera> set_rotation = [](Camera& c, const Value& v) {
    c.set_rotation(object<Quaternion>(v));
  };
  b.field("scale", scale, set_scale).property("scale", scale, set_scale);
  b.field("rotation", rotation, set_rotation).property("rotation", rotation, set_rotation);
}

void add_operations(Builder& b) {
  using Plain = void (Camera::*)();
  for (auto [name, op] :
       {std::pair<const char*, Plain>{"process", &Camera::process},
        {"update_look_at", &Camera::update_look_at},
        {"update_view_matrix", &Camera::update_view_matrix},
        {"update_projection_matrix", &Camera::update_projection_matrix},
        {"apply_default_camera_options", &Camera::apply_default_camera_options}}) {
    // Operations without a result return an empty value.
    b.method(name, [op](Camera& c, const Args&) {
      (c.*op)();
      return Value();
    });
  }
  using Convert = VectorPtr (Camera::*)(const Vector&);
  for (auto [name, op] : {std::pair<const char*, Convert>{"project", &Camera::project},
                          {"unproject", &Camera::unproject},
                          {"ortho_screen_to_world", &Camera::ortho_screen_to_world},
                          {"ortho_world_to_screen", &Camera::ortho_world_to_screen},
                          {"screen_point_to_world", &Camera::screen_point_to_world}}) {
    // The name is captured so that a missing vector's error names the operation.
    b.method(name, [name, op](Camera& c, const Args& a) { return Value((c.*op)(point(a, name))); });
  }
  using ToScreen = VectorPtr (Camera::*)(const Vector&, RectanglePtr);
  for (auto [name, op] : {std::pair<const char*, ToScreen>{"persepective_world_to_screen",
                                                           &Camera::persepective_world_to_screen},
                          {"world_point_to_screen", &Camera::world_point_to_screen}}) {
    b.method(name, [name, op](Camera& c, const Args& a) {
      // The optional second argument is the rectangle; without one, perspective uses the viewport.
      return Value((c.*op)(point(a, name), object<Rectangle>(rt::arg(a, 1))));
    });
  }
  using Number = double (Camera::*)(double);
  for (auto [name, op] : {std::pair<const char*, Number>{"set_fov", &Camera::set_fov},
                          {"set_aspect", &Camera::set_aspect},
                          {"set_near", &Camera::set_near},
                          {"set_far", &Camera::set_far},
                          {"set_zoom", &Camera::set_zoom}}) {
    b.method(name, [op](Camera& c, const Args& a) { return Value((c.*op)(num(a, 0))); });
  }
  using Options = void (Camera::*)(const rt::RecordPtr&);
  for (auto [name, op] : {std::pair<const char*, Options>{"set_ortho", &Camera::set_ortho},
                          {"set_perspective", &Camera::set_perspective},
                          {"_merge_options", &Camera::_merge_options}}) {
    b.method(name, [op](Camera& c, const Args& a) {
      (c.*op)(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
      return Value();
    });
  }
  b.method("screen_point_to_ray",
           [](Camera& c, const Args& a) {
             return Value(c.screen_point_to_ray(point(a, "screen_point_to_ray")));
           })
      .method("on_transform_cleaned",
              [](Camera& c, const Args& a) {
                // An argument that is not a Transform is ignored.
                if (auto t = object<Transform>(rt::arg(a, 0))) c.on_transform_cleaned(*t);
                return Value();
              })
      .method("apply_state",
              [](Camera& c, const Args& a) {
                c.apply_state(integer(a, 0), rt::arg(a, 1).to_flag());
                return Value();
              })
      .method("default_camera_options",
              [](Camera&, const Args&) { return Value(Camera::default_camera_options()); })
      .method("set_target",
              [](Camera& c, const Args& a) {
                return Value(c.set_target(object<Vector>(rt::arg(a, 0))));
              })
      .method("set_fov_type",
              [](Camera& c, const Args& a) {
                return enum_value(
                    c.set_fov_type(fov_type_of(rt::arg(a, 0)).value_or(FOVType::horizontal)));
              })
      .method("set_center",
              [](Camera& c, const Args& a) {
                return Value(c.set_center(object<Vector>(rt::arg(a, 0))));
              })
      .method("get_center", [](Camera& c, const Args&) { return Value(c.get_center()); })
      .method("get_pos", [](Camera& c, const Args&) { return Value(c.get_pos()); })
      .method("get_rotation", [](Camera& c, const Args&) { return Value(c.get_rotation()); })
      .method("get_scale", [](Camera& c, const Args&) { return Value(c.get_scale()); })
      .method("get_viewport", [](Camera& c, const Args&) { return Value(c.get_viewport()); })
      .method("set_viewport",
              [](Camera& c, const Args& a) {
                return Value(c.set_viewport(object<Rectangle>(rt::arg(a, 0))));
              })
      .method("set_rotation",
              [](Camera& c, const Args& a) {
                return Value(c.set_rotation(object<Quaternion>(rt::arg(a, 0))));
              })
      .method("set_scale",
              [](Camera& c, const Args& a) {
                return Value(c.set_scale(object<Vector>(rt::arg(a, 0))));
              })
      .method(
          "set_pos",
          [](Camera& c, const Args& a) { return Value(c.set_pos(object<Vector>(rt::arg(a, 0)))); })
      .method("_pos_changed",
              [](Camera& c, const Args& a) {
                c._pos_changed(num(a, 0));
                return Value();
              })
      .method("_center_changed", [](Camera& c, const Args& a) {
        c._center_changed(num(a, 0));
        return Value();
      });
}

rt::TypeInfo build_info() {
  Builder b("calvane.Camera");
  // The first argument becomes the options record.
  b.factory([](const Args& a) {
    return Camera::create(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
  });
  add_fields(b);
  add_operations(b);
  b.listed({"name",
            "viewport",
            "center",
            "zoom",
            "near",
            "far",
            "fov",
            "fov_type",
            "aspect",
            "target",
            "pos",
            "scale",
            "rotation",
            "transform",
            "minimum_zoom",
            "projection_matrix",
            "view_matrix",
            "view_matrix_inverse",
            "look_at_matrix",
            "options",
            "projection",
            "up",
            "projection_float32array",
            "view_inverse_float32array",
            "fov_y",
            "transform_dirty",
            "projection_dirty",
            "look_at_dirty",
            "_setup",
            "_refresh_pos"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Camera::info() {
  // Built once, on the first call, and shared by all cameras.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Camera::type_info() const {
  return info();
}

}  // namespace calvane
