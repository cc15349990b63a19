#include "renderer/spatial/Transform.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "renderer/math/ByName.h"
#include "renderer/math/Error.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"

namespace calvane {

namespace {
// Walks a handler list by index, re-reading its length, each handler copied before its call.
// If the transform drops or replaces the list meanwhile, or ends, the walk stops there. It takes
// no reference (a move runs four of these walks, and a reference is a locked instruction in a
// threaded program): the transform's life token says whether a handler ended it, and the list's
// serial whether the list the field holds is still the one walked.
template <typename L, typename A>
void walk(Transform& t, std::shared_ptr<L> Transform::*field, const L* list, A&& arg) {
  const LifeToken::Watch life = t.life();
  const uint64_t serial = list->serial();
  // (the end is compared as an address: the length would be a division on every step)
  for (size_t i = 0; list->items().begin() + i < list->items().end(); ++i) {
    const auto& handler = list->items()[i];
    if (handler) handler.call_copy(arg);
    if (!life.alive() || (t.*field).get() != list || list->serial() != serial) break;
  }
}

// The walk, when anyone is on the list: most lists of most transforms are empty or absent, and
// this much is asked inline.
template <typename L, typename A>
[[gnu::always_inline]] inline void notify(Transform& t, std::shared_ptr<L> Transform::*field,
                                          A&& arg) {
  if (Transform::anyone_on(t.*field)) walk(t, field, (t.*field).get(), std::forward<A>(arg));
}

// Whether anyone is on the dirty list: with nobody there, raising the flag runs no code.
bool dirty_watched(const Transform& t) {
  return Transform::anyone_on(t._dirty_handlers);
}

template <typename L, typename H>
void add_to(std::shared_ptr<L>& list, const H& h) {
  if (!list) list = std::make_shared<L>();
  list->add(h);
}

template <typename L, typename H>
bool remove_from(const std::shared_ptr<L>& list, const H& h) {
  return list ? list->remove(h) : false;
}
}  // namespace

namespace transform_detail {
// A reference finds its transform at its own fixed place in it. The transform is not
// standard-layout (it has virtual functions), so offsetof is the compiler's to support; with no
// virtual base, the compilers we build with place a member at one offset in every object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <int I>
void LinkTouch<I>::touch(void* ref) {
  static constexpr size_t offsets[] = {offsetof(Transform, local), offsetof(Transform, origin),
                                       offsetof(Transform, _origin_undo_matrix),
                                       offsetof(Transform, _pos_matrix),
                                       offsetof(Transform, _rotation_matrix)};
  Transform& t = pack_detail::owner_at<Transform>(ref, offsets[I]);
  t._local_quiet = false;
  t._rest_quiet = false;
}
#pragma GCC diagnostic pop
template struct LinkTouch<0>;
template struct LinkTouch<1>;
template struct LinkTouch<2>;
template struct LinkTouch<3>;
template struct LinkTouch<4>;
}  // namespace transform_detail

Transform::Transform() : Identified("transform") {
  _setup = true;
  set_local(Spatial::create());
  set_world(Spatial::create());
  // A plain placement's cleaning writes the position's scratch matrix alone: the other two
  // stay out of the pool of what every frame reads (renderer/math/HotPool.h).
  _origin_undo_matrix = std::make_shared<Matrix>();
  _pos_matrix = Matrix::create();
  _rotation_matrix = std::make_shared<Matrix>();
  set_origin(Vector::create());
  _setup = false;
}

Transform::~Transform() {
  // a child freed without destroy leaves no handler behind in its parent
  if (auto p = parent.lock()) remove_from(p->_clean_handlers, parent_cleaned_handler());
}

Transform::TransformHandler Transform::parent_cleaned_handler() {
  return guarded<&Transform::on_parent_cleaned, Transform&>(this, _life);
}

void Transform::destroy() {
  _destroying = true;
  if (auto p = parent.lock()) remove_from(p->_clean_handlers, parent_cleaned_handler());
  _clean_handlers = nullptr;
  _dirty_handlers = nullptr;
  _pos_handlers = nullptr;
  _rotation_handlers = nullptr;
  _scale_handlers = nullptr;
  _origin_handlers = nullptr;
  _parent_handlers = nullptr;
  if (local) local->destroy();
  if (world) world->destroy();
  local = nullptr;
  world = nullptr;
  set_origin(nullptr);
  _origin_undo_matrix = nullptr;
  _pos_matrix = nullptr;
  _rotation_matrix = nullptr;
}

// A dirty handler may let go of the last owner of this transform: what follows the walk asks
// the life token before it touches the transform again.
bool Transform::set_dirty(bool v) {
  dirty = v;
  if (!v || _setup || !dirty_watched(*this)) return v;
  const LifeToken::Watch life = _life.watch();
  notify(*this, &Transform::_dirty_handlers, *this);
  return life.alive() ? dirty : v;
}

// A local part changed: the flag, then that part's handlers. Most transforms have no dirty
// handler: then nobody's code runs before the part's walk, and this transform is certainly
// still there for it.
template <typename L, typename A>
void Transform::local_changed(std::shared_ptr<L> Transform::*handlers, const A& arg) {
  if (!dirty_watched(*this)) {
    dirty = true;
    notify(*this, handlers, arg);
    return;
  }
  const LifeToken::Watch life = _life.watch();
  set_dirty(true);
  if (life.alive()) notify(*this, handlers, arg);
}

void Transform::on_local_pos_change(const VectorPtr& v) {
  local_changed(&Transform::_pos_handlers, v);
}

void Transform::on_local_rotation_change(const QuaternionPtr& q) {
  local_changed(&Transform::_rotation_handlers, q);
}

void Transform::on_local_scale_change(const VectorPtr& v) {
  local_changed(&Transform::_scale_handlers, v);
}

void Transform::on_parent_cleaned(Transform&) {
  set_dirty(true);
}

const SpatialPtr& Transform::set_local(SpatialPtr l) {
  if (l) {
    set_dirty(true);
    l->pos_changed = guarded<&Transform::on_local_pos_change, const VectorPtr&>(this, _life);
    l->rotation_changed =
        guarded<&Transform::on_local_rotation_change, const QuaternionPtr&>(this, _life);
    l->scale_changed = guarded<&Transform::on_local_scale_change, const VectorPtr&>(this, _life);
  }
  local = std::move(l);
  return local;
}

const SpatialPtr& Transform::set_world(SpatialPtr w) {
  if (w) set_dirty(true);
  world = std::move(w);
  return world;
}

const VectorPtr& Transform::set_origin(VectorPtr o) {
  static const VectorPtr gone;  // what a setter whose transform a handler freed gives back
  const LifeToken::Watch life = _life.watch();
  set_dirty(true);
  if (!life.alive()) return gone;
  origin = std::move(o);
  VectorPtr current = origin;
  notify(*this, &Transform::_origin_handlers, current);
  return life.alive() ? origin : gone;
}

TransformPtr Transform::set_parent(const TransformPtr& p) {
  for (Transform* t = p.get(); t; t = t->parent.lock().get()) {
    if (t == this)
      throw Error("Transform.set_parent: " + toString() +
                  " cannot be placed under itself or under one of its own children");
  }
  const LifeToken::Watch life = _life.watch();
  set_dirty(true);
  if (!life.alive()) return p;
  if (auto former = parent.lock()) remove_from(former->_clean_handlers, parent_cleaned_handler());
  parent = p;
  _seen_parent.reset();
  notify(*this, &Transform::_parent_handlers, p);
  if (p && life.alive()) p->listen(parent_cleaned_handler());
  return p;
}

TransformPtr Transform::live_parent() const {
  TransformPtr p = parent.lock();
  return p && !p->_destroying ? p : nullptr;
}

void Transform::see_parent() const {
  TransformPtr p = parent.lock();
  _seen_parent = p;
  _seen_parent_at = p.get();
}

namespace {
const SpatialPtr& need_local(const Transform& t, const char* op) {
  if (!t.local)
    throw Error("Transform." + std::string(op) + ": " + t.toString() + " was destroyed");
  return t.local;
}
}  // namespace

const VectorPtr& Transform::get_pos() const {
  return need_local(*this, "get_pos")->pos;
}
const QuaternionPtr& Transform::get_rotation() const {
  return need_local(*this, "get_rotation")->rotation;
}
const VectorPtr& Transform::get_scale() const {
  return need_local(*this, "get_scale")->scale;
}
const VectorPtr& Transform::set_pos(VectorPtr v) {
  return need_local(*this, "set_pos")->set_pos(std::move(v));
}
const QuaternionPtr& Transform::set_rotation(QuaternionPtr q) {
  return need_local(*this, "set_rotation")->set_rotation(std::move(q));
}
const VectorPtr& Transform::set_scale(VectorPtr v) {
  return need_local(*this, "set_scale")->set_scale(std::move(v));
}

// ---- cleaning ----

void Transform::check_cleanable() const {
  auto refuse = [this](const char* what) {
    throw Error(toString() + " cannot be cleaned: its " + what + " is null");
  };
  if (!local) refuse("local placement");
  if (!local->pos) refuse("position");
  if (!local->rotation) refuse("rotation");
  if (!local->scale) refuse("scale");
  if (!local->matrix) refuse("local matrix");
  if (!world) refuse("world placement");
  if (!origin) refuse("origin");
  if (!_pos_matrix || !_rotation_matrix || !_origin_undo_matrix) refuse("scratch matrix");
}

namespace {
uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Whether x, y and z are all +0 (-0 compares equal to 0 but is not it): +0 is the one double
// whose bits are all zero.
bool positive_zeros(double x, double y, double z) { return (bits(x) | bits(y) | bits(z)) == 0; }

// No rotation, scale 1, origin 0 and a finite position: the composition of L then gives the
// translation to the position, to the bit (every other term is an exact 0 or 1), so it is
// written directly, and the rotation and origin matrices hold the identity and the
// translation to (-0, -0, -0) whatever the position.
// Asked as one sum of bits: 1 too has one pattern only.
bool finite_position(const Vector& pos) {
  return std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z);
}

bool plain_placement(const Vector& pos, const Quaternion& q, const Vector& s, const Vector& o) {
  constexpr uint64_t one = 0x3ff0000000000000u;
  const uint64_t off = bits(q.x) | bits(q.y) | bits(q.z) | (bits(q.w) ^ one) | (bits(s.x) ^ one) |
                       (bits(s.y) ^ one) | (bits(s.z) ^ one) | bits(o.x) | bits(o.y) | bits(o.z);
  return off == 0 && finite_position(pos);
}

// The translation to (x, y, z), element for element as makeTranslation stores it, written
// into m as `store` writes: straight from registers, not copied through a buffer.
[[gnu::always_inline]] inline void put_translation(Matrix& m, double x, double y, double z) {
  if (m.elements.size() < 16) [[unlikely]]
    m.elements.resize(16, 0.0);
  double* e = m.elements.data();
  for (int i = 0; i < 16; ++i) e[i] = i % 5 == 0 ? 1.0 : 0.0;
  e[12] = x;
  e[13] = y;
  e[14] = z;
}

// Whether P x I, worked out term by term, gives P back to the bit. Every term off the diagonal
// of I is a signed zero, which leaves a non-zero entry as it is and cannot turn the +0 entry of
// P into -0; only a -0 entry (which a +0 term turns into +0) and a non-finite one (inf x 0 is
// NaN) come out otherwise.
// Asked without a branch per entry, so that it runs as a few vector steps: e + 0 has other bits
// than e exactly for -0 (every other finite e comes back as it is), and e x 0 is a signed zero
// for a finite e and a NaN (exponent bits all set) otherwise. When denormals are read as zero,
// a denormal entry comes back changed too, and the full product is worked out: a refusal only
// ever costs time.
// The numbers are copied into `to` on the way, each read once: when the answer is no, the
// caller writes the full product over them, which reads P before it writes (so `to` may be P's
// own numbers: the copy then leaves them as they are).
bool copy_product_with_identity(const double* from, double* to) {
  double e[16];
  std::memcpy(e, from, sizeof e);
  uint64_t changed = 0, probe = 0;
  for (int i = 0; i < 16; ++i) {
    to[i] = e[i];
    changed |= bits(e[i] + 0.0) ^ bits(e[i]);
    probe |= bits(e[i] * 0.0);
  }
  return changed == 0 && (probe & 0x7ff0000000000000u) == 0;
}

using ParentCleaned = Guarded<&Transform::on_parent_cleaned, Transform, Transform&>;

// Nearly every handler on a clean list is a child's on_parent_cleaned, which only raises the
// child's flag. It is called directly (asking the child's life, as the guarded call does) when
// it runs nobody's code, that is while nobody is on the child's dirty list; then nothing the
// walk asks after a handler can have changed, and it is not asked. True when so handled.
[[gnu::always_inline]] inline bool raised_quietly(const rt::Handler<Transform&>& handler) {
  const ParentCleaned* bound = handler.target<ParentCleaned>();
  if (!bound) return false;
  if (!bound->life.alive()) return true;
  Transform& child = *bound->obj;
  if (!child._setup && Transform::anyone_on(child._dirty_handlers)) return false;
  child.dirty = true;
  return true;
}

// The clean list's walk from handler `i` on, as `walk` does it, nobody's code having run since
// the walk began.
[[gnu::noinline]] void walk_clean_from(Transform& t, const rt::HandlerList<Transform&>* list,
                                       size_t i) {
  const LifeToken::Watch life = t.life();
  const uint64_t serial = list->serial();
  for (; list->items().begin() + i < list->items().end(); ++i) {
    const auto& handler = list->items()[i];
    if (raised_quietly(handler)) continue;
    if (handler) handler.call_copy(t);
    if (!life.alive() || t._clean_handlers.get() != list || list->serial() != serial) break;
  }
}

// Handlers that run no code are done inline up to the first that may run some (usually all
// of them: a parent's one child).
[[gnu::always_inline]] inline void notify_clean(Transform& t) {
  const rt::HandlerList<Transform&>* list = t._clean_handlers.get();
  if (!list) return;
  const auto& items = list->items();
  for (auto h = items.begin(); h != items.end(); ++h) {
    if (!raised_quietly(*h)) {
      walk_clean_from(t, list, static_cast<size_t>(h - items.begin()));
      return;
    }
  }
}
}  // namespace

