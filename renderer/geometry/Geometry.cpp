#include "renderer/geometry/Geometry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Zerv.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/gl/GL_FFI.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Color.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Prefetch.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Pool.h"
#include "runtime/Reflect.h"
#include "runtime/UniqueId.h"

namespace calvane::geometry {

using zerv::modules::opengl::native::GL_FFI;

int32_t Geometry::_sequence_key = -1;

namespace {
int64_t creation_counter = 0;

// A present option is one holding a non-null value.
rt::Value option(const rt::RecordPtr& options, const char* name) {
  return options ? options->get(name) : rt::Value();
}
}  // namespace

namespace {
// The packed stores come from a pool of their own (rt::Pool). A batcher walks its geometry in
// the order it first packed them, so the stores one walk reads lie back to back. From the
// general heap, made at the first batch, they lay between the mark lists the parts made at the
// same time, a few kilobytes apart, and each geometry's first read of its store waited on
// memory.
// (The geometry's mark is not in this pool: it is made with the geometry, from the pool of what
// a frame reads, just after it, where the walk reads anyway; marks from a pool of their own
// measured slower.)
struct StorePoolTag;
// A store of n vertices is n units: the positions in the first half, the rest in the second.
constexpr size_t kStoreUnit = 2 * sizeof(Geometry::PackedRest);
using StorePool = rt::Pool<kStoreUnit, 256, StorePoolTag>;
}  // namespace

Geometry::Geometry() : _pack_mark(make_hot<PackMark>()) {}
// Parts that outlive the geometry drop its mark the next time they walk their marks.
Geometry::~Geometry() {
  _pack_mark->live = false;
  StorePool::get().give(_packed, _packed_size);
}

int32_t Geometry::vertex_limit() {
  auto renderer = RendererHooks::get_renderer();
  return renderer && renderer->batcher ? renderer->batcher->max_verts : 32768;
}

GeometryPtr Geometry::self() { return std::static_pointer_cast<Geometry>(shared_from_this()); }

void Geometry::init(const rt::RecordPtr& options) {
  uuid = rt::UniqueId::next();
  id = uuid;
  creation = ++creation_counter;
  vertices.clear();
  state = GeometryState::create();
  batchers.clear();
  transform = Transform::create();
  _final_vert_position = make_hot<Vector>(0, 0, 0, 0);
  color = nullptr;

  set_clip_rect(nullptr);
  set_clip(false);

  bool join = false;
  if (options) {
    rt::Value v = option(options, "depth");
    state->set_depth(v.is_null() ? state->depth : v.to_number());
    v = option(options, "group");
    state->set_group(v.is_null() ? state->group : rt::Convert<int>::from(v));
    v = option(options, "texture");
    state->set_texture(v.is_null() ? state->texture : v.object_as<Texture>());
    v = option(options, "clip_rect");
    state->set_clip_rect(v.is_null() ? state->clip_rect : v.object_as<Rectangle>());
    v = option(options, "primitive_type");
    state->set_primitive_type(v.is_null() ? state->primitive_type : rt::Convert<int>::from(v));
    v = option(options, "shader");
    state->set_shader(v.is_null() ? state->shader : v.object_as<Shader>());

    v = option(options, "id");
    if (!v.is_null()) id = v.is_string() ? v.as_string() : rt::json_stringify(v);

    v = option(options, "pos");
    transform->set_pos(v.is_null() ? transform->get_pos() : v.object_as<Vector>());
    v = option(options, "rotation");
    transform->set_rotation(v.is_null() ? transform->get_rotation() : v.object_as<Quaternion>());
    v = option(options, "scale");
    transform->set_scale(v.is_null() ? transform->get_scale() : v.object_as<Vector>());
    v = option(options, "origin");
    transform->set_origin(v.is_null() ? transform->get_origin() : v.object_as<Vector>());

    immediate = option(options, "immediate").to_flag();
    v = option(options, "visible");
    set_visible(v.is_null() ? true : v.to_flag());
    v = option(options, "color");
    auto c = v.object_as<Color>();
    set_color(c ? c : Color::create());

    // A present no_batcher_add reads as its name says: true keeps the geometry out.
    join = !option(options, "no_batcher_add").to_flag();
  } else {
    set_color(Color::create());
  }

  ++_sequence_key;
  key = std::make_shared<GeometryKey>();
  key->creation = creation;
  refresh_key();

  transform->id = uuid;
  transform->name = id;

  if (options && join) {
    if (auto batcher = option(options, "batcher").object_as<Batcher>()) batcher->add(self());
  }
}

std::string Geometry::key_string() const {
  auto number = [](double v) { return rt::number_to_string(v); };
  return "ts: " + number(key->timestamp) + "\nsequence: " + number(key->sequence) +
         "\nprimitive_type: " + number(key->primitive_type) +
         "\ntexture: " + (key->texture ? key->texture->id : std::string("null")) +
         "\nshader: " + (key->shader ? key->shader->id : std::string("null")) +
         "\ngroup: " + number(key->group) + "\ndepth: " + number(key->depth) +
         "\nclip: " + (key->clip ? "true" : "false");
}

void Geometry::refresh_key() {
  key->uuid = uuid;
  key->timestamp = zerv::Zerv::get_timestamp();
  key->sequence = _sequence_key;
  key->primitive_type = state->primitive_type;
  key->texture = state->texture;
  key->shader = state->shader;
  key->group = state->group;
  key->depth = state->depth;
  key->clip = state->clip;
}

void Geometry::str() {
  if (!state->log) return;
  state->str();
  state->log = false;
}

void Geometry::drop(bool remove) {
  if (remove && added) {
    auto me = self();
    auto holders = batchers;
    for (auto& weak : holders)
      if (auto b = weak.lock()) b->remove(me, true);
    batchers.clear();
    added = false;
  }
  if (transform) {
    transform->destroy();
    transform = nullptr;
  }
  // The static buffers belong to this geometry alone and go with it.
  for (GLBufferPtr* buffer : {&static_vertex_buffer, &static_tcoord_buffer, &static_vcolor_buffer,
                              &static_normal_buffer}) {
    if (*buffer && !(*buffer)->invalidated) GL_FFI::deleteBuffer(*buffer);
    *buffer = nullptr;
  }
  submitted = false;
  dropped = true;
}

void Geometry::add(const VertexPtr& v) {
  if (!v) return;
  int32_t limit = vertex_limit();
  if (static_cast<int64_t>(vertices.size()) + 1 > limit)
    throw GeometryError(id + " / Currently a single geometry cannot exceed the maximum vert count of " +
                        std::to_string(limit));
  vertices.push_back(v);
}

void Geometry::remove(const VertexPtr& v) {
  auto it = std::find(vertices.begin(), vertices.end(), v);
  if (it != vertices.end()) vertices.erase(it);
}

namespace {
// One vertex as a batch packs it.
struct Unpacked {
  double pos[4] = {};
  Geometry::PackedRest rest{};
};

// Parts of a vertex cleared by name pack as zeros rather than fault.
Unpacked pack_vertex(const Vertex& v) {
  Unpacked out;
  if (const Vector* p = v.pos.get()) {
    out.pos[0] = p->x;
    out.pos[1] = p->y;
    out.pos[2] = p->z;
    out.pos[3] = p->w;
  }
  if (v.uv && v.uv->uv0) {
    const TextureCoord& uv = *v.uv->uv0;
    out.rest.uv[0] = static_cast<float>(uv.u);
    out.rest.uv[1] = static_cast<float>(uv.v);
    out.rest.uv[2] = static_cast<float>(uv.w);
    out.rest.uv[3] = static_cast<float>(uv.t);
  }
  if (const Color* c = v.color.get()) {
    out.rest.rgba[0] = static_cast<float>(c->r);
    out.rest.rgba[1] = static_cast<float>(c->g);
    out.rest.rgba[2] = static_cast<float>(c->b);
    out.rest.rgba[3] = static_cast<float>(c->a);
  }
  return out;
}

bool same_bits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
constexpr double kPositiveZero = 0.0;

// Vertex `i`'s position as the store keeps it, z and w included.
inline void stored_position(const Geometry::PackedStore& s, size_t i, double (&out)[4]) {
  if (s.flat) {
    out[0] = s.pos[2 * i];
    out[1] = s.pos[2 * i + 1];
    out[2] = kPositiveZero;
    out[3] = s.w;
  } else {
    std::memcpy(out, s.pos + 4 * i, sizeof out);
  }
}

// Float `index` of `list` when `count` floats from there lie inside it, else null. The same
// checks as the view's own `data`, which runs them out of line, once a list and geometry.
[[gnu::always_inline]] inline float* floats_at(const Geometry::Float32Array& list,
                                                int32_t index, int64_t count) {
  const zerv::api::buffers::ArrayBufferView* view = list.view().get();
  if (!view || index < 0 || (static_cast<int64_t>(index) + count) * 4 > view->byteLength)
    return nullptr;
  const zerv::api::buffers::ArrayBuffer* buffer = view->buffer.get();
  if (!buffer) return nullptr;
  // A view outside its buffer: the view's own access raises its range error.
  if (view->byteOffset < 0 || view->byteLength < 0 ||
      int64_t{view->byteOffset} + view->byteLength > buffer->get_length())
    return reinterpret_cast<float*>(list.data()) + index;
  return reinterpret_cast<float*>(const_cast<uint8_t*>(buffer->data()) + view->byteOffset) +
         index;
}

// Whether two matrices hold the same sixteen numbers, bit for bit. A moving geometry's matrix
// differs first in its translation, so that is compared first; a still one compares all
// sixteen inline rather than through the library's memcmp.
inline bool same_matrix_bits(const double* a, const double* b) {
  auto bits = [](const double* p, int i) {
    uint64_t u;
    std::memcpy(&u, p + i, sizeof u);
    return u;
  };
  if ((bits(a, 12) ^ bits(b, 12)) | (bits(a, 13) ^ bits(b, 13))) return false;
  uint64_t diff = 0;
  for (int i = 0; i < 16; ++i) diff |= bits(a, i) ^ bits(b, i);
  return diff == 0;
}
}  // namespace

namespace {
std::atomic<uint64_t> store_serials{0};

// Whether `to` and `co` hold the store's coordinates and colours, bit for bit.
bool holds_rest(const Geometry::PackedStore& store, const float* to, const float* co) {
  for (size_t i = 0; i < store.size; ++i) {
    const Geometry::PackedRest& r = store.rest[i];
    if (std::memcmp(to, r.uv, sizeof r.uv) != 0 || std::memcmp(co, r.rgba, sizeof r.rgba) != 0)
      return false;
    to += 4;
    co += 4;
  }
  return true;
}

// Where the world matrix puts a packed position (x, y, z, w), in double, as every batch
// writes it.
inline void place(const double* m, const double (&v)[4], double& x, double& y, double& z,
                  double& w) {
  x = m[4] * v[1] + m[0] * v[0] + m[8] * v[2] + m[12];
  y = m[5] * v[1] + m[1] * v[0] + m[9] * v[2] + m[13];
  z = m[6] * v[1] + m[2] * v[0] + m[10] * v[2] + m[14];
  w = v[3];
}
}  // namespace

void Geometry::repack() {
  const size_t n = vertices.size();
  if (n != _packed_size) {
    StorePool::get().give(_packed, _packed_size);
    _packed = static_cast<double*>(StorePool::get().take(n));
    _packed_size = static_cast<uint32_t>(n);
  }
  _pack_mark->stale = false;
  _packed_changes = vertices.changes();
  _store_serial = ++store_serials;
  PackedRest* rest = reinterpret_cast<PackedRest*>(_packed + 4 * n);
  // Flat when every z is +0 and every w has the first one's bits: the same numbers go into
  // the same operations then, so the writer's floats are the very ones of the whole position.
  bool flat = n > 0;
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = *vertices.list()[i];
    const Unpacked u = pack_vertex(v);
    std::memcpy(_packed + 4 * i, u.pos, sizeof u.pos);
    rest[i] = u.rest;
    flat = flat && same_bits(&u.pos[2], &kPositiveZero, sizeof(double)) &&
           same_bits(&u.pos[3], _packed + 3, sizeof(double));
    // Every part read above marks this geometry when stored into.
    v.pack_slot.add(_pack_mark);
    if (v.pos) v.pos->pack_slot.add(_pack_mark);
    if (v.color) v.color->pack_slot.add(_pack_mark);
    if (v.uv) {
      v.uv->pack_slot.add(_pack_mark);
      if (v.uv->uv0) v.uv->uv0->pack_slot.add(_pack_mark);
    }
  }
  // Flat: x and y side by side from the start (each pair moves no later than it was read),
  // then the common w unless the form says it.
  _packed_form = Form::whole;
  if (flat) {
    const double w = _packed[3];
    for (size_t i = 0; i < n; ++i) {
      _packed[2 * i] = _packed[4 * i];
      _packed[2 * i + 1] = _packed[4 * i + 1];
    }
    constexpr double one = 1.0;
    if (same_bits(&w, &kPositiveZero, sizeof w)) {
      _packed_form = Form::flat_w0;
    } else if (same_bits(&w, &one, sizeof w)) {
      _packed_form = Form::flat_w1;
    } else {
      _packed_form = Form::flat_w_kept;
      _packed[2 * n] = w;
    }
  }
}

