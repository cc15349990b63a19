#pragma once
// calvane::Transform: places an object under an optional parent. It owns a local placement
// (a Spatial its users edit), an origin (the pivot of the local scale and rotation) and a world
// placement worked out lazily: changes only raise `dirty`; reading the world (get_world) cleans.
// A parent knows its children only through their on_parent_cleaned handlers on its clean list,
// so a change reaches a child when the parent is next cleaned.
//
// Seven handler lists (created on first registration) let others follow a transform; each is
// walked by index with the length re-read, so handlers added during a walk run in it and a
// handler that removes itself makes the next one miss that walk.
//
// The parent link is not owning (a weak reference); a parent cycle is refused, and a parent
// that was destroyed or freed is treated as no parent.
#include <memory>
#include <string>

#include "renderer/math/Forward.h"
#include "renderer/math/HotPool.h"
#include "renderer/math/Listener.h"
#include "renderer/math/PackMark.h"
#include "renderer/spatial/Identified.h"
#include "runtime/Handler.h"

namespace calvane {

namespace transform_detail {
// What a transform's reference to a part of its local side (local 0, origin 1, and the scratch
// matrices 2 to 4) does when it is made to name another object: the next cleaning reads the
// local side again.
template <int I>
struct LinkTouch {
  static void touch(void* ref);
};
}  // namespace transform_detail

class Transform : public Identified {
 public:
  using TransformHandler = rt::Handler<Transform&>;
  using VectorHandler = rt::Handler<const VectorPtr&>;
  using QuaternionHandler = rt::Handler<const QuaternionPtr&>;
  using ParentHandler = rt::Handler<const TransformPtr&>;

  // What a move reads (the flag, the life its walks ask after, the dirty and position lists)
  // and what every cleaning checks first, together in front: a move then touches one or two
  // lines of the transform, not four.
  bool dirty = true;
  bool _destroying = false;
  bool _setup = false;
  bool _cleaning = false;
  // Raised by a cleaning that found the local side at the parent's own place (plain, at +0) in
  // the second cleaning running; lowered by any store into what it read (the local record's
  // links, the position, rotation, scale and origin numbers, the position and local matrices'
  // numbers: they mark it) and by a new local record, origin or scratch matrix. While raised,
  // a cleaning takes the local side as it left it. In the padding before the life token.
  bool _local_quiet = false;
  uint8_t _quiet_cleanings = 0;
  // The same for the rotation, scale and origin alone, raised by a cleaning that found them
  // plain (no rotation, scale 1, origin +0) in the second plain cleaning running: a moved
  // transform's cleaning then reads its position alone.
  bool _rest_quiet = false;
  uint8_t _rest_cleanings = 0;

 private:
  LifeToken _life;

 public:
  // Null until the first registration. Held by shared_ptr so a walk keeps its list alive even
  // when a handler drops the list (destroy) meanwhile; the walk then stops.
  std::shared_ptr<rt::HandlerList<Transform&>> _dirty_handlers;
  std::shared_ptr<rt::HandlerList<const VectorPtr&>> _pos_handlers;
  std::shared_ptr<rt::HandlerList<Transform&>> _clean_handlers;
  // Beside the flags a child's cleaning reads of its parent.
  std::weak_ptr<Transform> parent;
  SpatialPtr world;
  // Used as the shared pointers they hold; storing into one lowers `_local_quiet` and
  // `_rest_quiet`.
  MarkedRef<Spatial, transform_detail::LinkTouch<0>> local;
  MarkedRef<Vector, transform_detail::LinkTouch<1>> origin;
  MarkedRef<Matrix, transform_detail::LinkTouch<2>> _origin_undo_matrix;
  MarkedRef<Matrix, transform_detail::LinkTouch<3>> _pos_matrix;
  MarkedRef<Matrix, transform_detail::LinkTouch<4>> _rotation_matrix;
  std::shared_ptr<rt::HandlerList<const QuaternionPtr&>> _rotation_handlers;
  std::shared_ptr<rt::HandlerList<const VectorPtr&>> _scale_handlers;
  std::shared_ptr<rt::HandlerList<const VectorPtr&>> _origin_handlers;
  std::shared_ptr<rt::HandlerList<const TransformPtr&>> _parent_handlers;