// A root's world matrix is a fresh copy of L with a fresh float copy after every cleaning. When
// the matrix is the copy this transform made last time and nobody but the world record holds
// it (the usual case: a sprite moved every frame), it is written where it is: nobody can tell
// it from a new one, and the cleaning allocates nothing. The float copy is left to the world
// record to make when it is read (Spatial::defer_floats).
inline bool Transform::renew_world_in_place(const double local_e[16]) {
  const MatrixPtr& target = world->matrix;
  if (!_own_world.is(target) || target.use_count() != 1 || target->elements.size() != 16)
    return false;
  target->store(local_e);
  world->defer_floats(local_e);
  return true;
}

void Transform::clean() {
  if (!dirty) return;
  clean_under(live_parent_at());
}

// `p` is live_parent_at's answer, asked with no code of others run since: the cleaning below
// runs none before it reads the parent either, so the answer still holds there.
void Transform::clean_under(Transform* p) {
  // A quiet local side under a parent is the identity, as the cleaning that found it left it.
  const bool quiet = _local_quiet && p;
  if (quiet) {
#ifndef NDEBUG
    check_quiet_local();
#endif
    if (!p->dirty && p->parent.expired() && clean_quiet_under(*p)) return;
  }
  const Spatial* l = local.get();
  if (!quiet && (!l || !l->pos || !l->rotation || !l->scale || !l->matrix || !world || !origin ||
                 !_pos_matrix || !_rotation_matrix || !_origin_undo_matrix)) [[unlikely]]
    check_cleanable();  // throws, naming the first missing part
  // Held while code of others can run inside the cleaning (the parent's cleaning, the world's
  // callbacks), which may drop the last owner of this transform; the handlers at the end hold
  // it themselves.
  std::shared_ptr<rt::Object> keep;
  _cleaning = true;
  // A quiet rest (or a quiet local side) is plain but for the position.
  const bool rest = quiet || _rest_quiet;
#ifndef NDEBUG
  if (rest && !quiet) check_quiet_rest();
#endif
  // Decided here: the parent's cleaning below may run code that replaces the position.
  bool is_plain = quiet, identity = quiet;
  try {
    Matrix& m = *l->matrix;
    if (!quiet) {
      const Vector& pos = *l->pos;
      const Quaternion& rotation = *l->rotation;
      // A plain placement's local matrix is the position's translation, written into both the
      // position scratch matrix and the local matrix.
      is_plain = rest ? finite_position(pos) : plain_placement(pos, rotation, *l->scale, *origin);
      identity = is_plain && positive_zeros(pos.x, pos.y, pos.z);
      if (is_plain) {
        const double x = pos.x, y = pos.y, z = pos.z;
        put_translation(*_pos_matrix, x, y, z);
        // The scratch matrices are only ever written here; they are left alone while they hold
        // what a plain placement puts in them (a quiet rest has kept them).
        if (!rest && !_plain_rotation.is(_rotation_matrix)) {
          _rotation_matrix->makeRotationFromQuaternion(rotation);
          _plain_rotation.set(_rotation_matrix);
        }
        if (!rest && !_plain_origin_undo.is(_origin_undo_matrix)) {
          _origin_undo_matrix->makeTranslation(-origin->x, -origin->y, -origin->z);
          _plain_origin_undo.set(_origin_undo_matrix);
        }
        put_translation(m, x, y, z);
      } else {
        _pos_matrix->makeTranslation(pos.x, pos.y, pos.z);
        _plain_rotation = {};
        _plain_origin_undo = {};
        _rotation_matrix->makeRotationFromQuaternion(rotation);
        _origin_undo_matrix->makeTranslation(-origin->x, -origin->y, -origin->z);
        // L = T(pos) x S x R x T(-origin), composed in the local matrix object itself
        m.makeTranslation(origin->x, origin->y, origin->z);
        m.scale(*local->scale);
        m.multiply(*_rotation_matrix);
        m.setPosition(pos);
        m.multiply(*_origin_undo_matrix);
      }
    }
    if (p) {
      // A clean parent without a parent of its own (an entity's transform under which its
      // visual's quad sits) has its world ready: reading it and this one's runs nobody's code,
      // so neither needs holding.
      TransformPtr p_held;
      SpatialPtr parent_held, own_held;
      const Spatial* parent_world = p->world.get();
      Spatial* own_world = world.get();
      if (p->dirty || !p->parent.expired()) {
        keep = weak_from_this().lock();
        p_held = std::static_pointer_cast<Transform>(p->weak_from_this().lock());
        parent_held = p->get_world();
        own_held = get_world();
        parent_world = parent_held.get();
        own_world = own_held.get();
      }
      if (!parent_world || !parent_world->matrix || !own_world || !own_world->matrix) {
        throw Error(toString() + " cannot be cleaned: a world matrix is null");
      }
      Matrix& w = *own_world->matrix;
      // A child at the parent's own place (a visual's quad under its entity) has the identity
      // for its local matrix, and its world is the parent's, copied when the product would
      // give exactly that.
      const Matrix& pm = *parent_world->matrix;
      // The copy goes into the world's numbers before the answer is known, so a world matrix
      // that is also the local one (the product's other side) takes the full product.
      if (!identity || &w == &m || pm.elements.size() < 16 || w.elements.size() < 16 ||
          !copy_product_with_identity(pm.elements.data(), w.elements.data()))
        w.multiplyMatrices(pm, m);
      // stored back as the setter would, its float copy made when first read
      if (w.elements.size() == 16)
        own_world->defer_floats(w.elements.data());
      else
        own_world->set_matrix(own_world->matrix);
    } else {
      // a plain local matrix holds at least sixteen numbers, just written, and nothing ran since
      double local_e[16];
      if (!is_plain) m.load(local_e);
      if (!renew_world_in_place(is_plain ? m.elements.data() : local_e)) {
        world->matrix = m.clone();
        world->defer_floats(world->matrix->elements.data());
        _own_world.set(world->matrix);
      }
    }
    if (world && world->auto_decompose) {
      if (!keep) keep = weak_from_this().lock();
      world->decompose(false);
    }
  } catch (...) {
    _cleaning = false;  // a refused cleaning can be retried once the cause is mended
    throw;
  }
  dirty = false;
  _cleaning = false;
  // Taken as quiet only when nobody's code ran in between, so nothing was written unseen, and
  // the local matrix is not also the world one (which the product has just overwritten).
  if (identity && p && !keep && world && world->matrix != local->matrix)
    note_quiet_local();
  else
    _quiet_cleanings = 0, _local_quiet = false;
  if (is_plain && !keep)
    note_quiet_rest();
  else
    _rest_cleanings = 0, _rest_quiet = false;
  notify_clean(*this);
}

