#include "renderer/spatial/Spatial.h"

#include <cstddef>

#include <cstring>

#include "renderer/math/ByName.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/MatrixTransform.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace calvane {

namespace {
// True when all of the object's listeners already are `Method` of `s`: hooking again would
// only rebuild the same handlers (this runs on every component change).
template <auto Method, typename T>
bool hooked(const Spatial* s, const LifeToken& life, const T& target,
            std::initializer_list<const Listener T::*> fields) {
  for (const Listener T::*f : fields)
    if (!is_bound<Method, double>(target.*f, s, life)) return false;
  return true;
}

// The callback rule: present and not ignored; called through a copy.
template <typename H, typename A>
void call_back(const Spatial& s, const H& callback, const A& arg) {
  if (!callback || s.ignore_listeners) return;
  callback.call_copy(arg);
}
}  // namespace

namespace spatial_detail {
// A reference finds its record at its own fixed place in it. The record is not standard-layout
// (it has virtual functions), so offsetof is the compiler's to support; with no virtual base,
// the compilers we build with place a member at one offset in every object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <int I>
void LinkTouch<I>::touch(void* ref) {
  static constexpr size_t offsets[] = {offsetof(Spatial, pos), offsetof(Spatial, rotation),
                                       offsetof(Spatial, scale), offsetof(Spatial, matrix)};
  pack_detail::owner_at<Spatial>(ref, offsets[I]).link_slot.mark();
}
#pragma GCC diagnostic pop
template struct LinkTouch<0>;
template struct LinkTouch<1>;
template struct LinkTouch<2>;
template struct LinkTouch<3>;
}  // namespace spatial_detail

Spatial::Spatial() {
  _setup = true;
  matrix = Matrix::create();
  _floats = matrix->float32array();
  set_pos(make_hot<Vector>());
  set_rotation(Quaternion::create());
  set_scale(Vector::create(1, 1, 1));
  _setup = false;
}

void Spatial::destroy() {
  matrix = nullptr;
  set_floats({});
  pos = nullptr;
  rotation = nullptr;
  scale = nullptr;
}

Spatial& Spatial::decompose(bool force) {
  if (!auto_decompose && !force) return *this;
  // a destroyed record has nothing to take apart
  if (!matrix) return *this;
  auto d = matrix->decompose();
  // the record is reused by the matrix: take the three objects before any callback runs
  VectorPtr p = d->pos, s = d->scale;
  QuaternionPtr q = d->rotation;
  set_pos(p);
  set_rotation(q);
  set_scale(s);
  return *this;
}

const MatrixPtr& Spatial::set_matrix(MatrixPtr m) {
  matrix = std::move(m);
  if (matrix) {
    // made before the deferred copy is dropped: a matrix without elements refuses the copy and
    // leaves the former one as it was
    auto made = matrix->float32array();
    set_floats(std::move(made));
  }
  return matrix;
}

namespace {
// Whether the handle is the only one on its view and the view the only one on its buffer: a
// write into it can be seen by nobody but its holder.
bool sole_sixteen(const zerv::api::buffers::Float32Array& list) {
  const auto& view = list.view();
  return view && view.use_count() == 1 && view->buffer && view->buffer.use_count() == 1 &&
         view->byteOffset == 0 && view->length == 16;
}
}  // namespace

const zerv::api::buffers::Float32Array& Spatial::floats() const {
  if (_floats_pending) {
    // nobody can tell a sole-held array written where it is from a new one
    if (!sole_sixteen(_floats)) _floats = zerv::api::buffers::Float32Array(16.0);
    std::memcpy(_floats.data(), _pending_floats.data(), sizeof _pending_floats);
    _floats_pending = false;
  }
  return _floats;
}

void Spatial::set_floats(zerv::api::buffers::Float32Array f) {
  _floats = std::move(f);
  _floats_pending = false;
}

void Spatial::propagate_pos(const VectorPtr& v) {
  call_back(*this, pos_changed, v);
}
void Spatial::propagate_rotation(const QuaternionPtr& q) {
  call_back(*this, rotation_changed, q);
}
void Spatial::propagate_scale(const VectorPtr& v) {
  call_back(*this, scale_changed, v);
}