  Transform();
  ~Transform() override;
  static TransformPtr create() { return make_hot<Transform>(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  void destroy();
  bool set_dirty(bool v);
  void on_local_pos_change(const VectorPtr& v);
  // The first step of on_local_pos_change, for a caller that has not yet made the argument the
  // handlers are given (a reference of its own to the position): with nobody on the dirty list,
  // raises the flag and says whether position handlers remain to be told (`propagate_pos`);
  // else does nothing and leaves the whole change to on_local_pos_change. Handlers that all say
  // ahead that they would do nothing (an entity without components) leave nothing to tell.
  enum class PosChangeRest { none, handlers, all };
  PosChangeRest begin_local_pos_change() {
    if (anyone_on(_dirty_handlers)) return PosChangeRest::all;
    dirty = true;
    // (an empty list is quiet: asked alone, the list's answer is all a move reads of it)
    return _pos_handlers && !_pos_handlers->quiet() ? PosChangeRest::handlers
                                                    : PosChangeRest::none;
  }
  // Whether anyone is on a handler list (null until its first registration).
  template <typename L>
  static bool anyone_on(const std::shared_ptr<L>& list) {
    return list && !list->empty();
  }
  void on_local_rotation_change(const QuaternionPtr& q);
  void on_local_scale_change(const VectorPtr& v);
  void on_parent_cleaned(Transform& parent);
  const SpatialPtr& get_local() const { return local; }
  const SpatialPtr& set_local(SpatialPtr l);
  // Cleans first (unless destroying), then returns `world`.
  const SpatialPtr& get_world();
  // get_world, without a call when this is a clean root: the batcher reads every geometry's
  // world each frame, and most are; a dirty root goes straight to its cleaning.
  const SpatialPtr& clean_world() {
    if (_destroying) return world;
    if (parent.expired()) {
      if (dirty && !_cleaning) clean_under(nullptr);
    } else {
      clean_check();
    }
    return world;
  }
  void clean_check();
  void clean();

  const VectorPtr& get_origin() const { return origin; }
  const VectorPtr& set_origin(VectorPtr o);
  const SpatialPtr& set_world(SpatialPtr w);
  TransformPtr get_parent() const { return parent.lock(); }
  // Raises calvane::Error when p is this transform or one of its descendants.
  TransformPtr set_parent(const TransformPtr& p);
  const VectorPtr& get_pos() const;
  const QuaternionPtr& get_rotation() const;
  const VectorPtr& get_scale() const;
  const VectorPtr& set_pos(VectorPtr v);
  const QuaternionPtr& set_rotation(QuaternionPtr q);
  const VectorPtr& set_scale(VectorPtr v);

  void propagate_clean();
  void propagate_dirty();
  void propagate_pos(const VectorPtr& v);
  void propagate_rotation(const QuaternionPtr& q);
  void propagate_scale(const VectorPtr& v);
  void propagate_origin(const VectorPtr& v);
  void propagate_parent(const TransformPtr& p);

  void listen(const TransformHandler& h);
  bool unlisten(const TransformHandler& h);
  void listen_dirty(const TransformHandler& h);
  bool unlisten_dirty(const TransformHandler& h);
  void listen_pos(const VectorHandler& h);
  bool unlisten_pos(const VectorHandler& h);
  void listen_scale(const VectorHandler& h);
  bool unlisten_scale(const VectorHandler& h);
  void listen_rotation(const QuaternionHandler& h);
  bool unlisten_rotation(const QuaternionHandler& h);
  void listen_origin(const VectorHandler& h);
  bool unlisten_origin(const VectorHandler& h);
  void listen_parent(const ParentHandler& h);
  bool unlisten_parent(const ParentHandler& h);

  std::string toString() const { return "Transform (" + name + ")"; }

  // The parent as the cleaning sees it: null when absent, freed or destroyed.
  TransformPtr live_parent() const;
  // live_parent without taking a reference: for readings that run nobody's code. Inline: every
  // cleaning and every batch of a child asks it.
  Transform* live_parent_at() const {
    if (parent.expired()) return nullptr;
    // The link is known by its control block, which the kept weak copy holds: while both name
    // the same block, the object seen last time is the parent, and no reference is taken.
    if (parent.owner_before(_seen_parent) || _seen_parent.owner_before(parent)) [[unlikely]]
      see_parent();
    Transform* p = _seen_parent_at;
    return p && !p->_destroying ? p : nullptr;
  }
  // Where the parent live_parent_at last saw lies, for a walk that asks for memory ahead: an
  // address only, which may name freed memory; read nothing through it.
  const Transform* parent_seen_at() const { return _seen_parent_at; }
  // Whether this transform still exists, asked by walks that hold no reference to it.
  LifeToken::Watch life() const { return _life.watch(); }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  // A matrix object known by identity; the weak link keeps its control block, so a later
  // object is never taken for it.
  struct KnownMatrix {
    std::weak_ptr<const Matrix> owner;
    const Matrix* at = nullptr;
    bool is(const MatrixPtr& m) const {
      return m && m.get() == at && !owner.owner_before(m) && !m.owner_before(owner);
    }
    void set(const MatrixPtr& m) {
      owner = m;
      at = m.get();
    }
  };

  TransformHandler parent_cleaned_handler();
  template <typename L, typename A>
  void local_changed(std::shared_ptr<L> Transform::*handlers, const A& arg);
  // Renews a root's world matrix in place, from the local matrix's numbers, when nobody else
  // can see it.
  bool renew_world_in_place(const double local_e[16]);
  // The cleaning once `dirty` is known, under the parent live_parent_at gave.
  void clean_under(Transform* p);
  // The cleaning of a child whose local side is quiet, under a clean root parent: its world is
  // the parent's, copied when that gives the product to the bit. False when it did nothing.
  bool clean_quiet_under(const Transform& p);
  // After a cleaning that found the local side at the parent's place and ran nobody's code.
  void note_quiet_local();
  // After a cleaning that found the placement plain and ran nobody's code.
  void note_quiet_rest();
#ifndef NDEBUG
  // What the local side held when it was taken as quiet; checked whenever it is trusted.
  struct QuietSnapshot {
    const void* local = nullptr;
    const void* parts[7] = {};
  } _quiet_seen, _rest_seen;
  void check_quiet_local() const;
  void check_quiet_rest() const;
#endif
  // Refuses a cleaning that would read a missing part, before anything changes.
  void check_cleanable() const;
  // The world matrix this transform made as a fresh copy (so its own float array is the
  // identity), and the scratch matrices that hold what a plain placement gives them.
  KnownMatrix _own_world;
  KnownMatrix _plain_rotation;
  KnownMatrix _plain_origin_undo;
  // Takes the parent the link names as the one seen.
  void see_parent() const;
  // The parent as live_parent_at last saw it.
  mutable std::weak_ptr<Transform> _seen_parent;
  mutable Transform* _seen_parent_at = nullptr;
};

}  // namespace calvane