void Geometry::check_packed() const {
  const PackedStore store = store_view();
  for (size_t i = 0; i < _packed_size; ++i) {
    const Unpacked fresh = pack_vertex(*vertices[i]);
    double pos[4];
    stored_position(store, i, pos);
    if (same_bits(pos, fresh.pos, sizeof pos) &&
        same_bits(&store.rest[i], &fresh.rest, sizeof fresh.rest))
      continue;
    std::fprintf(stderr,
                 "ostrevel: geometry %s reused packed vertex %zu of %u, but its parts were "
                 "stored into without marking it\n",
                 id.c_str(), i, _packed_size);
    std::abort();
  }
}

Geometry::PackedStore Geometry::packed() {
  if (!packed_current()) {
    repack();
  } else {
#ifdef OSTREVEL_PACK_CHECK
    check_packed();
#endif
  }
  return store_view();
}

// Made inline in both batches: it runs once per geometry of every walk.
[[gnu::always_inline]] inline const double* Geometry::batch_matrix(double (&spare)[16]) {
  const MatrixElements& e = transform->clean_world()->matrix->elements;
  if (e.size() >= 16) [[likely]]
    return e.data();
  std::fill(std::begin(spare), std::end(spare), 0.0);
  std::copy(e.begin(), e.end(), spare);
  return spare;
}

