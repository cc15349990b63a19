#pragma once
// calvane::geometry::Geometry: the drawable unit. A list of vertices with its own transform,
// a render state and a sort key, registered with batchers. The key never changes while a
// batcher's tree holds it: keyed setters record the new value as pending and `refresh` takes
// the geometry out of its batchers, applies it, renews the key and puts the geometry back.
//
// Built in two phases (`Geometry::create<T>(options)`): `init` runs the construction with
// virtual calls reaching the most-derived overrides and can join a batcher, which needs the
// geometry shared already. Shapes derive and extend `init`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/buffers/Float32Array.h"
#include "platform/gl/GLObject.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/geometry/GeometryState.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/geometry/VertexList.h"
#include "renderer/math/HotPool.h"
#include "renderer/math/PackMark.h"
#include "renderer/math/Forward.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {
class Batcher;
using BatcherPtr = std::shared_ptr<Batcher>;
}  // namespace calvane

namespace calvane::geometry {

class Geometry;
using GeometryPtr = std::shared_ptr<Geometry>;
void prefetch_batch(const std::vector<GeometryPtr>& list, size_t at);
class BatchAhead;

// The error `add` raises past the vertex limit; its text starts with the geometry's id.
class GeometryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Geometry : public rt::Object {
 public:
  using GLBufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLBuffer>;
  using Float32Array = zerv::api::buffers::Float32Array;

  Geometry();
  ~Geometry() override;
  // A geometry owns its packed store and its mark; a copy would share both.
  Geometry(const Geometry&) = delete;
  Geometry& operator=(const Geometry&) = delete;

  // Constructs a T and runs its `init(options)`; options may be null.
  template <class T = Geometry, class... A>
  static std::shared_ptr<T> create(const rt::RecordPtr& options = nullptr, A&&... args) {
    auto g = make_hot<T>(std::forward<A>(args)...);
    g->init(options);
    return g;
  }

  TransformPtr transform;
  VertexList vertices;
  struct PackedRest;
  struct PackedStore;

 private:
  // What a batch of an unchanged geometry reads, beside the transform and vertex list so that
  // it shares their cache lines. The store is taken from the stores' own pool (Geometry.cpp), so
  // that stores packed one after another lie one after another: 64 bytes a vertex, the
  // positions in the first half (`packed` says how), the coordinates and colours in the second.
  double* _packed = nullptr;
  uint32_t _packed_size = 0;
  // Every position's z is +0 and its w one same number: the store keeps x and y alone, and
  // the w (after them, unless it is +0 or one, the usual two).
  enum class Form : uint8_t { whole, flat_w0, flat_w1, flat_w_kept };
  Form _packed_form = Form::whole;
  uint64_t _packed_changes = 0;
  PackMarkPtr _pack_mark;
  // Program-wide number of the store's last packing: equal numbers mean the same geometry's
  // store with the same contents (no two packings share one).
  uint64_t _store_serial = 0;

 public:
  VectorPtr _final_vert_position;
  // What both passes of a walk test of every geometry, beside the above rather than lines
  // further in: each frame reads these lines of thousands of geometries.
  GeometryStatePtr state;
  bool dropped = false;
  bool visible = true;
  bool immediate = false;
  bool locked = false;
  bool submitted = false;
  GLBufferPtr static_vertex_buffer;
  GLBufferPtr static_tcoord_buffer;
  GLBufferPtr static_vcolor_buffer;
  GLBufferPtr static_normal_buffer;
  bool added = false;
  // The batchers holding this geometry; they own it, so the links back are weak.
  std::vector<std::weak_ptr<Batcher>> batchers;
  std::string uuid;
  std::string id;
  int32_t primitive_type = 0;
  TexturePtr texture;
  ShaderPtr shader;
  double depth = 0;
  int32_t group = 0;
  int32_t shadow_primitive_type = 0;
  TexturePtr shadow_texture;
  ShaderPtr shadow_shader;
  int32_t shadow_group = 0;
  double shadow_depth = 0;
  bool shadow_clip = false;
  bool dirty_primitive_type = false;
  bool dirty_texture = false;
  bool dirty_shader = false;
  bool dirty_group = false;
  bool dirty_depth = false;
  bool dirty_clip = false;
  bool dirty = false;
  ColorPtr color;
  bool clip = false;
  GeometryKeyPtr key;
  // Fixed at construction and unique in the program: the key's last tie-break.
  int64_t creation = 0;

