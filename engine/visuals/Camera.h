#pragma once
// The engine-side camera: an entity that drives one renderer camera (`view`). On top of the
// renderer camera it maps a virtual world size onto the viewport by a size mode and keeps that
// mapping when the window is resized, clamps its position to optional bounds, moves its centre
// to a point with an eased tween (`focus`) and shakes with a decaying random offset.
//
// The entity's position is the view's top-left corner (centre minus half the viewport). A
// position change reaches the view at the camera's next update; rotation and scale reach it at
// once.
//
// Made like every entity, `Entity::create<Camera>(options)`; the record may be null. While
// sized, the camera listens to the engine's window-sized event through a held handler (never
// called once the camera is freed); destroying the camera or clearing its size disconnects it.
#include <memory>

#include "engine/scene/Entity.h"
#include "engine/visuals/SizeMode.h"
#include "renderer/math/Forward.h"
#include "runtime/Value.h"

namespace vesk {

class Camera;
using CameraPtr = std::shared_ptr<Camera>;

class Camera : public Entity {
 public:
  Camera() = default;
  ~Camera() override;

  // The virtual world size mapped onto the viewport (a private copy), or null.
  calvane::VectorPtr size;
  SizeMode size_mode = SizeMode::fit;
  calvane::CameraPtr view;
  // When set, limits the position (see set_pos_from_transform).
  calvane::RectanglePtr bounds;
  // This update's shake offset.
  calvane::VectorPtr shake_vector;
  double shake_amount = 0;
  bool shaking = false;
  // A shake ends once its decayed amount is at or below this.
  double minimum_shake = 0.1;
  // The position the next update hands to the view.
  calvane::VectorPtr update_view_pos;
  // Per-axis scale between world size and viewport.
  calvane::VectorPtr _size_factor;
  // The shake's working vector; at first the view's own position object.
  calvane::VectorPtr _final_pos;
  bool _connected = false;
  calvane::VectorPtr _rotation_radian;
  calvane::QuaternionPtr _rotation_cache;

  // Options: `name` ("untitled camera"), `view` (else a renderer camera made from this same
  // record), `no_scene`. The entity base sees only {name, no_scene}.
  void construct(const rt::RecordPtr& options) override;

  virtual calvane::RectanglePtr get_viewport() const;
  virtual calvane::RectanglePtr set_viewport(const calvane::RectanglePtr& r);
  virtual calvane::VectorPtr get_center() const;
  virtual calvane::VectorPtr set_center(const calvane::VectorPtr& c);
  virtual double get_minimum_zoom() const;
  virtual double set_minimum_zoom(double z);
  virtual double get_zoom() const;
  // The view's zoom after the call; while sized the size factors stay applied on top.
  virtual double set_zoom(double z);
  virtual calvane::VectorPtr get_size() const {
    return size;
  }
  virtual SizeMode get_size_mode() const {
    return size_mode;
  }
  // While sized, remaps at once.
  virtual SizeMode set_size_mode(SizeMode mode);
  virtual void _onwindowsized(const rt::Value& event);
  // A vector maps it onto the viewport and returns the stored copy; null unmaps and returns
  // null.
  virtual calvane::VectorPtr set_size(const calvane::VectorPtr& value);
  // Eases the view's centre to `pos` over `t` seconds (quadratic in-out); the entity follows
  // the view at every step; `oncomplete` (a function value, may be null) runs once at the end.
  virtual void focus(const calvane::VectorPtr& pos, double t = 0.6,
                     const rt::Value& oncomplete = {});
  virtual calvane::VectorPtr screen_point_to_world(const calvane::VectorPtr& point);
  virtual calvane::VectorPtr world_point_to_screen(const calvane::VectorPtr& point,
                                                   const calvane::RectanglePtr& viewport = nullptr);
  virtual void shake(double amount);

  void init() override {}
  void ondestroy() override;
  void update(double dt) override;
  void set_pos_from_transform(const calvane::VectorPtr& v) override;
  void set_rotation_from_transform(const calvane::QuaternionPtr& q) override;
  void set_scale_from_transform(const calvane::VectorPtr& s) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  void disconnect_window();
};

}  // namespace vesk