namespace {
// The writer's loop, with the coordinates and colour copied or left as they are (`Copy`), over
// whole positions or flat ones (`Flat`: x and y, z +0, w the store's).
template <bool Copy, bool Flat>
[[gnu::always_inline]] inline void write_floats(const Geometry::PackedStore& s, const double* m,
                                                float* po, float* to, float* co,
                                                double (&last)[4]) {
  const double* p = s.pos;
  const Geometry::PackedRest* r = s.rest;
  constexpr size_t stride = Flat ? 2 : 4;
  double z = 0, w = 0;
#if defined(__SSE2__)
  // x and y side by side: each lane does the scalar expression's operations in its order, so
  // each float is the one `place` gives, to the bit (non-finite and signed zeros included).
  // Only where two NaNs of different bits meet in one operation may the NaN kept differ: which
  // operand's NaN survives is the compiler's choice of operand order, in the scalar code too.
  const __m128d m01 = _mm_loadu_pd(m), m45 = _mm_loadu_pd(m + 4), m89 = _mm_loadu_pd(m + 8),
                m1213 = _mm_loadu_pd(m + 12);
  const double m2 = m[2], m6 = m[6], m10 = m[10], m14 = m[14];
  __m128d xy = _mm_setzero_pd();
  for (const double* end = p + stride * s.size; p != end; p += stride, po += 4) {
    const double vx = p[0], vy = p[1], vz = Flat ? kPositiveZero : p[2];
    xy = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(m45, _mm_set1_pd(vy)),
                                          _mm_mul_pd(m01, _mm_set1_pd(vx))),
                               _mm_mul_pd(m89, _mm_set1_pd(vz))),
                    m1213);
    z = m6 * vy + m2 * vx + m10 * vz + m14;
    w = Flat ? s.w : p[3];
    _mm_storeu_ps(po, _mm_movelh_ps(_mm_cvtpd_ps(xy), _mm_cvtpd_ps(_mm_set_pd(w, z))));
    if constexpr (Copy) {
      _mm_storeu_ps(to, _mm_loadu_ps(r->uv));
      _mm_storeu_ps(co, _mm_loadu_ps(r->rgba));
      ++r;
      to += 4;
      co += 4;
    }
  }
  _mm_storeu_pd(last, xy);