namespace {
// Whether a quiet flag may be raised now: not while it is up (nothing was written since), and only
// in the second of the cleanings running that found the same (`count`, kept at 2 from there).
bool second_quiet_cleaning(bool flag, uint8_t& count) {
  if (flag) return false;
  return count >= 2 || ++count >= 2;
}

// Registers `flag` in every slot and raises it. Registered again each time it was lowered: the
// parts may be other objects now (a slot told twice of one flag keeps it once).
void raise_watched(bool& flag, const LifeToken::Watch& life,
                   std::initializer_list<PackSlot*> slots) {
  for (PackSlot* slot : slots) slot->watch(&flag, life);
  flag = true;
}
}  // namespace

void Transform::note_quiet_local() {
  if (!second_quiet_cleaning(_local_quiet, _quiet_cleanings)) return;
  Spatial& l = *local;
  raise_watched(_local_quiet, _life.watch(),
                {&l.link_slot, &l.pos->pack_slot, &l.rotation->pack_slot, &l.scale->pack_slot,
                 &origin->pack_slot, &l.matrix->elements.pack_slot,
                 &_pos_matrix->elements.pack_slot});
#ifndef NDEBUG
  _quiet_seen = {local.get(),
                 {l.pos.get(), l.rotation.get(), l.scale.get(), l.matrix.get(), origin.get(),
                  _pos_matrix.get(), _rotation_matrix.get()}};
#endif
}