const VectorPtr& Spatial::set_pos(VectorPtr v) {
  pos = std::move(v);
  return renew_pos();
}

const QuaternionPtr& Spatial::set_rotation(QuaternionPtr q) {
  rotation = std::move(q);
  return renew_rotation();
}

const VectorPtr& Spatial::set_scale(VectorPtr v) {
  scale = std::move(v);
  return renew_scale();
}

// What a setter does once the field holds its value: hook the object, then the callback.
const VectorPtr& Spatial::renew_pos() {
  renew_pos_alone();
  return pos;
}

bool Spatial::renew_pos_alone() {
  if (!pos) return true;
  // Hooking drops the listeners it replaces, whose ends may run code of others: not alone then.
  bool alone = true;
  if (!hooked<&Spatial::_pos_change>(this, _life, *pos,
                                     {&Vector::listen_x, &Vector::listen_y, &Vector::listen_z})) {
    Vector::Listen(*pos, guarded<&Spatial::_pos_change, double>(this, _life));
    alone = false;
  }
  if (pos_changed && !ignore_listeners) {
    // Most records are a transform's local placement: its handler is called directly, and when
    // the transform has nobody to tell, without the reference below.
    using ToTransform = Guarded<&Transform::on_local_pos_change, Transform, const VectorPtr&>;
    if (const ToTransform* found = pos_changed.target<ToTransform>()) {
      const ToTransform to = *found;
      if (!to.life.alive()) return alone;
      const Transform::PosChangeRest rest = to.obj->begin_local_pos_change();
      if (rest == Transform::PosChangeRest::none) return alone;
      VectorPtr current = pos;  // the transform's handlers may replace the field
      if (rest == Transform::PosChangeRest::handlers)
        to.obj->propagate_pos(current);
      else
        to.obj->on_local_pos_change(current);
      return false;
    }
    VectorPtr current = pos;  // the callback may replace the field
    pos_changed.call_copy(current);
    return false;
  }
  return alone;
}

const QuaternionPtr& Spatial::renew_rotation() {
  if (!rotation) return rotation;
  if (!hooked<&Spatial::_rotation_change>(this, _life, *rotation,
                                          {&Quaternion::listen_x, &Quaternion::listen_y,
                                           &Quaternion::listen_z, &Quaternion::listen_w}))
    Quaternion::Listen(*rotation, guarded<&Spatial::_rotation_change, double>(this, _life));
  if (rotation_changed && !ignore_listeners) {
    QuaternionPtr current = rotation;
    rotation_changed.call_copy(current);
  }
  return rotation;
}

const VectorPtr& Spatial::renew_scale() {
  if (!scale) return scale;
  if (!hooked<&Spatial::_scale_change>(this, _life, *scale,
                                       {&Vector::listen_x, &Vector::listen_y, &Vector::listen_z}))
    Vector::Listen(*scale, guarded<&Spatial::_scale_change, double>(this, _life));
  if (scale_changed && !ignore_listeners) {
    VectorPtr current = scale;
    scale_changed.call_copy(current);
  }
  return scale;
}