#else
  double x = 0, y = 0;
  for (size_t i = 0; i < s.size; ++i, po += 4) {
    double v[4];
    stored_position(s, i, v);
    place(m, v, x, y, z, w);
    po[0] = static_cast<float>(x);
    po[1] = static_cast<float>(y);
    po[2] = static_cast<float>(z);
    po[3] = static_cast<float>(w);
    if constexpr (Copy) {
      std::memcpy(to, r->uv, sizeof r->uv);
      std::memcpy(co, r->rgba, sizeof r->rgba);
      ++r;
      to += 4;
      co += 4;
    }
  }
  last[0] = x;
  last[1] = y;
#endif
  last[2] = z;
  last[3] = w;
}

template <bool Copy>
[[gnu::always_inline]] inline void write_either(const Geometry::PackedStore& s, const double* m,
                                                float* po, float* to, float* co,
                                                double (&last)[4]) {
  if (s.flat)
    write_floats<Copy, true>(s, m, po, to, co, last);
  else
    write_floats<Copy, false>(s, m, po, to, co, last);
}
}  // namespace

// In line in every batch, right after the vertices it was taken from.
[[gnu::always_inline]] inline void Geometry::set_final_position(const double (&last)[4]) {
  _final_vert_position->x = last[0];
  _final_vert_position->y = last[1];
  _final_vert_position->z = last[2];
  _final_vert_position->w = last[3];
}

void Geometry::write_vertices(const PackedStore& store, const double* m, float* po, float* to,
                              float* co, double (&last)[4]) {
  if (to)
    write_either<true>(store, m, po, to, co, last);
  else
    write_either<false>(store, m, po, nullptr, nullptr, last);
}

// A write that would leave a list goes through the checked element path, which raises the
// range error after the vertices before it are written, as a plain walk would.
void Geometry::write_checked(const PackedStore& store, const double* m, int32_t pi,
                             int32_t ti, int32_t ci, Float32Array& P, Float32Array& T,
                             Float32Array& C, double (&last)[4]) {
  double x2 = 0, y2 = 0, z2 = 0, w = 0;
  auto put = [](Float32Array& list, int32_t& index, const float* f) {
    for (int k = 0; k < 4; ++k) list[index + k] = f[k];
    index += 4;
  };
  for (size_t i = 0; i < store.size; ++i) {
    double v[4];
    stored_position(store, i, v);
    place(m, v, x2, y2, z2, w);
    const float pos[4] = {static_cast<float>(x2), static_cast<float>(y2), static_cast<float>(z2),
                          static_cast<float>(w)};
    put(P, pi, pos);
    put(T, ti, store.rest[i].uv);
    put(C, ci, store.rest[i].rgba);
  }
  last[0] = x2;
  last[1] = y2;
  last[2] = z2;
  last[3] = w;
}

// In line: for a geometry's few vertices, the calls (nine arguments, some on the stack) cost
// about as much as writing them.
[[gnu::always_inline]] inline void Geometry::write_packed(const PackedStore& store,
                                                          const double* m, int32_t pi,
                                                          int32_t ti, int32_t ci,
                                                          Float32Array& P, Float32Array& T,
                                                          Float32Array& C, double (&last)[4]) {
  const int64_t n = static_cast<int64_t>(store.size);
  float* po = floats_at(P, pi, 4 * n);
  float* to = floats_at(T, ti, 4 * n);
  float* co = floats_at(C, ci, 4 * n);
  if (po && to && co) [[likely]]
    write_either<true>(store, m, po, to, co, last);
  else
    write_checked(store, m, pi, ti, ci, P, T, C, last);
  set_final_position(last);
}

