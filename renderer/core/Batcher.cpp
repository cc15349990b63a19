#include "renderer/core/Batcher.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gl/GL_FFI.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Rendering.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/geometry/GeometryState.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Error.h"
#include "renderer/math/Prefetch.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Camera.h"
#include "runtime/Reflect.h"
#include "runtime/UniqueId.h"

namespace calvane {

using geometry::Geometry;
using geometry::GeometryKey;
using geometry::GeometryPtr;
using zerv::modules::opengl::native::GL_FFI;

namespace {
constexpr int32_t ARRAY_BUFFER = 34962;
constexpr int32_t STREAM_DRAW = 35044;
constexpr int32_t FLOAT = 5126;
constexpr int32_t TEXTURE0 = 33984;

const char* const rule_names[] = {
    "same",          "depth <",       "depth >",       "shader <",      "shader >",
    "shader s._ >",  "shader _.s <",  "texture <",     "texture >",     "texture t._ >",
    "texture _.t <", "primitive <",   "primitive >",   "unclipped",     "clipped",
    "timestamp <",   "timestamp >",   "timestamp ==",  "sequence <",    "sequence >",
    "fallback"};

// Which of two resources sorts first by id: -1, 0 or 1; an absent one sorts before a present
// one. `rule` is the base of the four rule numbers (both < / both > / only a / only b).
template <typename R>
int resource_order(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b, int rule,
                   int* decided) {
  if (a && b) {
    int c = a->id.compare(b->id);
    if (c == 0) return 0;
    *decided = c < 0 ? rule : rule + 1;
    return c < 0 ? -1 : 1;
  }
  if (a) {
    *decided = rule + 2;
    return 1;
  }
  if (b) {
    *decided = rule + 3;
    return -1;
  }
  return 0;
}

// The whole order, with the rule that decided it. Equal timestamps go on to the sequence
// and then the creation number, so two different geometries never tie and a key once
// inserted can always be found again.
int order(const GeometryKey& a, const GeometryKey& b, int* rule) {
  if (a.uuid == b.uuid) return *rule = 0, 0;
  if (a.depth < b.depth) return *rule = 1, -1;
  if (a.depth > b.depth) return *rule = 2, 1;
  if (int c = resource_order(a.shader, b.shader, 3, rule)) return c;
  if (int c = resource_order(a.texture, b.texture, 7, rule)) return c;
  if (a.primitive_type < b.primitive_type) return *rule = 11, -1;
  if (a.primitive_type > b.primitive_type) return *rule = 12, 1;
  if (a.clip != b.clip) {
    *rule = a.clip ? 14 : 13;
    return a.clip ? -1 : 1;
  }
  if (a.timestamp < b.timestamp) return *rule = 15, -1;
  if (a.timestamp > b.timestamp) return *rule = 16, 1;
  const bool same_time = a.timestamp == b.timestamp;
  if (a.sequence != b.sequence) {
    *rule = same_time ? 17 : (a.sequence < b.sequence ? 18 : 19);
    return a.sequence < b.sequence ? -1 : 1;
  }
  if (a.creation != b.creation) {
    *rule = same_time ? 17 : 20;
    return a.creation < b.creation ? -1 : 1;
  }
  *rule = same_time ? 17 : 20;
  return a.uuid < b.uuid ? -1 : 1;
}

bool is_strip(int32_t type) { return type == 3 || type == 2 || type == 5 || type == 6; }

int32_t vertex_count(const Geometry& g) { return static_cast<int32_t>(g.vertices.size()); }
}  // namespace

int32_t Batcher::_sequence_key = -1;

Batcher::Batcher(Renderer* renderer_, const std::string& name_) : renderer(renderer_) {
  id = rt::UniqueId::next();
  sequence = ++_sequence_key;
  geometry = std::make_shared<Tree>(
      [this](const geometry::GeometryKeyPtr& a, const geometry::GeometryKeyPtr& b) {
        return geometry_compare(*a, *b);
      });
  max_verts = 32768;
  max_floats = max_verts * 4;
  for (Float32Array* list : {&vertlist, &tcoordlist, &colorlist, &static_vertlist,
                             &static_tcoordlist, &static_colorlist})
    *list = Float32Array(max_floats);
  view = renderer ? renderer->camera : nullptr;
  for (int32_t i = 0; i < buffer_count; ++i) {
    auto make = [](const Float32Array& list) {
      auto buffer = GL_FFI::createBuffer();
      GL_FFI::bindBuffer(ARRAY_BUFFER, buffer);
      GL_FFI::bufferData(ARRAY_BUFFER, list, STREAM_DRAW);
      return buffer;
    };
    vertexBuffers.push_back(make(vertlist));
    tcoordBuffers.push_back(make(tcoordlist));
    vcolorBuffers.push_back(make(colorlist));
  }
  _slot_floats.assign(static_cast<size_t>(buffer_count), max_floats);
  GL_FFI::enableVertexAttribArray(vert_attribute);
  GL_FFI::enableVertexAttribArray(tcoord_attribute);
  GL_FFI::enableVertexAttribArray(color_attribute);
  name = name_.empty() ? rt::UniqueId::next() : name_;
}

int32_t Batcher::set_layer(int32_t value) {
  layer = value;
  if (renderer) renderer->sort();
  return layer;
}

int Batcher::compare(const Batcher& other) const {
  return layer == other.layer ? 0 : (layer < other.layer ? -1 : 1);
}

void Batcher::add_group(int32_t group, BatchGroup::Callback pre_render,
                        BatchGroup::Callback post_render) {
  groups[group].push_back(std::make_shared<BatchGroup>(std::move(pre_render), std::move(post_render)));
}

std::string Batcher::compare_rule_to_string(int rule) const {
  return rule >= 0 && rule <= 20 ? rule_names[rule] : "unknown";
}

int Batcher::compare_rule(const GeometryKey& a, const GeometryKey& b) const {
  int rule = 20;
  order(a, b, &rule);
  return rule;
}

int Batcher::geometry_compare(const GeometryKey& a, const GeometryKey& b) const {
  int rule = 20;
  return order(a, b, &rule);
}

void Batcher::list_geometry() {
  for (const GeometryPtr& g : geometry->iterator()) (void)g;
}

void Batcher::add(const GeometryPtr& g, bool force) {
  if (!g || !g->key) return;
  if (vesk::structural::is_present<GeometryPtr>(geometry->find(g->key)) && !force) return;
  auto me = std::static_pointer_cast<Batcher>(shared_from_this());
  bool listed = std::any_of(g->batchers.begin(), g->batchers.end(),
                            [&me](const std::weak_ptr<Batcher>& w) { return w.lock() == me; });
  if (!listed) g->batchers.push_back(me);
  geometry->insert(g->key, g);
  g->added = true;
  tree_changed = true;
}

void Batcher::empty(bool drop) {
  auto snapshot = geometry->iterator();
  for (const GeometryPtr& g : snapshot) {
    if (!g) continue;
    if (drop)
      g->drop(true);
    else
      geometry->remove(g->key);
  }
}

void Batcher::remove(const GeometryPtr& g, bool remove_batcher) {
  if (!g) return;
  if (remove_batcher) {
    Batcher* me = this;
    auto& list = g->batchers;
    auto it = std::find_if(list.begin(), list.end(),
                           [me](const std::weak_ptr<Batcher>& w) { return w.lock().get() == me; });
    if (it != list.end()) list.erase(it);
    if (list.empty()) g->added = false;
  }
  if (g->key) geometry->remove(g->key);
  tree_changed = true;
}

void Batcher::shader_activate(Shader& shader) {
  shader.activate();
  projectionmatrix_attribute = shader.projectionmatrix_attribute;
  modelviewmatrix_attribute = shader.modelviewmatrix_attribute;
  tex_attribute = shader.tex_attribute;
  shader.apply_uniforms();
  if (renderer && renderer->state) renderer->state->activeTexture(TEXTURE0);
}

void Batcher::draw(bool persist_immediate) {
  draw_calls = 0;
  vert_count = 0;
  view->process();
  const RectanglePtr& viewport = view->get_viewport();
  if (renderer && renderer->state && viewport)
    renderer->state->viewport(viewport->x, viewport->y, viewport->w, viewport->h);
  batch(persist_immediate);
}

namespace {
// The walk's geometry at `at`, or null for an empty or dropped slot. Asks ahead for the
// geometries the walk reaches next, so both passes over the walk read them warm.
Geometry* drawn_at(const std::vector<GeometryPtr>& walk, geometry::BatchAhead& ahead, size_t at) {
  ahead.step(at);
  Geometry* g = walk[at].get();
  return g && !g->dropped ? g : nullptr;
}

// Asks ahead for what a geometry's drawing step reads: its state and flags, the state's clip
// rectangle (compared at every step). The packing pass read far more memory than the caches
// hold since, so each step would otherwise wait on them afresh. `ahead(d)` is the geometry the
// walk draws d steps on (null past the end); each hop reads only a line asked for earlier.
template <class Ahead>
void prefetch_draw(Ahead ahead) {
  using prefetch::ask;
  if (const Geometry* g = ahead(8)) {
    ask(g);
    ask(&g->immediate);
  }
  if (const Geometry* g = ahead(4))
    if (const geometry::GeometryState* s = g->state.get()) {
      ask(&s->dirty);
      ask(&s->clip_rect);
    }
  if (const Geometry* g = ahead(2))
    if (const geometry::GeometryState* s = g->state.get())
      if (const Rectangle* r = s->clip_rect.get()) {
        ask(&r->x);
        ask(&r->h);
      }
}
}  // namespace

void Batcher::batch(bool persist_immediate) {
  dynamic_batched_count = 0;
  static_batched_count = 0;
  visible_count = 0;
  vert_floats = tcoord_floats = color_floats = normal_floats = 0;

  state = std::make_shared<BatchState>(this);
  // Nothing of the walk's state is in force yet: the first geometry applies it whole.
  state->force_dirty();

  // However the walk ends, later draws outside a walk send their own vertices again.
  struct EndOfWalk {
    Batcher& b;
    ~EndOfWalk() {
      // A packing or a drawing as it packs cut short by an error leaves floats the entries do
      // not describe.
      if (b._packing || b._rest_floats >= 0) b.forget_packed();
      b._packing = false;
      b._rest_floats = -1;
      b._streams_uploaded = false;
      b._packed_floats = 0;
      b._range_first = 0;
      b._pending_sent = false;
    }
  } end_of_walk{*this};

  // One geometry's turn in the drawing: its state, then its vertices joining the pending range
  // (`packed` of them already in the streams, or packed now when negative).
  auto draw_step = [this, persist_immediate](Geometry& g, bool visible, bool locked,
                                              int32_t packed) {
    bool changed = state->update(g);
    if (changed && vert_floats > 0)
      submit_current_vertex_list(state->last_geom_state->primitive_type);
    state->activate(*this);
    if (!visible) return;
    ++visible_count;
    const int32_t type = g.get_primitive_type();
    if (locked) {
      // A locked geometry draws at once from its own buffers, so the vertices gathered before
      // it, which sort below it, are drawn first.
      if (vert_floats > 0) submit_current_vertex_list(state->geom_state->primitive_type);
      submit_static_geometry(g);
      vert_count += vertex_count(g);
    } else {
      const int32_t n = packed >= 0 ? packed : vertex_count(g);
      take_packed(g, n);
      // A range joined by a geometry packed now is sent whole from the lists' start.
      _pending_sent = false;
      if (packed < 0) {
        // As the packing pass packs, but with nothing known of what lies there: coordinates and
        // colours found in place (the geometry drawn there last frame had the same) stay.
        _rest_floats = std::max(_rest_floats, vert_floats);
        Geometry::Written unknown;
        lists_written(vert_floats - 4 * n, vert_floats,
                      g.batch_over(vert_floats - 4 * n, vertlist, tcoordlist, colorlist, unknown));
      }
      if (is_strip(type))
        submit_current_vertex_list(type);
      else
        ++dynamic_batched_count;
      vert_count += n;
    }
    if (!persist_immediate && g.immediate) g.drop();
  };

  auto snapshot = geometry->iterator();
  const std::vector<GeometryPtr>& walk = *snapshot.values();
  // The walk's vertices are packed before anything is drawn, so that each stream reaches GL in
  // one upload and the draws below take ranges of it: uploads, binds and pointers before every
  // draw were a large part of a frame of many small draws. A walk whose vertices outgrow the
  // lists draws the rest as it packs, each draw uploading its own vertices: a frame of that
  // size is dominated by its vertices, and holding them all at once made it slower (memory).
  _plan.clear();
  _packed_floats = 0;
  check_written_lists();
  _written_count = 0;
  _packing = true;
  size_t rest = walk.size();
  const bool ask_ahead = walk.size() >= prefetch::kLongWalk;
  geometry::BatchAhead packing_ahead(walk, 0, ask_ahead);
  for (size_t at = 0; at < walk.size(); ++at) {
    Geometry* g = drawn_at(walk, packing_ahead, at);
    if (!g) continue;
    Planned p{static_cast<uint32_t>(at), 0, g->visible, g->get_locked()};
    if (p.visible && !p.locked) {
      p.count = vertex_count(*g);
      if (_packed_floats + 4 * p.count > vertlist.length()) {
        rest = at;
        break;
      }
      geometry_batch(*g);
    }
    _plan.push_back(p);
  }
  // Entries past this walk's geometry describe floats this walk may have written over.
  _written.resize(_written_count);
  _packing = false;
  upload_streams(_packed_floats);
  for (size_t i = 0; i < _plan.size(); ++i) {
    if (ask_ahead)
      prefetch_draw([&](size_t d) -> const Geometry* {
        return i + d < _plan.size() ? walk[_plan[i + d].at].get() : nullptr;
      });
    const Planned& p = _plan[i];
    draw_step(*walk[p.at], p.visible, p.locked, p.count);
  }

  if (rest < walk.size()) {
    // What follows writes the lists from their start up to `_rest_floats`; the packed part's
    // entries above that still describe their floats and are kept.
    _rest_floats = 0;
    // The pending range moves to the lists' start, where drawing as it packs expects it.
    if (vert_floats > 0 && _range_first > 0) {
      _rest_floats = vert_floats;
      lists_written(0, vert_floats);
      for (Float32Array* list : {&vertlist, &tcoordlist, &colorlist})
        std::memmove(list->data(), list->data() + sizeof(float) * 4 * _range_first,
                     sizeof(float) * static_cast<size_t>(vert_floats));
    }
    // Drawn before anything joins it (a state change, a range outgrowing max_verts), the
    // pending range is taken from the slot it went to with the rest of the packed part: at ten
    // thousand sprites that range is the whole first part, sent a second time otherwise.
    _pending_sent = vert_floats > 0;
    _streams_uploaded = false;
    geometry::BatchAhead ahead(walk, rest, ask_ahead);
    for (size_t at = rest; at < walk.size(); ++at) {
      if (ask_ahead)
        prefetch_draw([&](size_t d) -> const Geometry* {
          return at + d < walk.size() ? walk[at + d].get() : nullptr;
        });
      Geometry* g = drawn_at(walk, ahead, at);
      if (!g) continue;
      draw_step(*g, g->visible, g->get_locked(), -1);
    }
  }
  // What is pending was gathered under the state in force: draw it with that state.
  if (vert_floats > 0) submit_current_vertex_list(state->geom_state->primitive_type);
  if (_rest_floats >= 0) {
    forget_written_below(_rest_floats);
    _rest_floats = -1;
  }

  state->deactivate(*this);
  state = nullptr;
}

void Batcher::geometry_batch(Geometry& g) {
  const int32_t n = vertex_count(g);
  if (_packing) {
    if (_written_count == _written.size()) _written.emplace_back();
    if (const unsigned lists = g.batch_over(_packed_floats, vertlist, tcoordlist, colorlist,
                                            _written[_written_count++]))
      lists_written(_packed_floats, _packed_floats + 4 * n, lists);
  } else {
    g.batch(_packed_floats, _packed_floats, _packed_floats, normal_floats, vertlist, tcoordlist,
            colorlist, normallist);
    forget_packed();
  }
  _packed_floats += 4 * n;
}

void Batcher::forget_packed() {
  // During the packing (a transform's handlers run there) the entry being filled stays put.
  for (Geometry::Written& w : _written) w.store = 0;
  lists_written(0, std::numeric_limits<int32_t>::max());
}

void Batcher::forget_written_below(int32_t end) {
  // Entries lie in float order, back to back: those from `end` on were not written over.
  for (Geometry::Written& w : _written) {
    if (w.store != 0 && w.index >= end) break;
    w.store = 0;
  }
}

void Batcher::lists_written(int32_t first, int32_t end, unsigned lists) {
  for (size_t i = 0; i < 3; ++i)
    if (lists & (1u << i)) {
      _changed_first[i] = std::min(_changed_first[i], first);
      _changed_end[i] = std::max(_changed_end[i], end);
    }
}

void Batcher::slots_take_changes() {
  for (size_t i = 0; i < 3; ++i) {
    const int32_t first = _changed_first[i], end = _changed_end[i];
    if (first >= end) continue;
    for (SlotHolds& h : _slot_holds) {
      if (h.stale_first[i] >= h.stale_end[i]) {
        h.stale_first[i] = first;
        h.stale_end[i] = end;
      } else {
        h.stale_first[i] = std::min(h.stale_first[i], first);
        h.stale_end[i] = std::max(h.stale_end[i], end);
      }
    }
    _changed_first[i] = std::numeric_limits<int32_t>::max();
    _changed_end[i] = 0;
  }
}

// The entries speak of the buffers the lists had; lists since pointed elsewhere (or at another
// part of a buffer) hold none of those floats.
void Batcher::check_written_lists() {
  const Float32Array* lists[3] = {&vertlist, &tcoordlist, &colorlist};
  bool same = true;
  for (size_t i = 0; i < 3; ++i) {
    const auto& view = lists[i]->view();
    const zerv::api::buffers::ArrayBuffer* buffer = view ? view->buffer.get() : nullptr;
    const int32_t offset = view ? view->byteOffset : 0;
    if (buffer != _written_buffers[i].get() || offset != _written_offsets[i]) {
      same = false;
      _written_buffers[i] = view ? view->buffer : nullptr;
      _written_offsets[i] = offset;
    }
  }
  if (!same) forget_packed();
}

// The next vertices join the pending range; a range never grows past max_verts vertices, so
// the draw calls split where they always did.
void Batcher::take_packed(Geometry& g, int32_t n) {
  if (vert_floats / 4 + n > max_verts) submit_current_vertex_list(g.get_primitive_type());
  vert_floats += 4 * n;
  tcoord_floats += 4 * n;
  color_floats += 4 * n;
}

void Batcher::geometry_batch_static(Geometry& g) {
  const int32_t n = vertex_count(g);
  g.batch(static_vert_floats, static_tcoord_floats, static_color_floats, static_normal_floats,
          static_vertlist, static_tcoordlist, static_colorlist, static_normallist);
  static_vert_floats += 4 * n;
  static_tcoord_floats += 4 * n;
  static_color_floats += 4 * n;
}

void Batcher::submit_current_vertex_list(int32_t type) {
  if (vert_floats == 0) return;
  if (vert_floats > max_floats)
    throw Error(
        "uh oh, somehow too many floats are being submitted (max:$max_floats, "
        "attempt:$vert_floats).");
  _enable_attributes();
  int32_t first = 0;
  if (_streams_uploaded) {
    if (!_streams_pointed) point_streams();
    first = _range_first;
  } else if (_pending_sent) {
    if (!_streams_pointed) point_streams();
    first = _range_first;
    _pending_sent = false;
    // The ring moves on as it would have for the range sent again.
    buffer_index = (buffer_index + 1) % std::max(buffer_count, 1);
  } else {
    // Outside a walk the lists' first floats are the vertices: they go up on their own. A walk
    // drawing as it packs knows what it wrote there, so only what the slot lacks goes up.
    send_streams(buffer_index, vert_floats, _rest_floats >= 0);
    buffer_index = (buffer_index + 1) % std::max(buffer_count, 1);
  }
  GL_FFI::drawArrays(type, first, utils::Rendering::get_elements_for_type(type, vert_floats));
  _disable_attributes();
  ++draw_calls;
  if (_streams_uploaded) _range_first += vert_floats / 4;
  vert_floats = tcoord_floats = color_floats = normal_floats = 0;
}

void Batcher::upload_streams(int32_t floats) {
  _streams_uploaded = true;
  _streams_pointed = false;
  _range_first = 0;
  if (floats == 0) return;
  _walk_slot = buffer_index;
  send_streams(_walk_slot, floats, true);
  buffer_index = (buffer_index + 1) % std::max(buffer_count, 1);
}

namespace {
Batcher::GLBufferPtr slot_buffer(const std::vector<Batcher::GLBufferPtr>& buffers, int32_t slot) {
  return slot >= 0 && slot < static_cast<int32_t>(buffers.size()) ? buffers[slot] : nullptr;
}
}  // namespace

void Batcher::send_streams(int32_t slot, int32_t floats, bool walk) {
  if (slot >= static_cast<int32_t>(_slot_floats.size()))
    _slot_floats.resize(static_cast<size_t>(slot) + 1, 0);
  // A slot's buffers are made again only when a frame outgrows them; otherwise the floats in
  // use are written over their start.
  const bool grow = slot >= 0 && _slot_floats[slot] < floats;
  // Of a walk's floats, only those the slot's buffers lack go up: [send_first, send_end).
  slots_take_changes();
  SlotHolds* holds = nullptr;
  if (slot >= 0) {
    if (slot >= static_cast<int32_t>(_slot_holds.size()))
      _slot_holds.resize(static_cast<size_t>(slot) + 1);
    holds = &_slot_holds[slot];
  }
  const std::array<GLBufferPtr, 3> buffers = {slot_buffer(vertexBuffers, slot),
                                              slot_buffer(tcoordBuffers, slot),
                                              slot_buffer(vcolorBuffers, slot)};
  const bool known = walk && !grow && holds && holds->buffers == buffers;
  struct Stream {
    std::vector<GLBufferPtr>& buffers;
    int32_t attribute;
    Float32Array& list;
  };
  const Stream streams[3] = {{vertexBuffers, vert_attribute, vertlist},
                             {tcoordBuffers, tcoord_attribute, tcoordlist},
                             {vcolorBuffers, color_attribute, colorlist}};
  for (size_t i = 0; i < 3; ++i) {
    const Stream& s = streams[i];
    int32_t send_first = 0, send_end = floats;
    if (known) {
      const bool stale = holds->stale_first[i] < holds->stale_end[i];
      send_first = std::min(stale ? holds->stale_first[i] : floats, holds->valid);
      send_end =
          holds->valid < floats ? floats : (stale ? std::min(holds->stale_end[i], floats) : 0);
    }
    GL_FFI::bindBuffer(ARRAY_BUFFER, slot_buffer(s.buffers, slot));
    GL_FFI::vertexAttribPointer(s.attribute, 4, FLOAT, false, 0, 0);
    if (grow)
      GL_FFI::bufferData(ARRAY_BUFFER, s.list, STREAM_DRAW);
    else if (send_first < send_end)
      GL_FFI::bufferSubData(
          ARRAY_BUFFER, 4 * send_first,
          Float32Array(s.list.view()->buffer, 4 * send_first, send_end - send_first));
  }
  if (grow) _slot_floats[slot] = vertlist.length();
  // The slot now holds the lists' first `floats`; past them what it knew stays known (the walk
  // after an outgrowing one finds its packed part there). Outside a walk it is taken as unknown.
  if (holds) {
    if (!walk) {
      *holds = SlotHolds{0, {}, {}, buffers};
    } else if (known) {
      holds->valid = std::max(holds->valid, floats);
      for (size_t i = 0; i < 3; ++i) {
        holds->stale_first[i] = std::max(holds->stale_first[i], floats);
        if (holds->stale_first[i] >= holds->stale_end[i])
          holds->stale_first[i] = holds->stale_end[i] = 0;
      }
    } else {
      *holds = SlotHolds{floats, {}, {}, buffers};
    }
  }
  _streams_pointed = true;
}

void Batcher::point_streams() {
  for (auto [buffers, attribute] : {std::pair{&vertexBuffers, vert_attribute},
                                    {&tcoordBuffers, tcoord_attribute},
                                    {&vcolorBuffers, color_attribute}}) {
    GL_FFI::bindBuffer(ARRAY_BUFFER, slot_buffer(*buffers, _walk_slot));
    GL_FFI::vertexAttribPointer(attribute, 4, FLOAT, false, 0, 0);
  }
  _streams_pointed = true;
}

void Batcher::submit_static_geometry(Geometry& g) {
  const int32_t n = vertex_count(g);
  if (n == 0) return;
  static_vert_floats = static_tcoord_floats = static_color_floats = 0;
  const bool upload = !g.submitted || g.get_dirty();
  if (upload)
    geometry_batch_static(g);
  else
    static_vert_floats = static_tcoord_floats = static_color_floats = 4 * n;
  if (!g.static_vertex_buffer) {
    g.static_vertex_buffer = GL_FFI::createBuffer();
    g.static_tcoord_buffer = GL_FFI::createBuffer();
    g.static_vcolor_buffer = GL_FFI::createBuffer();
  }
  _enable_attributes();
  struct Stream {
    GLBufferPtr buffer;
    int32_t attribute;
    Float32Array& list;
  };
  for (const Stream& s : {Stream{g.static_vertex_buffer, vert_attribute, static_vertlist},
                          Stream{g.static_tcoord_buffer, tcoord_attribute, static_tcoordlist},
                          Stream{g.static_vcolor_buffer, color_attribute, static_colorlist}}) {
    GL_FFI::bindBuffer(ARRAY_BUFFER, s.buffer);
    GL_FFI::vertexAttribPointer(s.attribute, 4, FLOAT, false, 0, 0);
    if (upload) GL_FFI::bufferData(ARRAY_BUFFER, s.list, STREAM_DRAW);
  }
  _streams_pointed = false;
  const int32_t type = g.get_primitive_type();
  GL_FFI::drawArrays(type, 0, utils::Rendering::get_elements_for_type(type, static_vert_floats));
  _disable_attributes();
  ++draw_calls;
  ++static_batched_count;
  static_vert_floats = static_tcoord_floats = static_color_floats = 0;
  g.set_dirty(false);
  g.submitted = true;
}

void Batcher::_enable_attributes() {
  if (!view) return;
  GL_FFI::uniformMatrix4fv(projectionmatrix_attribute, false, view->projection_float32array);
  GL_FFI::uniformMatrix4fv(modelviewmatrix_attribute, false, view->view_inverse_float32array);
}

std::string Batcher::toString() const { return "Batcher(" + name + ")"; }

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using B = Batcher;

GeometryKey& key_arg(const Args& a, size_t i) {
  return need<GeometryKey>(a, i, "a geometry key was handed in as null");
}

rt::TypeInfo build_info() {
  rt::TypeBuilder<B> b("calvane.Batcher");
  b.field("id", &B::id)
      .field("layer", &B::layer, false)
      .field("enabled", &B::enabled)
      .field("geometry", [](B& x) { return Value(x.geometry); })
      .field("tree_changed", &B::tree_changed);
  for (auto [n, f] : {std::pair{"vert_floats", &B::vert_floats},
                      {"tcoord_floats", &B::tcoord_floats},
                      {"color_floats", &B::color_floats},
                      {"normal_floats", &B::normal_floats},
                      {"static_vert_floats", &B::static_vert_floats},
                      {"static_tcoord_floats", &B::static_tcoord_floats},
                      {"static_color_floats", &B::static_color_floats},
                      {"static_normal_floats", &B::static_normal_floats},
                      {"buffer_count", &B::buffer_count},
                      {"buffer_index", &B::buffer_index},
                      {"max_verts", &B::max_verts},
                      {"max_floats", &B::max_floats},
                      {"vert_count", &B::vert_count},
                      {"vert_attribute", &B::vert_attribute},
                      {"tcoord_attribute", &B::tcoord_attribute},
                      {"color_attribute", &B::color_attribute},
                      {"draw_calls", &B::draw_calls},
                      {"dynamic_batched_count", &B::dynamic_batched_count},
                      {"static_batched_count", &B::static_batched_count},
                      {"visible_count", &B::visible_count},
                      {"sequence", &B::sequence}})
    b.field(n, f);
  // A list handed out by name may be written by whoever holds it.
  for (auto [n, f] : {std::pair{"vertlist", &B::vertlist}, {"tcoordlist", &B::tcoordlist},
                      {"colorlist", &B::colorlist}})
    b.field(n, [f](B& x) {
      x.forget_packed();
      return (x.*f) ? float_value(x.*f) : Value();
    });
  for (auto [n, f] : {std::pair{"normallist", &B::normallist},
                      {"static_vertlist", &B::static_vertlist},
                      {"static_tcoordlist", &B::static_tcoordlist},
                      {"static_colorlist", &B::static_colorlist},
                      {"static_normallist", &B::static_normallist}})
    b.field(n, [f](B& x) { return (x.*f) ? float_value(x.*f) : Value(); });
  b.field("projectionmatrix_attribute", &B::projectionmatrix_attribute)
      .field("modelviewmatrix_attribute", &B::modelviewmatrix_attribute);
  for (int i = 0; i < 8; ++i)
    b.field("tex" + std::to_string(i) + "_attribute", [i](B& x) { return x.tex_attribute[i]; });
  b.field("view", [](B& x) { return Value(x.view); },
          [](B& x, const Value& v) { x.view = v.object_as<Camera>(); })
      .field("log", &B::log)
      .field("name", &B::name)
      .field("state", [](B& x) { return Value(x.state); })
      .static_fn("_sequence_key", [](const Args&) { return Value(B::_sequence_key); });
  b.method("set_layer", [](B& x, const Args& a) { return Value(x.set_layer(integer(a, 0))); })
      .method("compare",
              [](B& x, const Args& a) { return Value(x.compare(need<B>(a, 0, "compare: no batcher"))); })
      .method("compare_rule_to_string",
              [](B& x, const Args& a) { return Value(x.compare_rule_to_string(integer(a, 0))); })
      .method("compare_rule",
              [](B& x, const Args& a) { return Value(x.compare_rule(key_arg(a, 0), key_arg(a, 1))); })
      .method("geometry_compare",
              [](B& x, const Args& a) {
                return Value(x.geometry_compare(key_arg(a, 0), key_arg(a, 1)));
              })
      .method("list_geometry", [](B& x, const Args&) { x.list_geometry(); })
      .method("add",
              [](B& x, const Args& a) {
                x.add(rt::arg(a, 0).object_as<Geometry>(), rt::arg(a, 1).to_flag());
              })
      .method("empty",
              [](B& x, const Args& a) {
                Value v = rt::arg(a, 0);
                x.empty(v.is_null() ? true : v.to_flag());
              })
      .method("remove",
              [](B& x, const Args& a) {
                Value v = rt::arg(a, 1);
                x.remove(rt::arg(a, 0).object_as<Geometry>(), v.is_null() ? true : v.to_flag());
              })
      .method("batch", [](B& x, const Args& a) { x.batch(rt::arg(a, 0).to_flag()); })
      .method("draw", [](B& x, const Args& a) { x.draw(rt::arg(a, 0).to_flag()); })
      .method("submit_current_vertex_list",
              [](B& x, const Args& a) { x.submit_current_vertex_list(integer(a, 0)); })
      .method("_enable_attributes", [](B& x, const Args&) { x._enable_attributes(); })
      .method("_disable_attributes", [](B& x, const Args&) { x._disable_attributes(); })
      .method("toString", [](B& x, const Args&) { return Value(x.toString()); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& Batcher::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Batcher::type_info() const { return info(); }

}  // namespace calvane