void Transform::note_quiet_rest() {
  if (!second_quiet_cleaning(_rest_quiet, _rest_cleanings)) return;
  Spatial& l = *local;
  raise_watched(_rest_quiet, _life.watch(),
                {&l.link_slot, &l.rotation->pack_slot, &l.scale->pack_slot, &origin->pack_slot});
#ifndef NDEBUG
  _rest_seen = {local.get(),
                {l.rotation.get(), l.scale.get(), origin.get(), _rotation_matrix.get(),
                 _origin_undo_matrix.get()}};
#endif
}

bool Transform::clean_quiet_under(const Transform& p) {
  Spatial* own = world.get();
  const Spatial* parent_world = p.world.get();
  if (!own || !own->matrix || !parent_world || !parent_world->matrix || own->auto_decompose)
    return false;
  Matrix& w = *own->matrix;
  const Matrix& pm = *parent_world->matrix;
  // P x I is P to the bit unless P holds a -0 or a non-finite number; then the full cleaning
  // writes the product over the copy.
  if (w.elements.size() != 16 || pm.elements.size() < 16 ||
      !copy_product_with_identity(pm.elements.data(), w.elements.data()))
    return false;
  own->defer_floats(w.elements.data());
  dirty = false;
  notify_clean(*this);
  return true;
}