void Geometry::batch(int32_t pi, int32_t ti, int32_t ci, int32_t, Float32Array& P,
                     Float32Array& T, Float32Array& C, Float32Array&) {
  // A dropped geometry has no transform and draws nothing.
  if (!transform || vertices.empty()) return;
  double spare[16];
  const double* m = batch_matrix(spare);
  double last[4];
  write_packed(packed(), m, pi, ti, ci, P, T, C, last);
}

#ifdef OSTREVEL_PACK_CHECK
void Geometry::check_left(const PackedStore& store, const double* m, const float* po,
                          const float* to, const float* co) const {
  for (size_t i = 0; i < store.size; ++i) {
    const PackedRest& v = store.rest[i];
    double p[4], x, y, z, w;
    stored_position(store, i, p);
    place(m, p, x, y, z, w);
    const float pos[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                          static_cast<float>(w)};
    const char* list = nullptr;
    if (po && std::memcmp(po + 4 * i, pos, sizeof pos) != 0)
      list = "position";
    else if (std::memcmp(to + 4 * i, v.uv, sizeof v.uv) != 0)
      list = "coordinate";
    else if (std::memcmp(co + 4 * i, v.rgba, sizeof v.rgba) != 0)
      list = "colour";
    if (!list) continue;
    std::fprintf(stderr,
                 "ostrevel: geometry %s left vertex %zu of %zu to the %s floats of its last "
                 "batch, but the list no longer holds them\n",
                 id.c_str(), i, store.size, list);
    std::abort();
  }
}
#endif

unsigned Geometry::batch_over(int32_t index, Float32Array& P, Float32Array& T, Float32Array& C,
                              Written& written) {
  if (!transform || vertices.empty()) {
    written.store = 0;
    return 0;
  }
  // The matrix's own numbers: nothing from here to the end of the batch runs code that could
  // write or replace the world matrix.
  double spare[16];
  const double* m = batch_matrix(spare);
  const PackedStore store = packed();
  const int64_t n = static_cast<int64_t>(store.size);
  float* po = floats_at(P, index, 4 * n);
  float* to = floats_at(T, index, 4 * n);
  float* co = floats_at(C, index, 4 * n);
  // The coordinates and colours depend on the store alone: the same packing at the same float
  // finds them in place, whatever the matrix did.
  const bool placed =
      written.store == _store_serial && written.index == index && po && to && co;
  if (placed && same_matrix_bits(written.m, m)) {
#ifdef OSTREVEL_PACK_CHECK
    check_left(store, m, po, to, co);
#endif
    set_final_position(written.last);
    return 0;
  }
  // Marked unknown first: a range error part way leaves floats nobody recorded.
  written.store = 0;
  unsigned lists = all_lists;
  // Not known to be in place, the coordinates and colours may be there all the same (the
  // geometry before at that float had the same, as sprites of one picture do): then they stay,
  // and the lists' change is the positions alone.
  if (placed || (po && to && co && holds_rest(store, to, co))) {
#ifdef OSTREVEL_PACK_CHECK
    check_left(store, m, nullptr, to, co);
#endif
    write_vertices(store, m, po, nullptr, nullptr, written.last);
    set_final_position(written.last);
    lists = position_list;
  } else if (po && to && co) [[likely]] {
    write_vertices(store, m, po, to, co, written.last);
    set_final_position(written.last);
  } else {
    write_packed(store, m, index, index, index, P, T, C, written.last);
  }
  written.store = _store_serial;
  written.index = index;
  std::memcpy(written.m, m, sizeof written.m);
  return lists;
}

namespace {
using prefetch::ask;
using prefetch::ask_numbers;
using prefetch::ask_whole;
}  // namespace

// Of a geometry the walk does not batch (dropped, hidden, locked) it reads only the flags and,
// drawing, the state (asked for by the drawing pass): its transform and store are never cleaned
// nor packed, so they stay dirty and stale, and asking for them walked the parent chain and
// every vertex of each such geometry, frame after frame, through pointers read from lines asked
// for only a few steps before. The flags lie on a line asked for 12 ahead.
const Geometry* BatchAhead::batched_now(size_t at) const {
  const Geometry* g = geometry(at);
  return g && !g->dropped && g->visible && !g->locked ? g : nullptr;
}

BatchAhead::BatchAhead(const std::vector<GeometryPtr>& list, size_t first, bool on)
    : _list(list), _on(on) {
  if (!on) return;
  for (size_t d = 0; d < 8; ++d) _batched[(first + d) % kRing] = batched_now(first + d);
}

void prefetch_batch(const std::vector<GeometryPtr>& list, size_t at) {
  BatchAhead(list, at).step(at);
}

