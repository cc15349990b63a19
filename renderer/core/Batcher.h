#pragma once
// calvane::Batcher: one draw layer. It keeps its geometry in a balanced tree ordered so that
// geometry sharing a GL state lies side by side, and once per frame packs the visible
// geometry's vertices into three float streams, uploads each stream once and draws ranges of
// them in as few calls as the state changes allow. Locked geometry is drawn from GL buffers of
// its own.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/Float32Array.h"
#include "platform/gl/GLObject.h"
#include "renderer/core/BatchGroup.h"
#include "renderer/core/BatchState.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Forward.h"
#include "renderer/structural/BalancedBST.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {

class Renderer;
class Shader;
using ShaderPtr = std::shared_ptr<Shader>;
namespace geometry {
class Geometry;
class GeometryKey;
using GeometryPtr = std::shared_ptr<Geometry>;
using GeometryKeyPtr = std::shared_ptr<GeometryKey>;
}  // namespace geometry

class Batcher;
using BatcherPtr = std::shared_ptr<Batcher>;

// Final, so that the walk calls its own steps directly.
class Batcher final : public rt::Object {
 public:
  using GLBufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLBuffer>;
  using Tree = vesk::structural::BalancedBST<geometry::GeometryKeyPtr, geometry::GeometryPtr>;
  using Float32Array = zerv::api::buffers::Float32Array;

  // Makes the float lists and the ring of GL buffers; the batcher is not yet in the
  // renderer's list. An empty name becomes a fresh unique id.
  Batcher(Renderer* renderer, const std::string& name = "");
  static BatcherPtr create(Renderer* renderer, const std::string& name = "") {
    return std::make_shared<Batcher>(renderer, name);
  }

  std::string id;
  int32_t layer = 0;
  bool enabled = true;
  std::shared_ptr<Tree> geometry;
  std::map<int32_t, std::vector<BatchGroupPtr>> groups;
  bool tree_changed = false;

  // The walk's streams. A walk leaves floats in place that the previous walk wrote there and
  // that would be written again unchanged, so whoever writes these lists other than the walk
  // calls `forget_packed` (reading them by name does so).
  Float32Array vertlist;
  Float32Array tcoordlist;
  Float32Array colorlist;
  Float32Array normallist;  // never created
  Float32Array static_vertlist;
  Float32Array static_tcoordlist;
  Float32Array static_colorlist;
  Float32Array static_normallist;  // never created
  int32_t vert_floats = 0;
  int32_t tcoord_floats = 0;
  int32_t color_floats = 0;
  int32_t normal_floats = 0;
  int32_t static_vert_floats = 0;
  int32_t static_tcoord_floats = 0;
  int32_t static_color_floats = 0;
  int32_t static_normal_floats = 0;
  int32_t buffer_count = 2;
  int32_t buffer_index = 0;
  int32_t max_verts = 32768;
  int32_t max_floats = 131072;
  int32_t vert_count = 0;
  std::vector<GLBufferPtr> vertexBuffers;
  std::vector<GLBufferPtr> tcoordBuffers;
  std::vector<GLBufferPtr> vcolorBuffers;
  rt::Value projectionmatrix_attribute;
  rt::Value modelviewmatrix_attribute;
  int32_t vert_attribute = 0;
  int32_t tcoord_attribute = 1;
  int32_t color_attribute = 2;
  // tex0_attribute ... tex7_attribute by name.
  std::array<rt::Value, 8> tex_attribute;
  // The owning renderer; it outlives its batchers.
  Renderer* renderer;
  CameraPtr view;
  int32_t draw_calls = 0;
  int32_t dynamic_batched_count = 0;
  int32_t static_batched_count = 0;
  int32_t visible_count = 0;
  bool log = false;
  std::string name;
  int32_t sequence = 0;
  BatchStatePtr state;

  // Creation counter: the first batcher of the program gets sequence 0.
  static int32_t _sequence_key;