#ifndef NDEBUG
namespace {
[[noreturn]] void stop_unmarked(const Transform& t, const char* what) {
  std::fprintf(stderr,
               "%s: %s changed without a mark since the cleaning that took it as quiet (a store "
               "or a replaced part that lowered no flag)\n",
               t.toString().c_str(), what);
  std::abort();
}
}  // namespace

// A store that marked nothing would leave a cleaning trusting a local side that changed: every
// trusted cleaning in a checked build compares it with what was seen when it was taken as quiet.
void Transform::check_quiet_local() const {
  const Spatial* l = local.get();
  const bool same_parts =
      l && l == _quiet_seen.local && l->pos.get() == _quiet_seen.parts[0] &&
      l->rotation.get() == _quiet_seen.parts[1] && l->scale.get() == _quiet_seen.parts[2] &&
      l->matrix.get() == _quiet_seen.parts[3] && origin.get() == _quiet_seen.parts[4] &&
      _pos_matrix.get() == _quiet_seen.parts[5] && _rotation_matrix.get() == _quiet_seen.parts[6];
  auto is_identity = [](const Matrix& m) {
    if (m.elements.size() != 16) return false;
    for (int i = 0; i < 16; ++i)
      if (bits(m.elements[i]) != bits(i % 5 == 0 ? 1.0 : 0.0)) return false;
    return true;
  };
  const bool same_numbers =
      same_parts && plain_placement(*l->pos, *l->rotation, *l->scale, *origin) &&
      positive_zeros(l->pos->x, l->pos->y, l->pos->z) && is_identity(*l->matrix) &&
      is_identity(*_pos_matrix) && _plain_rotation.is(_rotation_matrix) &&
      _plain_origin_undo.is(_origin_undo_matrix);
  if (!same_numbers) stop_unmarked(*this, "its local side");
}