namespace {
// What a cleaning that works out the local side reads, in three steps from far to near: each
// reads only lines the one before asked for. A cleaning reads the transform through to its
// last fields (its handler lists and what it knows of the matrices it made), most of a dozen
// lines; the records' links and the numbers it reads may lie on their second lines.
// A vector's numbers, often on its second line.
[[gnu::always_inline]] inline void ask_numbers_of(const Vector* v) {
  if (!v) return;
  ask(&v->x);
  ask(&v->z);
}

[[gnu::always_inline]] inline void ask_cleaning_far(const Transform* t) {
  ask_whole(t);
  if (const Spatial* l = t->local.get()) {
    ask(&l->pos);
    ask(&l->matrix);
  }
  if (!t->_rest_quiet) ask_numbers_of(t->origin.get());
  ask(t->_pos_matrix.get());
  // a quiet rest keeps its rotation and origin matrices as they are
  if (!t->_rest_quiet) {
    ask(t->_rotation_matrix.get());
    ask(t->_origin_undo_matrix.get());
  }
}

[[gnu::always_inline]] inline void ask_cleaning_near(const Transform* t) {
  if (const Spatial* l = t->local.get()) {
    ask_numbers_of(l->pos.get());
    // a quiet rest is not read again
    if (!t->_rest_quiet) ask_numbers_of(l->scale.get());
    if (const Quaternion* q = l->rotation.get(); q && !t->_rest_quiet) {
      ask(&q->x);
      ask(&q->w);
    }
    ask(l->matrix.get());
  }
  ask_numbers(t->_pos_matrix);
  if (!t->_rest_quiet) {
    ask_numbers(t->_rotation_matrix);
    ask_numbers(t->_origin_undo_matrix);
  }
}

[[gnu::always_inline]] inline void ask_cleaning_nearest(const Transform* t) {
  if (const Spatial* l = t->local.get()) ask_numbers(l->matrix);
}

// The parent a dirty transform's cleaning cleans first (an entity moved since the last frame,
// under which its visual's quad sits), or null. Its fields were asked for 7 ahead.
[[gnu::always_inline]] inline const Transform* moved_parent(const Transform* t) {
  if (!t->dirty) return nullptr;
  const Transform* p = t->live_parent_at();
  return p && p->dirty && !p->_local_quiet ? p : nullptr;
}
}  // namespace

void BatchAhead::step(size_t at) {
  if (!_on) return;
  auto geometry = [&](size_t d) { return this->geometry(at + d); };
  auto batched = [&](size_t d) { return this->batched(at + d); };
  // Every hop reads only a line asked for at a larger distance, so the walk itself never waits.
  // A clean transform's batch reads its world matrix alone; only a dirty one, which cleans,
  // reads its placements and the scratch matrices (on a mostly still screen asking for those
  // too cost more than it saved).
  if (const Geometry* g = geometry(12)) {
    ask(g);
    ask(reinterpret_cast<const char*>(g) + 64);
    // the walk's own tests (dropped, visible, locked) lie past the batch's fields
    ask(&g->locked);
  }
  _batched[(at + 8) % kRing] = batched_now(at + 8);
  if (const Geometry* g = batched(8)) {
    ask(g->_pack_mark.get());
    ask(g->_final_vert_position.get());
    if (const Transform* t = g->transform.get()) {
      ask(t);
      ask(&t->dirty);
    }
  }
  // A transform under a parent (a visual's quad under its entity) cleans from the parent's
  // world, which the scene's update left long ago: the parent's life count, its fields, its
  // world record and that record's numbers are asked for a hop at a time, each only once the
  // line it is found from was asked for. The first addresses come from the parent as its child
  // last saw it; nothing is read through it before live_parent_at says it is there.
  if (const Geometry* g = batched(7)) {
    if (const Transform* t = g->transform.get(); t && t->dirty) {
      if (const Transform* p = t->parent_seen_at()) {
        // the life count lies just before an object made together with it
        ask(reinterpret_cast<const char*>(p) - 8);
        ask(p);
        ask(&p->parent);
        ask(&p->world);
        ask(&p->dirty);
        ask(&p->_destroying);
      }
    }
  }
  if (const Geometry* g = batched(4)) {
    if (const Transform* t = g->transform.get(); t && t->dirty)
      if (const Transform* p = t->live_parent_at())
        if (const Spatial* w = p->world.get()) ask(&w->matrix);
  }
  if (const Geometry* g = batched(2)) {
    if (const Transform* t = g->transform.get(); t && t->dirty)
      if (const Transform* p = t->live_parent_at())
        if (const Spatial* w = p->world.get()) ask_numbers(w->matrix);
  }
  if (const Geometry* g = batched(5)) {
    if (g->packed_current()) {
      ask(g->_packed);
    } else {
      ask(g->vertices.data());
    }
    ask(g->state.get());
    if (const Transform* t = g->transform.get()) {
      // the record's matrix link lies past its first line
      if (const Spatial* w = t->world.get()) ask(&w->matrix);
      if (t->dirty && t->_local_quiet) {
        // A quiet child copies its parent's world into its own and reads nothing of its local
        // side: its links to the parent and the world (beside the clean list), and the parent
        // as last seen (its last line).
        ask(&t->parent);
        ask(&t->world);
        ask(reinterpret_cast<const char*>(t) + sizeof(Transform) - 1);
      } else if (t->dirty) {
        ask_cleaning_far(t);
      }
      if (const Transform* p = moved_parent(t)) ask_cleaning_far(p);
    }
  }
  if (const Geometry* g = batched(3)) {
    const bool stale = !g->packed_current();
    if (stale)
      for (const VertexPtr& v : g->vertices) ask(v.get());
    if (const Transform* t = g->transform.get()) {
      if (const Spatial* w = t->world.get()) ask(w->matrix.get());
      if (t->dirty && !t->_local_quiet) ask_cleaning_near(t);
      if (const Transform* p = moved_parent(t)) ask_cleaning_near(p);
    }
  }
  if (const Geometry* g = batched(1)) {
    if (!g->packed_current()) {
      for (const VertexPtr& v : g->vertices) {
        ask(v->pos.get());
        ask(v->uv.get());
        ask(v->color.get());
      }
    } else {
      // the positions past their first line (a moving geometry reads no more of its store)
      const size_t bytes = g->position_bytes();
      if (bytes > 64)
        prefetch::ask_span(reinterpret_cast<const char*>(g->_packed) + 64,
                           std::min<size_t>(bytes, 256) - 64);
    }
    if (const Transform* t = g->transform.get()) {
      if (const Spatial* w = t->world.get()) ask_numbers(w->matrix);
      if (t->dirty && !t->_local_quiet) ask_cleaning_nearest(t);
      if (const Transform* p = moved_parent(t)) ask_cleaning_nearest(p);
    }
  }
}