  // Creation counter: the first geometry's key gets sequence 0.
  static int32_t _sequence_key;

  // The vertex limit: the default batcher's max_verts, 32768 without a renderer.
  static int32_t vertex_limit();

  virtual void init(const rt::RecordPtr& options);

  virtual std::string key_string() const;
  virtual void refresh_key();
  virtual void str();
  virtual void drop(bool remove = true);
  virtual void add(const VertexPtr& v);
  virtual void remove(const VertexPtr& v);
  virtual void batch(int32_t vertdata_index, int32_t tcoorddata_index, int32_t colordata_index,
                     int32_t normaldata_index, Float32Array& vertdata, Float32Array& tcoorddata,
                     Float32Array& colordata, Float32Array& normaldata);
  virtual void batch_into_arrays(std::vector<double>& vertdata, std::vector<double>& tcoorddata,
                                 std::vector<double>& colordata, std::vector<double>& normaldata);
  virtual void translate(const Vector& offset);
  virtual bool set_locked(bool v);
  virtual bool get_locked() const { return locked; }
  virtual bool set_dirty(bool v);
  virtual bool get_dirty() const { return dirty; }
  virtual void refresh();
  virtual int32_t get_primitive_type() const;
  virtual int32_t set_primitive_type(int32_t v);
  virtual TexturePtr get_texture() const;
  virtual TexturePtr set_texture(TexturePtr v);
  virtual bool set_visible(bool v);
  virtual ColorPtr set_color(ColorPtr c);
  virtual ShaderPtr get_shader() const;
  virtual ShaderPtr set_shader(ShaderPtr v);
  virtual double get_depth() const;
  virtual double set_depth(double v);
  virtual int32_t get_group() const;
  virtual int32_t set_group(int32_t v);
  virtual bool get_clip() const;
  virtual bool set_clip(bool v);
  virtual RectanglePtr get_clip_rect() const;
  virtual RectanglePtr set_clip_rect(RectanglePtr r);

  // This geometry as a shared pointer (it is always made by `create`).
  GeometryPtr self();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

  // What `batch` writes for one vertex, kept from one batch to the next: the position in local
  // coordinates (the world matrix moves it at each batch), the rest as written. The positions
  // lie apart from the rest: a moving geometry whose coordinates and colours stay in the lists
  // reads its positions alone, and most geometries are flat (z +0 and one w for all), whose
  // positions are x and y alone, a quarter of what the vertices take.
  struct PackedRest {
    float uv[4];
    float rgba[4];
  };
  static_assert(sizeof(PackedRest) == 32, "the rest of two vertices fills one cache line");
  struct PackedStore {
    // `size` positions: x, y, z, w each, or when `flat` x and y each with z +0 and w `w`.
    const double* pos = nullptr;
    const PackedRest* rest = nullptr;
    size_t size = 0;
    bool flat = false;
    double w = 0;
  };
  // The packed vertices as the next batch will use them: made again first when a part packed
  // last time was stored into since, or the vertex list changed.
  PackedStore packed();
  // The floats a batch writes for the store's vertices under the matrix `m` (sixteen numbers,
  // column-major): into `pos` each position moved by the matrix in double, then rounded, as
  // m[4]*y + m[0]*x + m[8]*z + m[12] and so on, with w as stored; into `uv` and `rgba` the
  // packed floats, or nothing there when `uv` is null (the lists already hold them). `last`
  // receives the last position in double (zeros for none).
  static void write_vertices(const PackedStore& store, const double* m, float* pos, float* uv,
                             float* rgba, double (&last)[4]);
  // Whether the next batch reuses the packed vertices (tests and checks).
  bool packed_current() const {
    return !_pack_mark->stale && _packed_changes == vertices.changes();
  }