// The same for a quiet rest: the rotation, scale and origin as they were seen, still plain.
void Transform::check_quiet_rest() const {
  const Spatial* l = local.get();
  const bool same =
      l && l == _rest_seen.local && l->rotation.get() == _rest_seen.parts[0] &&
      l->scale.get() == _rest_seen.parts[1] && origin.get() == _rest_seen.parts[2] &&
      _rotation_matrix.get() == _rest_seen.parts[3] &&
      _origin_undo_matrix.get() == _rest_seen.parts[4] && l->pos &&
      plain_placement(Vector(), *l->rotation, *l->scale, *origin) &&
      _plain_rotation.is(_rotation_matrix) && _plain_origin_undo.is(_origin_undo_matrix);
  if (!same) stop_unmarked(*this, "its rotation, scale or origin");
}
#endif

void Transform::clean_check() {
  Transform* p = live_parent_at();
  if (p && p->dirty) {
    // A reference is taken only when the parent's cleaning runs code (its handlers may drop
    // it, or re-parent this one: the parent is asked for again), and let go before this one's
    // cleaning, which finds no parent if that was the last owner.
    if (TransformPtr held = live_parent()) held->clean();
    if (dirty && !_cleaning) clean();
    return;
  }
  if (dirty && !_cleaning) clean_under(p);
}

const SpatialPtr& Transform::get_world() {
  if (!_destroying) clean_check();
  return world;
}

// ---- handler lists ----

void Transform::propagate_clean() {
  notify_clean(*this);
}
void Transform::propagate_dirty() {
  notify(*this, &Transform::_dirty_handlers, *this);
}
void Transform::propagate_pos(const VectorPtr& v) {
  notify(*this, &Transform::_pos_handlers, v);
}
void Transform::propagate_rotation(const QuaternionPtr& q) {
  notify(*this, &Transform::_rotation_handlers, q);
}
void Transform::propagate_scale(const VectorPtr& v) {
  notify(*this, &Transform::_scale_handlers, v);
}
void Transform::propagate_origin(const VectorPtr& v) {
  notify(*this, &Transform::_origin_handlers, v);
}
void Transform::propagate_parent(const TransformPtr& p) {
  notify(*this, &Transform::_parent_handlers, p);
}