void Geometry::batch_into_arrays(std::vector<double>& P, std::vector<double>& T,
                                 std::vector<double>& C, std::vector<double>& N) {
  if (!transform) return;
  const Matrix& matrix = *transform->get_world()->matrix;
  double m[16];
  for (size_t i = 0; i < 16; ++i) m[i] = matrix.at(i);
  for (const VertexPtr& v : vertices) {
    if (!v->pos || !v->uv || !v->uv->uv0 || !v->color || !v->normal) continue;
    const Vector& p = *v->pos;
    P.insert(P.end(), {m[4] * p.y + m[0] * p.x + m[8] * p.z + m[12],
                       m[5] * p.y + m[1] * p.x + m[9] * p.z + m[13],
                       m[6] * p.y + m[2] * p.x + m[10] * p.z + m[14], p.w});
    const TextureCoord& uv = *v->uv->uv0;
    T.insert(T.end(), {uv.u, uv.v, uv.w, uv.t});
    C.insert(C.end(), {v->color->r, v->color->g, v->color->b, v->color->a});
    N.insert(N.end(), {v->normal->x, v->normal->y, v->normal->z, v->normal->w});
  }
}

void Geometry::translate(const Vector& o) {
  if (!transform) return;
  const VectorPtr& p = transform->get_pos();
  p->set_xyz(p->x + o.x, p->y + o.y, p->z + o.z);
}

bool Geometry::set_locked(bool v) { return locked = v; }
bool Geometry::set_dirty(bool v) { return dirty = v; }

void Geometry::refresh() {
  // A dropped geometry belongs to no tree any more; its key stays as it was.
  if (dropped) return;
  auto me = self();
  auto holders = batchers;
  for (auto& weak : holders)
    if (auto b = weak.lock()) b->remove(me, false);
  if (dirty_primitive_type) {
    dirty_primitive_type = false;
    state->set_primitive_type(shadow_primitive_type);
  }
  if (dirty_texture) {
    dirty_texture = false;
    state->set_texture(shadow_texture);
  }
  if (dirty_shader) {
    dirty_shader = false;
    state->set_shader(shadow_shader);
  }
  if (dirty_group) {
    dirty_group = false;
    state->set_group(shadow_group);
  }
  if (dirty_depth) {
    dirty_depth = false;
    state->set_depth(shadow_depth);
  }
  if (dirty_clip) {
    dirty_clip = false;
    state->set_clip(shadow_clip);
  }
  refresh_key();
  for (auto& weak : holders)
    if (auto b = weak.lock()) b->add(me, false);
}

int32_t Geometry::get_primitive_type() const { return state->primitive_type; }
int32_t Geometry::set_primitive_type(int32_t v) {
  if (v != state->primitive_type) pend(shadow_primitive_type, dirty_primitive_type, v);
  return primitive_type = v;
}

TexturePtr Geometry::get_texture() const { return state->texture; }
TexturePtr Geometry::set_texture(TexturePtr v) {
  if (v != state->texture) pend(shadow_texture, dirty_texture, v);
  return texture = std::move(v);
}

bool Geometry::set_visible(bool v) { return visible = v; }

ColorPtr Geometry::set_color(ColorPtr c) {
  for (const VertexPtr& v : vertices) v->color = c;
  return color = std::move(c);
}

ShaderPtr Geometry::get_shader() const { return state->shader; }
ShaderPtr Geometry::set_shader(ShaderPtr v) {
  if (v != state->shader) pend(shadow_shader, dirty_shader, v);
  return shader = std::move(v);
}

double Geometry::get_depth() const { return state->depth; }
double Geometry::set_depth(double v) {
  if (!(v == state->depth)) pend(shadow_depth, dirty_depth, v);
  return depth = v;
}