// Storing the field in itself changes nothing, so the setter's other steps run alone: no
// copy of the reference (each is two locked instructions in a threaded program), on every
// component change.
bool Spatial::_pos_change(double) {
  return renew_pos_alone();
}
void Spatial::_scale_change(double) {
  renew_scale();
}
void Spatial::_rotation_change(double) {
  renew_rotation();
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using Builder = rt::TypeBuilder<Spatial>;

template <typename A>
void add_callback(Builder& b, const char* name, rt::Handler<A> Spatial::*field) {
  b.field(
      name, [field](Spatial& s) { return handler_to_value(s.*field); },
      [field](Spatial& s, const Value& f) { s.*field = handler_from_value<A>(f); });
}

// A part's field by name: a plain store, as a member's own writer makes it (which marks).
template <typename T, typename Touch>
void add_link(Builder& b, const char* name, MarkedRef<T, Touch> Spatial::*field) {
  using Convert = rt::Convert<std::shared_ptr<T>>;
  b.field(
      name, [field](Spatial& s) { return Convert::to((s.*field).ptr()); },
      [field](Spatial& s, const Value& v) { s.*field = Convert::from(v); });
}

rt::TypeInfo build_info() {
  Builder b("calvane.Spatial");
  b.factory([](const Args&) { return Spatial::create(); });
  add_link(b, "pos", &Spatial::pos);
  add_link(b, "rotation", &Spatial::rotation);
  add_link(b, "scale", &Spatial::scale);
  add_link(b, "matrix", &Spatial::matrix);
  b.field("floats", Get<Spatial>([](Spatial& s) { return float_value(s.floats()); }),
          Put<Spatial>([](Spatial& s, const Value& v) { s.set_floats(float_handle(v)); }))
      .field("ignore_listeners", &Spatial::ignore_listeners)
      .field("auto_decompose", &Spatial::auto_decompose)
      .field("_setup", &Spatial::_setup)
      .property("pos", Get<Spatial>([](Spatial& s) { return Value(s.pos.ptr()); }),
                Put<Spatial>([](Spatial& s, const Value& v) { s.set_pos(object<Vector>(v)); }))
      .property(
          "rotation", Get<Spatial>([](Spatial& s) { return Value(s.rotation.ptr()); }),
          Put<Spatial>([](Spatial& s, const Value& v) { s.set_rotation(object<Quaternion>(v)); }))
      .property("scale", Get<Spatial>([](Spatial& s) { return Value(s.scale.ptr()); }),
                Put<Spatial>([](Spatial& s, const Value& v) { s.set_scale(object<Vector>(v)); }))
      .property("matrix", &Spatial::get_matrix, &Spatial::set_matrix);
  add_callback(b, "pos_changed", &Spatial::pos_changed);
  add_callback(b, "rotation_changed", &Spatial::rotation_changed);
  add_callback(b, "scale_changed", &Spatial::scale_changed);
  b.method("destroy",
           [](Spatial& s, const Args&) {
             s.destroy();
             return Value();
           })
      .method("decompose",
              [](Spatial& s, const Args& a) {
                const Value& force = rt::arg(a, 0);
                return self(s.decompose(force.is_null() ? true : force.to_flag()));
              })
      .method("get_matrix", [](Spatial& s, const Args&) { return Value(s.get_matrix()); })
      .method("set_matrix",
              [](Spatial& s, const Args& a) {
                return Value(s.set_matrix(object<Matrix>(rt::arg(a, 0))));
              })
      .method("propagate_pos",
              [](Spatial& s, const Args& a) {
                s.propagate_pos(object<Vector>(rt::arg(a, 0)));
                return Value();
              })
      .method("propagate_rotation",
              [](Spatial& s, const Args& a) {
                s.propagate_rotation(object<Quaternion>(rt::arg(a, 0)));
                return Value();
              })
      .method("propagate_scale",
              [](Spatial& s, const Args& a) {
                s.propagate_scale(object<Vector>(rt::arg(a, 0)));
                return Value();
              })
      .method(
          "set_pos",
          [](Spatial& s, const Args& a) { return Value(s.set_pos(object<Vector>(rt::arg(a, 0)))); })
      .method("set_rotation",
              [](Spatial& s, const Args& a) {
                return Value(s.set_rotation(object<Quaternion>(rt::arg(a, 0))));
              })
      .method("set_scale",
              [](Spatial& s, const Args& a) {
                return Value(s.set_scale(object<Vector>(rt::arg(a, 0))));
              })
      .method("_pos_change",
              [](Spatial& s, const Args& a) {
                s._pos_change(num(a, 0));
                return Value();
              })
      .method("_scale_change",
              [](Spatial& s, const Args& a) {
                s._scale_change(num(a, 0));
                return Value();
              })
      .method("_rotation_change",
              [](Spatial& s, const Args& a) {
                s._rotation_change(num(a, 0));
                return Value();
              })
      .listed({"pos", "rotation", "scale", "matrix", "floats", "ignore_listeners", "auto_decompose",
               "pos_changed", "rotation_changed", "scale_changed", "_setup"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Spatial::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Spatial::type_info() const {
  return info();
}

}  // namespace calvane