void Transform::listen(const TransformHandler& h) {
  add_to(_clean_handlers, h);
}
bool Transform::unlisten(const TransformHandler& h) {
  return remove_from(_clean_handlers, h);
}
void Transform::listen_dirty(const TransformHandler& h) {
  add_to(_dirty_handlers, h);
}
bool Transform::unlisten_dirty(const TransformHandler& h) {
  return remove_from(_dirty_handlers, h);
}
void Transform::listen_pos(const VectorHandler& h) {
  add_to(_pos_handlers, h);
}
bool Transform::unlisten_pos(const VectorHandler& h) {
  return remove_from(_pos_handlers, h);
}
void Transform::listen_scale(const VectorHandler& h) {
  add_to(_scale_handlers, h);
}
bool Transform::unlisten_scale(const VectorHandler& h) {
  return remove_from(_scale_handlers, h);
}
void Transform::listen_rotation(const QuaternionHandler& h) {
  add_to(_rotation_handlers, h);
}
bool Transform::unlisten_rotation(const QuaternionHandler& h) {
  return remove_from(_rotation_handlers, h);
}
void Transform::listen_origin(const VectorHandler& h) {
  add_to(_origin_handlers, h);
}
bool Transform::unlisten_origin(const VectorHandler& h) {
  return remove_from(_origin_handlers, h);
}
void Transform::listen_parent(const ParentHandler& h) {
  add_to(_parent_handlers, h);
}
bool Transform::unlisten_parent(const ParentHandler& h) {
  return remove_from(_parent_handlers, h);
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using Builder = rt::TypeBuilder<Transform>;

// A handler list reads as an array of functions (null when it does not exist); an array written
// by name becomes a new list, anything else drops the list.
template <typename A>
void add_list(Builder& b, const char* name, std::shared_ptr<rt::HandlerList<A>> Transform::*field) {
  b.field(
      name,
      [field](Transform& t) {
        if (!(t.*field)) return Value();
        rt::Array items;
        for (const auto& h : (t.*field)->items()) items.push_back(handler_to_value(h));
        return Value::array(std::move(items));
      },
      [field](Transform& t, const Value& v) {
        if (!v.is_array()) {
          t.*field = nullptr;
          return;
        }
        auto list = std::make_shared<rt::HandlerList<A>>();
        for (const Value& item : *v.as_array()) list->add(handler_from_value<A>(item));
        t.*field = list;
      });
}

template <typename A>
void add_listening(Builder& b, const char* on, const char* off,
                   void (Transform::*listen)(const rt::Handler<A>&),
                   bool (Transform::*unlisten)(const rt::Handler<A>&)) {
  b.method(on, [listen](Transform& t, const Args& a) {
    (t.*listen)(handler_from_value<A>(rt::arg(a, 0)));
    return Value();
  });
  b.method(off, [unlisten](Transform& t, const Args& a) {
    return Value((t.*unlisten)(handler_from_value<A>(rt::arg(a, 0))));
  });
}

// pos, rotation and scale go through their accessors in both modes.
template <typename T>
void add_local_part(Builder& b, const char* name,
                    const std::shared_ptr<T>& (Transform::*get)() const,
                    const std::shared_ptr<T>& (Transform::*set)(std::shared_ptr<T>)) {
  Get<Transform> getter = [get](Transform& t) { return Value((t.*get)()); };
  Put<Transform> setter = [set](Transform& t, const Value& v) { (t.*set)(object<T>(v)); };
  b.property(name, getter, setter);
  b.field(name, getter, setter);
  b.method(std::string("get_") + name,
           [get](Transform& t, const Args&) { return Value((t.*get)()); });
  b.method(std::string("set_") + name, [set](Transform& t, const Args& a) {
    return Value((t.*set)(object<T>(rt::arg(a, 0))));
  });
}

// A part of the local side by name: a plain store, as a member's own writer makes it.
template <typename T, typename Touch>
void add_part(Builder& b, const char* name, MarkedRef<T, Touch> Transform::*field) {
  using Convert = rt::Convert<std::shared_ptr<T>>;
  b.field(
      name, [field](Transform& t) { return Convert::to((t.*field).ptr()); },
      [field](Transform& t, const Value& v) { t.*field = Convert::from(v); });
}

void add_fields(Builder& b) {
  b.field(
       "parent", [](Transform& t) { return Value(t.get_parent()); },
       [](Transform& t, const Value& v) {
         auto p = object<Transform>(v);
         for (Transform* a = p.get(); a; a = a->parent.lock().get())
           if (a == &t) throw Error("Transform.parent: a transform cannot be its own ancestor");
         t.parent = p;
       })
      .property(
          "parent", Get<Transform>([](Transform& t) { return Value(t.get_parent()); }),
          Put<Transform>([](Transform& t, const Value& v) { t.set_parent(object<Transform>(v)); }));
  add_part(b, "local", &Transform::local);
  b.property("local", Get<Transform>([](Transform& t) { return Value(t.get_local()); }),
             Put<Transform>([](Transform& t, const Value& v) { t.set_local(object<Spatial>(v)); }))
      .field("world", &Transform::world)
      .property(
          "world", Get<Transform>([](Transform& t) { return Value(t.get_world()); }),
          Put<Transform>([](Transform& t, const Value& v) { t.set_world(object<Spatial>(v)); }));
  add_part(b, "origin", &Transform::origin);
  b.property("origin", Get<Transform>([](Transform& t) { return Value(t.get_origin()); }),
             Put<Transform>([](Transform& t, const Value& v) { t.set_origin(object<Vector>(v)); }))
      .field("dirty", &Transform::dirty)
      .property("dirty", Get<Transform>([](Transform& t) { return Value(t.dirty); }),
                Put<Transform>([](Transform& t, const Value& v) { t.set_dirty(v.to_flag()); }));
  add_part(b, "_origin_undo_matrix", &Transform::_origin_undo_matrix);
  add_part(b, "_pos_matrix", &Transform::_pos_matrix);
  add_part(b, "_rotation_matrix", &Transform::_rotation_matrix);
  b.field("_setup", &Transform::_setup)
      .field("_cleaning", &Transform::_cleaning)
      .field("_destroying", &Transform::_destroying);
  add_local_part<Vector>(b, "pos", &Transform::get_pos, &Transform::set_pos);
  add_local_part<Quaternion>(b, "rotation", &Transform::get_rotation, &Transform::set_rotation);
  add_local_part<Vector>(b, "scale", &Transform::get_scale, &Transform::set_scale);
  add_list(b, "_clean_handlers", &Transform::_clean_handlers);
  add_list(b, "_dirty_handlers", &Transform::_dirty_handlers);
  add_list(b, "_pos_handlers", &Transform::_pos_handlers);
  add_list(b, "_rotation_handlers", &Transform::_rotation_handlers);
  add_list(b, "_scale_handlers", &Transform::_scale_handlers);
  add_list(b, "_origin_handlers", &Transform::_origin_handlers);
  add_list(b, "_parent_handlers", &Transform::_parent_handlers);
}

void add_operations(Builder& b) {
  using Plain = void (Transform::*)();
  for (auto [name, op] : {std::pair<const char*, Plain>{"destroy", &Transform::destroy},
                          {"clean_check", &Transform::clean_check},
                          {"clean", &Transform::clean},
                          {"propagate_clean", &Transform::propagate_clean},
                          {"propagate_dirty", &Transform::propagate_dirty}}) {
    b.method(name, [op](Transform& t, const Args&) {
      (t.*op)();
      return Value();
    });
  }
  using WithVector = void (Transform::*)(const VectorPtr&);
  for (auto [name, op] :
       {std::pair<const char*, WithVector>{"on_local_pos_change", &Transform::on_local_pos_change},
        {"on_local_scale_change", &Transform::on_local_scale_change},
        {"propagate_pos", &Transform::propagate_pos},
        {"propagate_scale", &Transform::propagate_scale},
        {"propagate_origin", &Transform::propagate_origin}}) {
    b.method(name, [op](Transform& t, const Args& a) {
      (t.*op)(object<Vector>(rt::arg(a, 0)));
      return Value();
    });
  }
  using WithQuaternion = void (Transform::*)(const QuaternionPtr&);
  for (auto [name, op] : {std::pair<const char*, WithQuaternion>{
                              "on_local_rotation_change", &Transform::on_local_rotation_change},
                          {"propagate_rotation", &Transform::propagate_rotation}}) {
    b.method(name, [op](Transform& t, const Args& a) {
      (t.*op)(object<Quaternion>(rt::arg(a, 0)));
      return Value();
    });
  }
  b.method("set_dirty",
           [](Transform& t, const Args& a) { return Value(t.set_dirty(rt::arg(a, 0).to_flag())); })
      .method("on_parent_cleaned",
              [](Transform& t, const Args&) {
                t.set_dirty(true);
                return Value();
              })
      .method("get_local", [](Transform& t, const Args&) { return Value(t.get_local()); })
      .method("set_local",
              [](Transform& t, const Args& a) {
                return Value(t.set_local(object<Spatial>(rt::arg(a, 0))));
              })
      .method("get_world", [](Transform& t, const Args&) { return Value(t.get_world()); })
      .method("set_world",
              [](Transform& t, const Args& a) {
                return Value(t.set_world(object<Spatial>(rt::arg(a, 0))));
              })
      .method("get_origin", [](Transform& t, const Args&) { return Value(t.get_origin()); })
      .method("set_origin",
              [](Transform& t, const Args& a) {
                return Value(t.set_origin(object<Vector>(rt::arg(a, 0))));
              })
      .method("get_parent", [](Transform& t, const Args&) { return Value(t.get_parent()); })
      .method("set_parent",
              [](Transform& t, const Args& a) {
                return Value(t.set_parent(object<Transform>(rt::arg(a, 0))));
              })
      .method("propagate_parent",
              [](Transform& t, const Args& a) {
                t.propagate_parent(object<Transform>(rt::arg(a, 0)));
                return Value();
              })
      .method("toString", [](Transform& t, const Args&) { return Value(t.toString()); });
  add_listening<Transform&>(b, "listen", "unlisten", &Transform::listen, &Transform::unlisten);
  add_listening<Transform&>(b, "listen_dirty", "unlisten_dirty", &Transform::listen_dirty,
                            &Transform::unlisten_dirty);
  add_listening<const VectorPtr&>(b, "listen_pos", "unlisten_pos", &Transform::listen_pos,
                                  &Transform::unlisten_pos);
  add_listening<const VectorPtr&>(b, "listen_scale", "unlisten_scale", &Transform::listen_scale,
                                  &Transform::unlisten_scale);
  add_listening<const QuaternionPtr&>(b, "listen_rotation", "unlisten_rotation",
                                      &Transform::listen_rotation, &Transform::unlisten_rotation);
  add_listening<const VectorPtr&>(b, "listen_origin", "unlisten_origin", &Transform::listen_origin,
                                  &Transform::unlisten_origin);
  add_listening<const TransformPtr&>(b, "listen_parent", "unlisten_parent",
                                     &Transform::listen_parent, &Transform::unlisten_parent);
}

rt::TypeInfo build_info() {
  Builder b("calvane.Transform", &Identified::info());
  b.factory([](const Args&) { return Transform::create(); });
  add_fields(b);
  add_operations(b);
  b.listed({"parent",
            "local",
            "world",
            "origin",
            "dirty",
            "pos",
            "rotation",
            "scale",
            "_origin_undo_matrix",
            "_pos_matrix",
            "_rotation_matrix",
            "_setup",
            "_cleaning",
            "_clean_handlers",
            "_dirty_handlers",
            "_pos_handlers",
            "_rotation_handlers",
            "_scale_handlers",
            "_origin_handlers",
            "_parent_handlers",
            "_destroying"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Transform::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Transform::type_info() const {
  return info();
}

}  // namespace calvane