int32_t Geometry::get_group() const { return state->group; }
int32_t Geometry::set_group(int32_t v) {
  if (v != state->group) pend(shadow_group, dirty_group, v);
  return group = v;
}

bool Geometry::get_clip() const { return state->clip; }
bool Geometry::set_clip(bool v) {
  if (v != state->clip) pend(shadow_clip, dirty_clip, v);
  return clip = v;
}

RectanglePtr Geometry::get_clip_rect() const { return state->clip_rect; }
RectanglePtr Geometry::set_clip_rect(RectanglePtr r) {
  set_clip(r != nullptr);
  return state->set_clip_rect(std::move(r));
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using G = Geometry;

template <typename T>
std::function<void(G&, const Value&)> put_int(T (G::*setter)(T)) {
  return [setter](G& g, const Value& v) { (g.*setter)(rt::Convert<T>::from(v)); };
}

rt::TypeInfo build_info() {
  rt::TypeBuilder<G> b("calvane.geometry.Geometry");
  b.factory([](const Args& a) {
    Value o = rt::arg(a, 0);
    return Geometry::create(o.is_record() ? o.as_record() : nullptr);
  });
  b.field("transform", [](G& g) { return Value(g.transform); })
      .field("vertices",
             [](G& g) {
               rt::Array list;
               for (auto& v : g.vertices) list.push_back(Value(v));
               return Value::array(std::move(list));
             })
      .field("submitted", &G::submitted)
      .field("added", &G::added)
      .field("batchers",
             [](G& g) {
               rt::Array list;
               for (auto& w : g.batchers)
                 if (auto b = w.lock()) list.push_back(Value(b));
               return Value::array(std::move(list));
             })
      .field("state", [](G& g) { return Value(g.state); })
      .field("dropped", &G::dropped)
      .field("uuid", &G::uuid)
      .field("id", &G::id)
      .field("immediate", &G::immediate)
      .field("key", [](G& g) { return Value(g.key); })
      .field("visible", &G::visible)
      .field("color", [](G& g) { return Value(g.color); });
  b.property("locked", &G::get_locked, &G::set_locked)
      .property("dirty", &G::get_dirty, &G::set_dirty)
      .property("primitive_type", Get<G>([](G& g) { return Value(g.get_primitive_type()); }),
                put_int<int32_t>(&G::set_primitive_type))
      .property("texture", Get<G>([](G& g) { return Value(g.get_texture()); }),
                Put<G>([](G& g, const Value& v) { g.set_texture(v.object_as<Texture>()); }))
      .property("shader", Get<G>([](G& g) { return Value(g.get_shader()); }),
                Put<G>([](G& g, const Value& v) { g.set_shader(v.object_as<Shader>()); }))
      .property("depth", Get<G>([](G& g) { return Value(g.get_depth()); }),
                Put<G>([](G& g, const Value& v) { g.set_depth(v.to_number()); }))
      .property("group", Get<G>([](G& g) { return Value(g.get_group()); }),
                put_int<int32_t>(&G::set_group))
      .property("clip", Get<G>([](G& g) { return Value(g.get_clip()); }),
                Put<G>([](G& g, const Value& v) { g.set_clip(v.to_flag()); }))
      .property("clip_rect", Get<G>([](G& g) { return Value(g.get_clip_rect()); }),
                Put<G>([](G& g, const Value& v) { g.set_clip_rect(v.object_as<Rectangle>()); }))
      .property("visible", Get<G>([](G& g) { return Value(g.visible); }),
                Put<G>([](G& g, const Value& v) { g.set_visible(v.to_flag()); }))
      .property("color", Get<G>([](G& g) { return Value(g.color); }),
                Put<G>([](G& g, const Value& v) { g.set_color(v.object_as<Color>()); }));
  b.method("key_string", [](G& g, const Args&) { return Value(g.key_string()); })
      .method("refresh_key", [](G& g, const Args&) { g.refresh_key(); })
      .method("str", [](G& g, const Args&) { g.str(); })
      .method("drop",
              [](G& g, const Args& a) {
                Value v = rt::arg(a, 0);
                g.drop(v.is_null() ? true : v.to_flag());
              })
      .method("add", [](G& g, const Args& a) { g.add(rt::arg(a, 0).object_as<Vertex>()); })
      .method("remove", [](G& g, const Args& a) { g.remove(rt::arg(a, 0).object_as<Vertex>()); })
      .method("batch_into_arrays",
              [](G& g, const Args& a) {
                std::vector<double> lists[4];
                for (size_t i = 0; i < 4; ++i) lists[i] = numbers(rt::arg(a, i));
                g.batch_into_arrays(lists[0], lists[1], lists[2], lists[3]);
                for (size_t i = 0; i < 4; ++i) write_back(rt::arg(a, i), lists[i]);
              })
      .method("translate",
              [](G& g, const Args& a) { g.translate(need<Vector>(a, 0, "translate: no offset")); })
      .method("refresh", [](G& g, const Args&) { g.refresh(); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& Geometry::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Geometry::type_info() const { return info(); }

}  // namespace calvane::geometry
