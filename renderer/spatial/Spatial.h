#pragma once
// calvane::Spatial: one placement record: a position, a rotation, a scale, a matrix (with its
// 32-bit float copy) and three callbacks. It never composes the matrix from its parts; what it
// adds is a notification chain: it hooks its own listener into its position, rotation and scale
// objects and turns every component notification into one call of pos_changed,
// rotation_changed or scale_changed, with the whole object.
#include <array>
#include <memory>

#include "platform/api/buffers/Float32Array.h"
#include "renderer/math/Forward.h"
#include "renderer/math/HotPool.h"
#include "renderer/math/Listener.h"
#include "renderer/math/PackMark.h"
#include "runtime/Handler.h"
#include "runtime/Object.h"

namespace calvane {

namespace spatial_detail {
// What a record's reference to one of its parts (pos 0, rotation 1, scale 2, matrix 3) does
// when it is made to name another object: marks the record's `link_slot`.
template <int I>
struct LinkTouch {
  static void touch(void* ref);
};
}  // namespace spatial_detail

using VectorCallback = rt::Handler<const VectorPtr&>;
using QuaternionCallback = rt::Handler<const QuaternionPtr&>;

class Spatial : public rt::Object {
 public:
  // What a move of the position reads (the flag, the life, the callback, the field), together
  // in front, and the position next to what a cleaning reads: a move then fetches one or two
  // cache lines of the record, not four, ahead of the cleaning that reads most of them again.
  bool ignore_listeners = false;
  bool _setup = false;

 private:
  LifeToken _life;

 public:
  VectorCallback pos_changed;
  // Used as the shared pointers they hold; storing into one marks `link_slot`.
  MarkedRef<Vector, spatial_detail::LinkTouch<0>> pos;
  MarkedRef<Quaternion, spatial_detail::LinkTouch<1>> rotation;
  MarkedRef<Vector, spatial_detail::LinkTouch<2>> scale;
  MarkedRef<Matrix, spatial_detail::LinkTouch<3>> matrix;
  bool auto_decompose = false;

 private:
  // Next to `matrix` and `auto_decompose`, which a cleaning reads: the numbers it leaves for
  // the float copy lie in the cache lines it already fetched.
  mutable bool _floats_pending = false;
  std::array<float, 16> _pending_floats{};

 public:
  QuaternionCallback rotation_changed;
  VectorCallback scale_changed;
  // Marked whenever pos, rotation, scale or matrix is made to name another object: whoever
  // watches the record's parts learns it.
  PackSlot link_slot;

  Spatial();
  static SpatialPtr create() { return make_hot<Spatial>(); }
  Spatial(const Spatial&) = delete;
  Spatial& operator=(const Spatial&) = delete;

  void destroy();
  // Replaces pos, rotation and scale from the matrix when `force` or auto_decompose is set.
  Spatial& decompose(bool force = true);
  const MatrixPtr& get_matrix() const { return matrix; }
  const MatrixPtr& set_matrix(MatrixPtr m);
  // The elements of `matrix` as 32-bit floats, as of the last set_matrix (or cleaning).
  const zerv::api::buffers::Float32Array& floats() const;
  // A plain write of the float copy (as a write by name stores it).
  void set_floats(zerv::api::buffers::Float32Array f);
  // What a transform's cleaning stores after it rewrote `matrix` in place: the float copy of
  // these sixteen elements. Nobody reads the copy in most frames (the renderer reads the
  // matrix), so the numbers are kept here and the array is written when `floats` is next read,
  // into the held one when nobody else holds it, else into a new one.
  // Inline: every cleaning stores them, right after it wrote the numbers.
  void defer_floats(const double elements[16]) {
    for (int i = 0; i < 16; ++i) _pending_floats[i] = static_cast<float>(elements[i]);
    _floats_pending = true;
  }
  void propagate_pos(const VectorPtr& v);
  void propagate_rotation(const QuaternionPtr& q);
  void propagate_scale(const VectorPtr& v);
  const VectorPtr& set_pos(VectorPtr v);
  const QuaternionPtr& set_rotation(QuaternionPtr q);
  const VectorPtr& set_scale(VectorPtr v);
  // The listeners hooked into the component objects (the value is ignored).
  // True when the call ran nobody's code but this record's and its transform's own (hooking the
  // position, raising the transform's flag): the same call made again right after would repeat
  // that work and change nothing, so a vector that tells x, y (and z) in a row through this hook
  // tells it once.
  bool _pos_change(double);
  void _scale_change(double);
  void _rotation_change(double);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  const VectorPtr& renew_pos();
  // renew_pos, saying whether it ran nobody's code (as _pos_change says).
  bool renew_pos_alone();
  const QuaternionPtr& renew_rotation();
  const VectorPtr& renew_scale();
  mutable zerv::api::buffers::Float32Array _floats;
};

}  // namespace calvane
