/*
 * Ties an engine entity to one renderer camera. Position writes are clamped and queued by
 * set_pos_from_transform, then handed to the view by update, where a running shake adds its
 * decaying offset; rotation, scale, zoom and viewport go to the view at once. set_size works out
 * per-axis factors from the viewport and world size according to the size mode and folds them into
 * the view's scale; set_zoom, set_size_mode and the window-sized handler apply them again. The
 * window listener is connected on the first sized call and removed by disconnect_window or the
 * destructor. type_table publishes fields, properties and methods by name.
 */
#include "engine/visuals/Camera.h"

#include "engine/core/Ev.h"
#include "engine/core/HeldHandler.h"
#include "engine/core/Vesk.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/easing/Easing.h"
#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Utils.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {

// Uses the engine's geometry utilities when they exist, and otherwise a temporary GeometryUtils,
// so a shake works before the utilities are set up.
calvane::VectorPtr random_point_in_unit_circle() {
  if (Vesk::utils && Vesk::utils->geometry)
    return Vesk::utils->geometry->random_point_in_unit_circle();
  return utils::GeometryUtils().random_point_in_unit_circle();
}

// on and off each build the handler from this same member and camera pointer.
EmitHandler window_sized_handler(Camera* camera) {
  return held<&Camera::_onwindowsized, const rt::Value&>(camera);
}

}  // namespace

Camera::~Camera() {
  // The core may outlive a camera that was never destroyed: leave no dead entry behind.
  if (_connected) Vesk::off(Ev::windowsized, window_sized_handler(this));
}

// _final_pos is read from the view only after the view exists, so it shares the view's position
// object rather than holding a copy.
void Camera::construct(const rt::RecordPtr& options) {
  minimum_shake = 0.1;
  _connected = false;
  shaking = false;
  _size_factor = calvane::Vector::create();
  _rotation_radian = calvane::Vector::create();
  _rotation_cache = calvane::Quaternion::create();
  set_size_mode(SizeMode::fit);
  // With a null record the name falls back to "untitled camera" and no_scene to false; a record
  // that has no name also gets the fallback name.
  rt::Value given_name = options ? options->get("name") : rt::Value();
  rt::Value name_value = given_name.is_null() ? rt::Value("untitled camera") : given_name;
  auto given_view = options ? options->get("view").object_as<calvane::Camera>() : nullptr;
  // A given view is used as it is; otherwise a renderer camera is made from the same options
  // record.
  view = given_view ? given_view : calvane::Camera::create(options);
  rt::Value no_scene = options ? options->get("no_scene") : rt::Value(false);
  Entity::construct(rt::Record::make({{"name", name_value}, {"no_scene", no_scene}}));
  _final_pos = view->get_pos();
}

void Camera::ondestroy() {
  disconnect_window();
}

// Clearing the flag lets the next set_size with a vector connect again; both ondestroy and
// set_size(null) come here.
void Camera::disconnect_window() {
  _connected = false;
  Vesk::off(Ev::windowsized, window_sized_handler(this));
}

// ---- viewport, centre, zoom ----

calvane::RectanglePtr Camera::get_viewport() const {
  return view->get_viewport();
}

calvane::RectanglePtr Camera::set_viewport(const calvane::RectanglePtr& r) {
  return view->set_viewport(r);
}

calvane::VectorPtr Camera::get_center() const {
  return view->get_center();
}

// The entity position is the top-left corner. For example, a viewport of 800 by 600 with centre
// (400, 300) gives position (0, 0).
calvane::VectorPtr Camera::set_center(const calvane::VectorPtr& c) {
  const auto& viewport = view->get_viewport();
  set_pos(calvane::Vector::create(c->x - viewport->w * 0.5, c->y - viewport->h * 0.5));
  return view->set_center(c);
}

double Camera::get_minimum_zoom() const {
  return view->minimum_zoom;
}