  virtual int32_t set_layer(int32_t layer);
  virtual int compare(const Batcher& other) const;
  virtual void add_group(int32_t group, BatchGroup::Callback pre_render,
                         BatchGroup::Callback post_render);
  virtual std::string compare_rule_to_string(int rule) const;
  virtual int compare_rule(const geometry::GeometryKey& a, const geometry::GeometryKey& b) const;
  virtual int geometry_compare(const geometry::GeometryKey& a,
                               const geometry::GeometryKey& b) const;
  virtual void list_geometry();
  virtual void add(const geometry::GeometryPtr& geometry, bool force = false);
  virtual void empty(bool drop = true);
  virtual void remove(const geometry::GeometryPtr& geometry, bool remove_batcher = true);
  virtual void shader_activate(Shader& shader);
  virtual void batch(bool persist_immediate = false);
  virtual void draw(bool persist_immediate = false);
  virtual void submit_static_geometry(geometry::Geometry& geometry);
  virtual void submit_current_vertex_list(int32_t type);
  virtual void geometry_batch(geometry::Geometry& geometry);
  virtual void geometry_batch_static(geometry::Geometry& geometry);
  virtual void _enable_attributes();
  virtual void _disable_attributes() {}
  virtual std::string toString() const;
  // The lists may have been written outside a walk: the next walk writes every geometry's
  // floats and uploads them again.
  void forget_packed();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  // What packing decided for one geometry of the walk, for the drawing pass to follow.
  struct Planned {
    uint32_t at;      // index in the walk
    int32_t count;    // vertices packed (0 for invisible or locked geometry)
    bool visible;
    bool locked;
  };
  std::vector<Planned> _plan;
  // Floats of each stream packed by this walk; the pending range starts at _range_first.
  int32_t _packed_floats = 0;
  int32_t _range_first = 0;
  // True while a walk's streams are on the GL side and draws take ranges of them.
  bool _streams_uploaded = false;
  // Whether the attribute pointers aim at this walk's streams (a locked geometry re-aims them).
  bool _streams_pointed = false;
  // After a walk outgrew the lists: the pending range left from the packed part is still in
  // the walk's slot from vertex `_range_first`, until a geometry joins it.
  bool _pending_sent = false;
  // While a walk draws as it packs: the floats it wrote from the lists' start (-1 otherwise).
  int32_t _rest_floats = -1;
  // Floats each ring slot's GL buffers can hold, and the slot this walk's streams went to.
  std::vector<int32_t> _slot_floats;
  int32_t _walk_slot = 0;

  // What the last walk left in the lists, one entry for each geometry it packed, in walk order.
  // A geometry packed at the same float from the same store under the same matrix finds its
  // floats there and writes nothing: on a still screen a walk writes no vertex at all.
  // Sound because the packing pass writes its geometries back to back from float 0: entry i
  // reaches the same float only when the geometries before it fill exactly what they filled.
  std::vector<geometry::Geometry::Written> _written;
  size_t _written_count = 0;
  bool _packing = false;
  // The lists' buffers the entries refer to, held so that no other buffer takes their place.
  std::array<std::shared_ptr<zerv::api::buffers::ArrayBuffer>, 3> _written_buffers;
  std::array<int32_t, 3> _written_offsets{};
  // What each ring slot's buffers hold: the lists' first `valid` floats, except those in each
  // list's [stale_first, stale_end) which that list changed since, as uploaded into these
  // buffers. A walk sends only what its slot lacks of each list: on a still screen nothing once
  // both slots hold the frame, when sprites only move their positions alone, and when one
  // geometry changes, the floats from it on.
  struct SlotHolds {
    int32_t valid = 0;
    std::array<int32_t, 3> stale_first{};
    std::array<int32_t, 3> stale_end{};
    std::array<GLBufferPtr, 3> buffers;
  };
  std::vector<SlotHolds> _slot_holds;
  // Each list's floats changed since the slots last heard of it (empty: first >= end); a walk
  // widens it once a geometry and the slots take it in before an upload.
  std::array<int32_t, 3> _changed_first{std::numeric_limits<int32_t>::max(),
                                        std::numeric_limits<int32_t>::max(),
                                        std::numeric_limits<int32_t>::max()};
  std::array<int32_t, 3> _changed_end{};

  void check_written_lists();
  // Forgets the entries of floats below `end`, which something other than their batch wrote.
  void forget_written_below(int32_t end);
  // Every slot takes in the lists' changes since the last call.
  void slots_take_changes();
  // Floats [first, end) of the lists named by `lists` (Geometry's list bits) may have changed
  // since the slots received them.
  void lists_written(int32_t first, int32_t end,
                     unsigned lists = geometry::Geometry::all_lists);
  void send_streams(int32_t slot, int32_t floats, bool walk);

  void upload_streams(int32_t floats);
  void point_streams();
  void take_packed(geometry::Geometry& geometry, int32_t count);
};

}  // namespace calvane