  // What one `batch_over` left in a batcher's lists: from which packing of the store, from
  // which float, under which world matrix, and the last vertex's position it wrote. A batcher
  // keeps one for each geometry of its walk.
  struct Written {
    uint64_t store = 0;  // the store's serial; 0: nothing known
    int32_t index = -1;
    double m[16];
    double last[4];
  };
  // A batch into the three lists from float `index`, as `batch` does it (transform cleaned,
  // store made again when stale, the last vertex's position kept), which leaves the lists
  // alone when `written` shows them holding these very floats there: same store packing, same
  // matrix to the bit, same place; under another matrix it writes the positions alone. The
  // caller vouches that nothing wrote the lists since `written` was filled. `written` then
  // describes this batch. Returns the lists written (bits below; 0 for none).
  static constexpr unsigned position_list = 1, coordinate_list = 2, colour_list = 4,
                            all_lists = 7;
  unsigned batch_over(int32_t index, Float32Array& P, Float32Array& T, Float32Array& C,
                      Written& written);

 protected:
  // Re-keys for a keyed setter whose value differs from the state's.
  template <class T>
  void pend(T& shadow, bool& flag, const T& value) {
    shadow = value;
    flag = true;
    refresh();
  }

 private:
  friend class BatchAhead;
  // The store as it stands, current or not.
  PackedStore store_view() const {
    const size_t n = _packed_size;
    const Form f = _packed_form;
    return {_packed, reinterpret_cast<const PackedRest*>(_packed + 4 * n), n, f != Form::whole,
            f == Form::flat_w1 ? 1.0 : f == Form::flat_w_kept ? _packed[2 * n] : 0.0};
  }
  // The bytes of the store's positions (and a kept w).
  size_t position_bytes() const {
    const size_t n = _packed_size;
    return _packed_form == Form::whole ? 32 * n
                                       : 16 * n + (_packed_form == Form::flat_w_kept ? 8 : 0);
  }
  void repack();
  void check_packed() const;
  // Aborts unless the lists hold the store's floats under `m` (positions only when `po`).
  void check_left(const PackedStore& store, const double* m, const float* po, const float* to,
                  const float* co) const;
  void set_final_position(const double (&last)[4]);
  // The world matrix's sixteen numbers a batch applies, its transform cleaned first: the
  // matrix's own, or a shorter list's padded with zeros in `spare`.
  const double* batch_matrix(double (&spare)[16]);
  // The store's vertices under `m` into the lists; the last position also into `last`.
  void write_packed(const PackedStore& store, const double* m, int32_t pi, int32_t ti, int32_t ci,
                    Float32Array& P, Float32Array& T, Float32Array& C, double (&last)[4]);
  // write_packed's way for lists too short: element by element, raising the lists' range error.
  void write_checked(const PackedStore& store, const double* m, int32_t pi, int32_t ti, int32_t ci,
                     Float32Array& P, Float32Array& T, Float32Array& C, double (&last)[4]);
};

// Asks the memory system early for what batching the geometry `ahead` places further on in a
// walk will read. A batch reads each vertex through several objects of its own (position,
// coordinate set, coordinates, colour) and the transform through its placements and matrices,
// so a walk over thousands of geometries otherwise waits on memory at each hop. Each call looks
// a few hops deep at different distances ahead, so what it reads was asked for by an earlier
// call; `list` is the walk's geometry and `at` the one being batched now. Nothing is changed.
//
// A walk steps one of these through consecutive places: whether a geometry is one the walk
// batches is decided once, 8 steps ahead, and kept for its nearer steps.
class BatchAhead {
 public:
  // Ready for steps from `first` on; one made `off` asks for nothing.
  BatchAhead(const std::vector<GeometryPtr>& list, size_t first, bool on = true);
  // The step for `at`: the one after the last step, or `first` for the first.
  void step(size_t at);

 private:
  static constexpr size_t kRing = 16;
  const Geometry* geometry(size_t at) const {
    return at < _list.size() ? _list[at].get() : nullptr;
  }
  // The geometry at `at` when the walk batches it (not dropped, visible, not locked), else null.
  const Geometry* batched_now(size_t at) const;
  const Geometry* batched(size_t at) const { return _batched[at % kRing]; }

  const std::vector<GeometryPtr>& _list;
  const bool _on;
  // batched_now of each place from 8 steps back to 8 ahead; a geometry's flags change only by
  // code of others during the walk, and then only what is asked for ahead is off.
  const Geometry* _batched[kRing] = {};
};

// A step of a walk of its own at `at` (tests, a single look).
void prefetch_batch(const std::vector<GeometryPtr>& list, size_t at);

}  // namespace calvane::geometry