double Camera::set_minimum_zoom(double z) {
  return view->minimum_zoom = z;
}

double Camera::get_zoom() const {
  return view->zoom;
}

// While sized, each axis of the scale the view just set is divided by its size factor, the same
// factor set_size folds into 1 / (zoom * factor).
double Camera::set_zoom(double z) {
  view->set_zoom(z);
  if (size) {
    const auto& scale = view->get_scale();
    scale->set_x((1 / _size_factor->x) * scale->x);
    scale->set_y((1 / _size_factor->y) * scale->y);
  }
  return view->zoom;
}

// ---- size mapping ----

SizeMode Camera::set_size_mode(SizeMode mode) {
  // Running set_size again with the stored size recomputes the factors for the new mode; when
  // unsized, only the mode changes.
  size_mode = mode;
  if (auto current = size) set_size(current);
  return size_mode;
}

// The new size is read from the record under event as x and y, and anything missing gives 0. The
// viewport keeps its x and y, and set_size then recomputes the factors for the new width and
// height.
void Camera::_onwindowsized(const rt::Value& event) {
  if (!size) return;
  rt::Value sizes = event.is_record() ? event.as_record()->get("event") : rt::Value();
  rt::RecordPtr wh = sizes.is_record() ? sizes.as_record() : nullptr;
  const auto& viewport = view->get_viewport();
  set_viewport(calvane::Rectangle::create(viewport->x, viewport->y,
                                          wh ? wh->get("x").to_number() : 0,
                                          wh ? wh->get("y").to_number() : 0));
  // A local pointer keeps the argument separate from the member that set_size overwrites at its
  // end.
  auto current = size;
  set_size(current);
}

calvane::VectorPtr Camera::set_size(const calvane::VectorPtr& value) {
  const auto& viewport = view->get_viewport();
  // Unsizing centres the view on the viewport and resets the factors to 1. Zoom is applied again
  // only after size is cleared, so set_zoom adds no factor; then the window listener is removed.
  if (!value) {
    set_center(calvane::Vector::create(viewport->w * 0.5, viewport->h * 0.5));
    size = nullptr;
    _size_factor->set_y(1);
    _size_factor->set_x(1);
    set_zoom(get_zoom());
    disconnect_window();
    return size;
  }
  // _connected stops a second registration on later sized calls.
  if (!_connected) {
    Vesk::on(Ev::windowsized, window_sized_handler(this));
    _connected = true;
  }
  // Example: a viewport of 800 by 600 and a size of 400 by 400 give rx 2 and ry 1.5. fit uses 1.5
  // on both axes, cover uses 2, and any other mode keeps 2 and 1.5 and stretches.
  const double rx = viewport->w / value->x;
  const double ry = viewport->h / value->y;
  double fx = rx, fy = ry;
  if (size_mode == SizeMode::fit) fx = fy = rt::nan_min(rx, ry);
  if (size_mode == SizeMode::cover) fx = fy = rt::nan_max(rx, ry);
  _size_factor->set_x(fx);
  _size_factor->set_y(fy);
  const double zoom = get_zoom();
  const auto& scale = view->get_scale();
  // With zoom 1 and a factor of 1.5 the scale is about 0.667 on that axis.
  scale->set_x(1 / (zoom * fx));
  scale->set_y(1 / (zoom * fy));
  set_center(calvane::Vector::create(value->x * 0.5, value->y * 0.5));
  // Storing a clone means later changes to the caller's vector do not move the mapping.
  size = value->clone();
  return size;
}

// ---- movement ----

void Camera::focus(const calvane::VectorPtr& pos, double t, const rt::Value& oncomplete) {
  // A null target does nothing. Otherwise the tween runs on the view's centre object toward a
  // record holding the target x and y.
  if (!pos) return;
  auto actuator =
      tween::Actuate::tween(rt::Value(view->get_center()), t,
                            rt::Value(rt::Record::make({{"x", pos->x.get()}, {"y", pos->y.get()}})));
  if (!actuator) return;
  // The weak reference lets the camera be freed mid-tween; later steps then do nothing.
  std::weak_ptr<rt::Object> weak = weak_from_this();
  actuator->onComplete(oncomplete)
      ->ease(tween::easing::Quad::get_easeInOut())
      ->onUpdate(rt::Value(rt::Function([weak](const rt::Args&) {
        // The entity follows the view, so the position it hands back is the one just reached.
        if (auto self = std::static_pointer_cast<Camera>(weak.lock())) {
          const auto& p = self->get_pos();
          p->set_x(self->view->get_pos()->x);
          p->set_y(self->view->get_pos()->y);
        }
        return rt::Value();
      })));
}

calvane::VectorPtr Camera::screen_point_to_world(const calvane::VectorPtr& point) {
  return point ? view->screen_point_to_world(*point) : nullptr;
}

calvane::VectorPtr Camera::world_point_to_screen(const calvane::VectorPtr& point,
                                                 const calvane::RectanglePtr& viewport) {
  return point ? view->world_point_to_screen(*point, viewport) : nullptr;
}

void Camera::shake(double amount) {
  // A new shake replaces any running one and restarts its decay from amount.
  shake_amount = amount;
  shaking = true;
}

void Camera::update(double) {
  // The decay is per update: a shake lasts the same number of frames at any frame rate.
  if (shaking) {
    // Each shaken update starts from the entity position, so offsets never pile up; the entity
    // itself is not moved.
    const auto& pos = get_pos();
    _final_pos->set_x(pos->x);
    _final_pos->set_y(pos->y);
    _final_pos->set_z(pos->z);
    shake_vector = random_point_in_unit_circle();
    shake_vector->multiply_xyz(shake_amount, shake_amount, shake_amount);
    // Example from amount 1: update k uses 0.9^(k-1). The amount first falls to 0.1 or below after
    // the 22nd update, which still applies its offset.
    shake_amount *= 0.9;
    if (minimum_shake >= shake_amount) {
      shake_amount = 0;
      shaking = false;
    }
    _final_pos->set_x(_final_pos->x + shake_vector->x);
    _final_pos->set_y(_final_pos->y + shake_vector->y);
    _final_pos->set_z(_final_pos->z + shake_vector->z);
    update_view_pos = _final_pos;
  }
  // This also delivers a position queued by set_pos_from_transform; the queue is cleared once it
  // is used.
  if (update_view_pos && view) {
    // The view keeps the vector it is given, so it gets a copy of its own.
    view->set_pos(update_view_pos->clone());
    update_view_pos = nullptr;
  }
}

// ---- transform changes ----

void Camera::set_pos_from_transform(const calvane::VectorPtr& v) {
  const auto viewport = view ? view->get_viewport() : nullptr;
  const double w = viewport ? viewport->w : 0;
  const double h = viewport ? viewport->h : 0;
  double x = v->x, y = v->y;
  // The lower limits are applied first, so when the bounds are too small for the viewport the
  // upper limit wins. Example: bounds w of 2000 and a viewport w of 800 cap x at 2000 - 800 - 400
  // = 800.
  if (bounds) {
    if (x < bounds->x) x = bounds->x;
    if (y < bounds->y) y = bounds->y;
    if (x + w * 0.5 > bounds->w - w) x = bounds->w - w - w * 0.5;
    if (y + h * 0.5 > bounds->h - h) y = bounds->h - h - h * 0.5;
  }
  // The clamped values are written into the caller's vector with listeners muted, and the earlier
  // setting is then put back.
  const bool was_ignoring = v->ignore_listeners;
  v->ignore_listeners = true;
  v->set_x(x);
  v->set_y(y);
  v->ignore_listeners = was_ignoring;
  Entity::set_pos_from_transform(v);
  // The position is queued, not sent: the view receives a copy at the next update.
  update_view_pos = v;
}

void Camera::set_rotation_from_transform(const calvane::QuaternionPtr& q) {
  Entity::set_rotation_from_transform(q);
  if (view) view->set_rotation(q);
}

void Camera::set_scale_from_transform(const calvane::VectorPtr& s) {
  Entity::set_scale_from_transform(s);
  if (view) view->set_scale(s);
}

// ---- by name ----

namespace {
using Get = std::function<rt::Value(Camera&)>;
using Put = std::function<void(Camera&, const rt::Value&)>;

calvane::VectorPtr vector_arg(const rt::Args& a, size_t i) {
  return rt::arg(a, i).object_as<calvane::Vector>();
}
}  // namespace

const rt::TypeInfo& Camera::type_table() {
  // Built once, on first use; the factory passes argument 0 to construct as the options record.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Camera>("vesk.Camera", &Entity::type_table())
          .factory([](const rt::Args& a) {
            return Entity::create<Camera>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("size", &Camera::size)
          .field("size_mode", Get([](Camera& c) { return size_mode_value(c.size_mode); }),
                 Put([](Camera& c, const rt::Value& v) {
                   // The raw field stores the mode without remapping, while the property below
                   // goes through set_size_mode. Values that size_mode_of rejects fall back to
                   // fit.
                   c.size_mode = size_mode_of(v).value_or(SizeMode::fit);
                 }))
          .field("view", &Camera::view)
          .field("bounds", &Camera::bounds)
          .field("shake_vector", &Camera::shake_vector)
          .field("shake_amount", &Camera::shake_amount)
          .field("shaking", &Camera::shaking)
          .field("minimum_shake", &Camera::minimum_shake)
          .field("update_view_pos", &Camera::update_view_pos)
          .field("_size_factor", &Camera::_size_factor)
          .field("_final_pos", &Camera::_final_pos)
          .field("_connected", &Camera::_connected)
          .field("_rotation_radian", &Camera::_rotation_radian)
          .field("_rotation_cache", &Camera::_rotation_cache)
          .property("viewport", &Camera::get_viewport, &Camera::set_viewport)
          .property("center", &Camera::get_center, &Camera::set_center)
          .property("zoom", &Camera::get_zoom, &Camera::set_zoom)
          .property("minimum_zoom", &Camera::get_minimum_zoom, &Camera::set_minimum_zoom)
          .property("size", &Camera::get_size, &Camera::set_size)
          .property("size_mode", Get([](Camera& c) { return size_mode_value(c.get_size_mode()); }),
                    Put([](Camera& c, const rt::Value& v) {
                      c.set_size_mode(size_mode_of(v).value_or(SizeMode::fit));
                    }))
          .method("focus",
                  [](Camera& c, const rt::Args& a) {
                    const rt::Value& t = rt::arg(a, 1);
                    // A null duration uses the 0.6-second default; argument 2 is the completion
                    // function.
                    c.focus(vector_arg(a, 0), t.is_null() ? 0.6 : t.to_number(), rt::arg(a, 2));
                  })
          .method("shake", [](Camera& c, const rt::Args& a) { c.shake(rt::arg(a, 0).to_number()); })
          .method("screen_point_to_world",
                  [](Camera& c, const rt::Args& a) {
                    return rt::Value(c.screen_point_to_world(vector_arg(a, 0)));
                  })
          .method("world_point_to_screen",
                  [](Camera& c, const rt::Args& a) {
                    return rt::Value(c.world_point_to_screen(
                        vector_arg(a, 0), rt::arg(a, 1).object_as<calvane::Rectangle>()));
                  })
          .method("set_size",
                  [](Camera& c, const rt::Args& a) { return rt::Value(c.set_size(vector_arg(a, 0))); })
          .method("_onwindowsized",
                  [](Camera& c, const rt::Args& a) { c._onwindowsized(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& Camera::type_info() const {
  return type_table();
}

}  // namespace vesk
