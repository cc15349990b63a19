// The batcher over recording GL entry points: its sort order rule by rule, the draw calls a
// walk issues for a table of geometry layouts, and the state it applies around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "renderer/core/BatchState.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "renderer/core/Shader.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/geometry/TextureCoord.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "runtime/Reflect.h"
#include "tests/renderer/RendererFakes.h"

using calvane::Batcher;
using calvane::BatcherPtr;
using calvane::geometry::Geometry;
using calvane::geometry::GeometryKey;
using calvane::geometry::GeometryPtr;

namespace {

class BatcherFlush : public rfakes::RendererTest {};

// One geometry of a layout: primitive type, vertex count, texture id ("" none), visible,
// locked.
struct Shape {
  int32_t type;
  int count;
  std::string texture;
  bool visible = true;
  bool locked = false;
  double depth = 0;
};

struct FlushCase {
  const char* name;
  std::vector<Shape> shapes;
  std::vector<std::string> draws;  // "draw_arrays:mode,first,count" in order
  int32_t dynamic_batched;
  int32_t static_batched;
  int32_t visible;
  int32_t verts;
};

TEST_F(BatcherFlush, DrawCallsFollowStateChangesOverflowAndStrips) {
  const std::vector<FlushCase> cases = {
      {"empty tree", {}, {}, 0, 0, 0, 0},
      {"three triangles, one state", {{4, 3, ""}, {4, 3, ""}, {4, 3, ""}},
       {"draw_arrays:4,0,9"}, 3, 0, 3, 9},
      {"two textures", {{4, 3, "a"}, {4, 6, "b"}}, {"draw_arrays:4,0,3", "draw_arrays:4,3,6"},
       2, 0, 2, 9},
      {"line strips draw alone", {{3, 2, ""}, {3, 4, ""}},
       {"draw_arrays:3,0,2", "draw_arrays:3,2,4"}, 0, 0, 2, 6},
      {"overflow draws the pending first", {{4, 20000, ""}, {4, 20000, ""}},
       {"draw_arrays:4,0,20000", "draw_arrays:4,0,20000"}, 2, 0, 2, 40000},
      {"exactly full", {{4, 16384, ""}, {4, 16384, ""}}, {"draw_arrays:4,0,32768"}, 2, 0, 2,
       32768},
      {"one past full", {{4, 16384, ""}, {4, 16385, ""}},
       {"draw_arrays:4,0,16384", "draw_arrays:4,0,16385"}, 2, 0, 2, 32769},
      {"invisible geometry of another state splits",
       {{4, 3, "", true, false, 0}, {4, 3, "a", false, false, 1}, {4, 3, "", true, false, 2}},
       {"draw_arrays:4,0,3", "draw_arrays:4,3,3"}, 2, 0, 2, 6},
      {"locked geometry draws from its own buffers", {{4, 6, "", true, true}},
       {"draw_arrays:4,0,6"}, 0, 1, 1, 6},
      {"locked geometry draws after the vertices sorted before it",
       {{4, 3, "", true, false, 0}, {4, 6, "", true, true, 1}, {4, 3, "", true, false, 2}},
       {"draw_arrays:4,0,3", "draw_arrays:4,0,6", "draw_arrays:4,3,3"}, 2, 1, 3, 12},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto batcher = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    std::map<std::string, calvane::TexturePtr> textures;
    std::vector<GeometryPtr> keep;
    for (const Shape& s : c.shapes) {
      auto options = rt::Record::make({{"depth", s.depth}});
      if (!s.texture.empty()) {
        auto& t = textures[s.texture];
        if (!t) t = texture(s.texture);
        options->set("texture", rt::Value(t));
      }
      auto g = shape(s.type, s.count, batcher, options);
      g->set_visible(s.visible);
      g->set_locked(s.locked);
      keep.push_back(g);
    }
    gl.calls.clear();
    batcher->draw();
    EXPECT_EQ(trace({"zerv_gl_draw_arrays"}), c.draws);
    EXPECT_EQ(batcher->draw_calls, static_cast<int32_t>(c.draws.size()));
    EXPECT_EQ(batcher->dynamic_batched_count, c.dynamic_batched);
    EXPECT_EQ(batcher->static_batched_count, c.static_batched);
    EXPECT_EQ(batcher->visible_count, c.visible);
    EXPECT_EQ(batcher->vert_count, c.verts);
    EXPECT_EQ(batcher->vert_floats, 0);
    EXPECT_EQ(batcher->state, nullptr);
  }
}

TEST_F(BatcherFlush, EachFrameUploadsItsStreamsOnceIntoTheNextRingSlot) {
  auto batcher = renderer->batcher;
  auto a = texture("a");
  auto b = texture("b");
  shape(4, 3, batcher, rt::Record::make({{"texture", rt::Value(a)}}));
  shape(4, 6, batcher, rt::Record::make({{"texture", rt::Value(b)}}));
  for (int frame = 0; frame < 2; ++frame) {
    gl.calls.clear();
    batcher->draw();
    // Two draws, but one upload per stream of the floats in use: bufferSubData(target,
    // offset, buffer, byteOffset, byteLength).
    auto subs = gl.named("zerv_gl_buffer_sub_data");
    ASSERT_EQ(subs.size(), 3u);
    for (const auto& sub : subs) {
      EXPECT_EQ(sub.args[1].to_number(), 0);
      EXPECT_EQ(sub.args[4].to_number(), 9 * 16);
    }
    EXPECT_EQ(trace({"zerv_gl_bind_buffer"}),
              (std::vector<std::string>{
                  "bind_buffer:34962," + std::to_string(batcher->vertexBuffers[frame]->id),
                  "bind_buffer:34962," + std::to_string(batcher->tcoordBuffers[frame]->id),
                  "bind_buffer:34962," + std::to_string(batcher->vcolorBuffers[frame]->id)}));
    EXPECT_EQ(trace({"zerv_gl_draw_arrays"}),
              (std::vector<std::string>{"draw_arrays:4,0,3", "draw_arrays:4,3,6"}));
  }
  EXPECT_EQ(batcher->buffer_index, 0);
}

TEST_F(BatcherFlush, ATextureChangeDrawsThePendingVerticesBeforeBindingTheNext) {
  auto a = texture("a");
  auto b = texture("b");
  shape(4, 3, renderer->batcher, rt::Record::make({{"texture", rt::Value(a)}}));
  shape(4, 3, renderer->batcher, rt::Record::make({{"texture", rt::Value(b)}}));
  gl.calls.clear();
  renderer->batcher->draw();
  auto t = trace({"zerv_gl_draw_arrays", "zerv_gl_bind_texture"});
  const std::string bind_a = "bind_texture:3553," + std::to_string(a->texture->id);
  const std::string bind_b = "bind_texture:3553," + std::to_string(b->texture->id);
  EXPECT_EQ(t, (std::vector<std::string>{bind_a, "draw_arrays:4,0,3", bind_b, "draw_arrays:4,3,3",
                                         "bind_texture:3553,0"}));
}

TEST_F(BatcherFlush, TheFirstGeometryOfAWalkAppliesItsWholeState) {
  // Default state throughout (points, no texture, no shader): the plain shader must still be
  // made current before anything is drawn.
  shape(0, 2, renderer->batcher);
  gl.calls.clear();
  renderer->batcher->draw();
  auto t = trace({"zerv_gl_use_program", "zerv_gl_draw_arrays"});
  const auto& plain = renderer->shaders.plain.shader;
  ASSERT_TRUE(plain && plain->program);
  EXPECT_EQ(t, (std::vector<std::string>{"use_program:" + std::to_string(plain->program->id),
                                         "draw_arrays:0,0,2", "use_program:0"}));
}

TEST_F(BatcherFlush, TheFinalFlushKeepsTheStateInForce) {
  auto a = texture("a");
  auto b = texture("b");
  shape(4, 3, renderer->batcher, rt::Record::make({{"texture", rt::Value(a)}}));
  // Walked last but no longer drawn: it must not lend its texture to the pending vertices.
  auto late = shape(4, 3, renderer->batcher, rt::Record::make({{"texture", rt::Value(b)}}));
  late->drop(false);
  gl.calls.clear();
  renderer->batcher->draw();
  const std::string bind_b = "bind_texture:3553," + std::to_string(b->texture->id);
  auto t = trace({"zerv_gl_bind_texture", "zerv_gl_draw_arrays"});
  EXPECT_EQ(std::count(t.begin(), t.end(), bind_b), 0);
  EXPECT_EQ(t[1], "draw_arrays:4,0,3");
}

TEST_F(BatcherFlush, ImmediateGeometryIsDrawnOnceUnlessKept) {
  auto g = shape(4, 3, renderer->batcher);
  g->immediate = true;
  renderer->batcher->draw(true);
  EXPECT_EQ(renderer->batcher->geometry->size(), 1);
  renderer->batcher->draw();
  EXPECT_EQ(renderer->batcher->draw_calls, 1);
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
  EXPECT_TRUE(g->dropped);
}

TEST_F(BatcherFlush, LockedGeometryUploadsOnceAndRedrawsFromItsBuffers) {
  auto g = shape(4, 6, renderer->batcher);
  g->set_locked(true);
  for (int frame = 0; frame < 2; ++frame) {
    gl.calls.clear();
    renderer->batcher->draw();
    EXPECT_EQ(gl.count("zerv_gl_buffer_data"), frame == 0 ? 3u : 0u);
    EXPECT_EQ(gl.count("zerv_gl_draw_arrays"), 1u);
    EXPECT_EQ(renderer->batcher->static_batched_count, 1);
  }
  g->set_dirty(true);
  gl.calls.clear();
  renderer->batcher->draw();
  EXPECT_EQ(gl.count("zerv_gl_buffer_data"), 3u);
  // Dropping the geometry deletes its buffers.
  gl.calls.clear();
  g->drop();
  EXPECT_EQ(gl.count("zerv_gl_delete_buffer"), 3u);
  EXPECT_EQ(g->static_vertex_buffer, nullptr);
}

TEST_F(BatcherFlush, GroupsRunTheirCallbacksOnEnteringAndLeaving) {
  std::vector<std::string> log;
  auto batcher = renderer->batcher;
  batcher->add_group(5, [&log](Batcher&) { log.push_back("pre 5"); },
                     [&log](Batcher&) { log.push_back("post 5"); });
  for (int group : {0, 5, 5, 0}) shape(4, 3, batcher, rt::Record::make({{"group", group}}));
  batcher->draw();
  EXPECT_EQ(log, (std::vector<std::string>{"pre 5", "post 5"}));
  // A walk that ends inside the group leaves it in deactivate.
  log.clear();
  batcher->empty();
  shape(4, 3, batcher, rt::Record::make({{"group", 5}}));
  batcher->draw();
  EXPECT_EQ(log, (std::vector<std::string>{"pre 5", "post 5"}));
}

// The drawing pass reads the states of the geometry it reaches next ahead of drawing it. Group
// callbacks run inside that pass; here they replace later geometries' states (the old ones
// freed), take their clip rectangles away and drop them, past and within the distance the pass
// looks ahead. Every draw follows the states as they stand when it is reached, and nothing
// freed is read (the sanitizer build).
TEST_F(BatcherFlush, CallbacksInTheDrawingPassChangeTheStatesAheadOfIt) {
  auto batcher = renderer->batcher;
  std::vector<GeometryPtr> list;
  for (int i = 0; i < 24; ++i) {
    auto g = shape(4, 3, batcher, rt::Record::make({{"group", i < 12 ? 0 : 5}}));
    g->set_clip_rect(calvane::Rectangle::create(0, 0, 10 + i, 10));
    list.push_back(g);
  }
  // At the first geometry of group 5: the next ten lose their states to fresh ones without a
  // clip rectangle, the two after those are dropped.
  batcher->add_group(5, [&list](Batcher&) {
    for (int i = 13; i < 23; ++i) {
      auto s = calvane::geometry::GeometryState::create();
      list[i]->state->clone_onto(*s);
      s->clip = false;
      s->clip_rect = nullptr;
      list[i]->state = s;
    }
    list[23]->drop();
  }, nullptr);
  gl.calls.clear();
  batcher->draw();
  // Each of the first thirteen has a rectangle of its own (a draw and a scissor each). The ten
  // unclipped after them switch the scissor off once, and each still ends a draw (the last
  // rectangle in force differs from the one before it). The dropped one was packed before the
  // callback ran: it still draws this frame, clipped again, and the walk's end switches the
  // scissor off.
  EXPECT_EQ(gl.count("zerv_gl_scissor"), 14u);
  EXPECT_EQ(gl.count("zerv_gl_draw_arrays"), 24u);
  EXPECT_EQ(gl.count("zerv_gl_disable"), 2u);
  // The next walk draws the states as they now stand: the dropped one is gone.
  gl.calls.clear();
  batcher->draw();
  EXPECT_EQ(gl.count("zerv_gl_draw_arrays"), 23u);
  EXPECT_EQ(gl.count("zerv_gl_scissor"), 13u);
}

TEST_F(BatcherFlush, ClipRectanglesScissorWithTheViewFlipped) {
  auto rect = calvane::Rectangle::create(10, 20, 100, 50);
  auto g = shape(4, 3, renderer->batcher);
  g->set_clip_rect(rect);
  gl.calls.clear();
  renderer->batcher->draw();
  EXPECT_EQ(trace({"zerv_gl_enable", "zerv_gl_scissor", "zerv_gl_disable"}),
            (std::vector<std::string>{"enable:3089", "scissor:10,570,100,50", "disable:3089"}));
}

TEST_F(BatcherFlush, AnEqualClipRectangleObjectStillEndsTheDrawCallButIsNotResent) {
  auto a = shape(4, 3, renderer->batcher);
  auto b = shape(4, 3, renderer->batcher);
  a->set_clip_rect(calvane::Rectangle::create(0, 0, 10, 10));
  b->set_clip_rect(calvane::Rectangle::create(0, 0, 10, 10));
  gl.calls.clear();
  renderer->batcher->draw();
  EXPECT_EQ(gl.count("zerv_gl_scissor"), 1u);
  EXPECT_EQ(gl.count("zerv_gl_draw_arrays"), 2u);
}

// Two geometries drawn in one state, then one thing changed before the next walk. The walk
// must apply what changed between the two geometries (the draw calls split where the state
// does) and show exactly what a batcher walking them for the first time shows.
TEST_F(BatcherFlush, EachWayTheStateCanChangeReachesTheNextWalk) {
  struct Case {
    const char* name;
    std::function<void(Geometry& a, Geometry& b)> change;
    size_t draws;
    size_t scissors;
  };
  const auto tex = texture("t");
  const auto other = texture("u");
  const auto clip = [](double x) { return calvane::Rectangle::create(x, 0, 10, 10); };
  // Both clipped: by one rectangle object, or by two of equal values.
  const auto clip_both = [&](Geometry& a, Geometry& b, bool shared) {
    auto r = clip(1);
    a.set_clip_rect(r);
    b.set_clip_rect(shared ? r : clip(1));
  };
  const std::vector<Case> cases = {
      {"nothing", [](Geometry&, Geometry&) {}, 1, 0},
      {"depth only", [](Geometry&, Geometry& b) { b.state->set_depth(5); }, 1, 0},
      {"texture by setter", [&](Geometry&, Geometry& b) { b.state->set_texture(other); }, 2, 0},
      {"texture written into the field", [&](Geometry&, Geometry& b) { b.state->texture = other; },
       2, 0},
      {"shader",
       [&](Geometry&, Geometry& b) { b.state->set_shader(renderer->shaders.plain.shader); }, 2,
       0},
      {"group", [](Geometry&, Geometry& b) { b.state->group = 3; }, 2, 0},
      {"primitive type written into the field",
       [](Geometry&, Geometry& b) { b.state->primitive_type = 1; }, 2, 0},
      {"state replaced",
       [&](Geometry&, Geometry& b) {
         auto s = calvane::geometry::GeometryState::create();
         s->set_texture(other);
         s->set_primitive_type(4);
         b.state = s;
       },
       2, 0},
      {"both clipped by equal rectangles",
       [&](Geometry& a, Geometry& b) { clip_both(a, b, false); }, 2, 1},
      {"both clipped, the second rectangle's x written by name",
       [&](Geometry& a, Geometry& b) {
         clip_both(a, b, false);
         rt::set(*b.state->clip_rect, "x", rt::Value(4), rt::Access::Property);
       },
       2, 2},
      {"both clipped, one rectangle shared",
       [&](Geometry& a, Geometry& b) { clip_both(a, b, true); }, 1, 1},
      {"the shared rectangle replaced in the state",
       [&](Geometry& a, Geometry& b) {
         clip_both(a, b, true);
         b.state->clip_rect = clip(1);
       },
       2, 1},
      {"the shared rectangle's x written directly",
       [&](Geometry& a, Geometry& b) {
         clip_both(a, b, true);
         a.state->clip_rect->x = 6;
       },
       1, 1},
  };
  const std::vector<std::string> calls = {"zerv_gl_draw_arrays", "zerv_gl_bind_texture",
                                          "zerv_gl_use_program", "zerv_gl_enable",
                                          "zerv_gl_disable",     "zerv_gl_scissor"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto batcher = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    auto options = [&] {
      return rt::Record::make({{"texture", rt::Value(tex)}, {"primitive_type", 4}});
    };
    auto a = shape(4, 3, batcher, options());
    auto b = shape(4, 3, batcher, options());
    batcher->draw();
    c.change(*a, *b);
    gl.calls.clear();
    batcher->draw();
    const auto walked = trace(calls);
    EXPECT_EQ(std::count_if(walked.begin(), walked.end(),
                            [](const std::string& l) { return l.rfind("draw_arrays", 0) == 0; }),
              static_cast<long>(c.draws));
    EXPECT_EQ(std::count_if(walked.begin(), walked.end(),
                            [](const std::string& l) { return l.rfind("scissor", 0) == 0; }),
              static_cast<long>(c.scissors));
    auto fresh = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    fresh->add(a);
    fresh->add(b);
    gl.calls.clear();
    fresh->draw();
    EXPECT_EQ(walked, trace(calls));
  }
}

TEST_F(BatcherFlush, DepthAloneNeverSplitsADrawCall) {
  shape(4, 3, renderer->batcher, rt::Record::make({{"depth", 1}}));
  shape(4, 3, renderer->batcher, rt::Record::make({{"depth", 2}}));
  renderer->batcher->draw();
  EXPECT_EQ(renderer->batcher->draw_calls, 1);
}

// What a GL context would hold after the batcher's calls: buffer contents, where each vertex
// attribute reads, the bound texture and program. Each draw is kept as the positions it reads
// with the texture and program in force, so a test sees what reaches the screen rather than
// which calls carried it.
class StreamModel {
 public:
  struct Draw {
    int program;
    int texture;
    int mode;
    std::vector<std::pair<float, float>> positions;
    // Each vertex's colour as drawn (r, g, b, a).
    std::vector<std::vector<float>> colors;
    // Each vertex's drawn coordinates (u, v, w, t).
    std::vector<std::vector<float>> coords;
  };

  explicit StreamModel(fakes::EntryRecorder& gl) {
    gl.behaviours["zerv_gl_bind_buffer"] = [this](const rt::Args& a) {
      bound = a[1].as_int();
      return rt::Value();
    };
    gl.behaviours["zerv_gl_buffer_data"] = [this](const rt::Args& a) {
      buffers[bound] = bytes(a[1], a[2].as_int(), a[3].as_int());
      return rt::Value();
    };
    gl.behaviours["zerv_gl_buffer_sub_data"] = [this](const rt::Args& a) {
      auto data = bytes(a[2], a[3].as_int(), a[4].as_int());
      sent_to.push_back(bound);
      auto& into = buffers[bound];
      const size_t at = static_cast<size_t>(a[1].as_int());
      EXPECT_LE(at + data.size(), into.size()) << "a write past the end of buffer " << bound;
      if (at + data.size() <= into.size()) std::copy(data.begin(), data.end(), into.begin() + at);
      return rt::Value();
    };
    gl.behaviours["zerv_gl_vertex_attrib_pointer"] = [this](const rt::Args& a) {
      reads_from[a[0].as_int()] = bound;
      return rt::Value();
    };
    gl.behaviours["zerv_gl_bind_texture"] = [this](const rt::Args& a) {
      texture = a[1].as_int();
      return rt::Value();
    };
    gl.behaviours["zerv_gl_use_program"] = [this](const rt::Args& a) {
      program = a[0].is_number() ? a[0].as_int() : 0;
      return rt::Value();
    };
    gl.behaviours["zerv_gl_draw_arrays"] = [this](const rt::Args& a) {
      draw(a[0].as_int(), a[1].as_int(), a[2].as_int());
      return rt::Value();
    };
  }

  std::vector<Draw> draws;
  // The buffer each bufferSubData went to, in order.
  std::vector<int> sent_to;

 private:
  static std::vector<uint8_t> bytes(const rt::Value& storage, int offset, int length) {
    auto buffer = storage.object_as<zerv::api::buffers::ArrayBuffer>();
    if (!buffer) return {};
    const uint8_t* from = buffer->data() + offset;
    return std::vector<uint8_t>(from, from + length);
  }

  void draw(int mode, int first, int count) {
    Draw d{program, texture, mode, {}};
    const size_t end = static_cast<size_t>(first + count) * 16;
    // Coordinates and colours must be there for every vertex drawn, as positions are.
    for (int attribute : {1, 2})
      EXPECT_GE(buffers[reads_from[attribute]].size(), end) << "attribute " << attribute;
    const auto& p = buffers[reads_from[0]];
    EXPECT_GE(p.size(), end);
    for (int v = first; v < first + count && static_cast<size_t>(v + 1) * 16 <= p.size(); ++v) {
      float xy[2];
      std::memcpy(xy, p.data() + static_cast<size_t>(v) * 16, sizeof xy);
      d.positions.emplace_back(xy[0], xy[1]);
    }
    for (auto [attribute, into] : {std::pair{2, &d.colors}, {1, &d.coords}}) {
      const auto& c = buffers[reads_from[attribute]];
      for (int v = first; v < first + count && static_cast<size_t>(v + 1) * 16 <= c.size();
           ++v) {
        std::vector<float> four(4);
        std::memcpy(four.data(), c.data() + static_cast<size_t>(v) * 16, 16);
        into->push_back(std::move(four));
      }
    }
    draws.push_back(std::move(d));
  }

  int bound = 0;
  int texture = 0;
  int program = 0;
  std::map<int, int> reads_from;
  std::map<int, std::vector<uint8_t>> buffers;
};

// One geometry of a frame: its vertex count, texture ("" none), primitive type, locked.
struct Piece {
  int count;
  std::string texture;
  int32_t type = 4;
  bool locked = false;
};

struct FrameCase {
  const char* name;
  std::vector<Piece> pieces;
  // The pieces each draw shows, in order.
  std::vector<std::vector<int>> draws;
};

TEST_F(BatcherFlush, EveryDrawShowsItsOwnGeometryUnderItsOwnState) {
  const std::vector<FrameCase> cases = {
      {"textures interleaved by depth",
       {{3, "a"}, {6, "b"}, {3, "a"}, {6, ""}, {3, "b"}},
       {{0}, {1}, {2}, {3}, {4}}},
      {"runs of one state share a draw",
       {{3, "a"}, {3, "a"}, {6, "b"}, {6, "b"}, {3, "a"}},
       {{0, 1}, {2, 3}, {4}}},
      {"a locked geometry between streamed ones",
       {{3, "a"}, {6, "a", 4, true}, {3, "a"}, {3, "b"}},
       {{0}, {1}, {2}, {3}}},
      {"strips draw alone between triangles",
       {{3, ""}, {4, "", 5}, {3, ""}, {2, "", 3}},
       {{0}, {1}, {2}, {3}}},
      {"a frame larger than the streams draws the rest as it packs",
       {{20000, "a"}, {20000, "b"}, {3, "a"}},
       {{0}, {1}, {2}}},
      {"outgrown after a range was drawn: the pending range carries over",
       {{3, "a"}, {20000, "b"}, {20000, "b"}, {3, "a"}},
       {{0}, {1}, {2}, {3}}},
      {"a draw split where it outgrows max_verts",
       {{20000, "a"}, {20000, "a"}, {3, "b"}},
       {{0}, {1}, {2}}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    StreamModel model(gl);
    auto batcher = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    std::map<std::string, calvane::TexturePtr> textures;
    std::vector<GeometryPtr> keep;
    for (size_t k = 0; k < c.pieces.size(); ++k) {
      const Piece& piece = c.pieces[k];
      auto options = rt::Record::make({{"depth", static_cast<double>(k)}});
      if (!piece.texture.empty()) {
        auto& t = textures[piece.texture];
        if (!t) t = texture(piece.texture);
        options->set("texture", rt::Value(t));
      }
      options->set("primitive_type", piece.type);
      options->set("no_batcher_add", true);
      auto g = Geometry::create(options);
      // Piece k's vertex i sits at (i, k): every vertex drawn says whose it is.
      for (int i = 0; i < piece.count; ++i)
        g->add(calvane::geometry::Vertex::create(calvane::Vector::create(i, k, 0, 1)));
      batcher->add(g);
      g->set_locked(piece.locked);
      keep.push_back(g);
    }
    // Two frames use both ring slots; a third draws a batcher that already drew this frame.
    for (int frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      model.draws.clear();
      batcher->draw();
      ASSERT_EQ(model.draws.size(), c.draws.size());
      for (size_t d = 0; d < c.draws.size(); ++d) {
        const auto& drawn = model.draws[d];
        std::vector<std::pair<float, float>> expected;
        for (int k : c.draws[d])
          for (int i = 0; i < c.pieces[k].count; ++i) expected.emplace_back(i, k);
        const Piece& first = c.pieces[c.draws[d].front()];
        EXPECT_EQ(drawn.mode, first.type) << "draw " << d;
        EXPECT_EQ(drawn.texture, first.texture.empty() ? 0 : textures[first.texture]->texture->id)
            << "draw " << d;
        const auto& shaders = renderer->shaders;
        const auto& program = first.texture.empty() ? shaders.plain.shader->program
                                                    : shaders.textured.shader->program;
        EXPECT_EQ(drawn.program, program->id) << "draw " << d;
        EXPECT_TRUE(drawn.positions == expected) << "draw " << d << " shows other vertices";
      }
    }
  }
}

// A frame as the screen gets it: each draw's state and vertices.
std::vector<std::string> shown(const std::vector<StreamModel::Draw>& draws) {
  std::vector<std::string> out;
  for (const auto& d : draws) {
    std::string line = "program " + std::to_string(d.program) + " texture " +
                       std::to_string(d.texture) + " mode " + std::to_string(d.mode) + ":";
    for (size_t v = 0; v < d.positions.size(); ++v) {
      line += " (" + std::to_string(d.positions[v].first) + "," +
              std::to_string(d.positions[v].second);
      if (v < d.colors.size())
        for (float f : d.colors[v]) line += "," + std::to_string(f);
      line += ")";
    }
    out.push_back(line);
  }
  return out;
}

// A batcher that drew the same frame before writes no floats and uploads nothing again; each
// change below must still reach the next frame, which shows exactly what a batcher drawing
// those geometries for the first time shows.
struct ChangeCase {
  const char* name;
  std::function<void(Batcher&, std::vector<GeometryPtr>&, const calvane::TexturePtr&)> change;
};

TEST_F(BatcherFlush, AStillFrameIsNotWrittenAgainYetEveryChangeIsDrawnNextFrame) {
  using calvane::geometry::Vertex;
  const std::vector<ChangeCase> cases = {
      {"a vertex moved", [](Batcher&, auto& g, auto&) { g[1]->vertices[2]->pos->x = 40; }},
      {"a vertex recoloured",
       [](Batcher&, auto& g, auto&) { g[0]->vertices[1]->color->set(0.25, 0.5, 0.75, 1); }},
      {"a vertex added",
       [](Batcher&, auto& g, auto&) { g[0]->add(Vertex::create(calvane::Vector::create(7, 7))); }},
      {"a vertex removed",
       [](Batcher&, auto& g, auto&) { g[1]->remove(g[1]->vertices[0]); }},
      {"a geometry added",
       [this](Batcher& b, auto& g, auto&) {
         auto extra = shape(4, 3, nullptr, rt::Record::make({{"depth", 1.5}}));
         extra->transform->get_pos()->set_xy(100, 100);
         b.add(extra);
         g.push_back(extra);
       }},
      {"a geometry removed", [](Batcher& b, auto& g, auto&) { b.remove(g[1]); }},
      {"a geometry dropped", [](Batcher&, auto& g, auto&) { g[0]->drop(); }},
      {"a geometry hidden", [](Batcher&, auto& g, auto&) { g[1]->set_visible(false); }},
      {"a hidden geometry moved and recoloured, then shown",
       [](Batcher& b, auto& g, auto&) {
         g[1]->set_visible(false);
         b.draw();
         g[1]->transform->get_pos()->set_xy(70, 5);
         g[1]->vertices[0]->color->set(0.5, 0.5, 0.5, 1);
         b.draw();
         g[1]->set_visible(true);
       }},
      // Hidden while the walk looks ahead at it, shown by the cleaning of the first geometry.
      {"a hidden geometry shown during the walk",
       [](Batcher& b, auto& g, auto&) {
         g[2]->set_visible(false);
         b.draw();
         g[2]->transform->get_pos()->set_xy(33, 3);
         auto shown = g[2];
         g[0]->transform->listen([shown](calvane::Transform&) { shown->set_visible(true); });
         g[0]->transform->get_pos()->set_x(1);
       }},
      {"a geometry reordered by depth", [](Batcher&, auto& g, auto&) { g[2]->set_depth(-1); }},
      {"a state changed", [](Batcher&, auto& g, auto&) { g[2]->set_primitive_type(0); }},
      {"a texture replaced",
       [](Batcher&, auto& g, const calvane::TexturePtr& other) { g[0]->set_texture(other); }},
      {"a transform moved",
       [](Batcher&, auto& g, auto&) { g[2]->transform->get_pos()->set_xy(30, 31); }},
      {"a parent transform moved",
       [](Batcher&, auto& g, auto&) { g[3]->transform->get_parent()->get_pos()->set_x(-5); }},
      // The last geometry's move sends the lists up again, the zeros below it included unless
      // the walk writes over them.
      {"the lists written by name, then a geometry moved",
       [](Batcher& b, auto& g, auto&) {
         auto view = rt::get(b, "vertlist").object_as<zerv::api::buffers::ArrayBufferView>();
         ASSERT_TRUE(view && view->buffer);
         std::fill_n(view->buffer->data(), 16 * 12, uint8_t{0});
         g[3]->transform->get_pos()->set_x(-20);
       }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StreamModel model(gl);
    auto batcher = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    auto a = texture("a");
    auto other = texture("other");
    std::vector<GeometryPtr> geometry;
    auto parent = calvane::Transform::create();
    parent->get_pos()->set_xy(50, 60);
    for (int k = 0; k < 4; ++k) {
      auto options = rt::Record::make({{"depth", static_cast<double>(k)}});
      if (k < 2) options->set("texture", rt::Value(a));
      auto g = shape(4, 3, nullptr, options);
      // Vertex i of geometry k at (i, k), each its own colour.
      for (int i = 0; i < 3; ++i) {
        g->vertices[i]->pos->set_xy(i, k);
        g->vertices[i]->color = calvane::Color::create(0.1 * i, 0.2 * k, 1, 1);
      }
      g->transform->get_pos()->set_xy(10 * k, 0);
      if (k == 3) g->transform->set_parent(parent);
      batcher->add(g);
      geometry.push_back(g);
    }
    std::vector<std::string> still;
    for (int frame = 0; frame < 3; ++frame) {
      model.draws.clear();
      gl.calls.clear();
      batcher->draw();
      if (frame > 0) EXPECT_EQ(shown(model.draws), still) << "frame " << frame;
      still = shown(model.draws);
    }
    // Both ring slots hold the frame by now: the third drew without sending vertices.
    EXPECT_EQ(gl.count("zerv_gl_buffer_sub_data"), 0u);

    c.change(*batcher, geometry, other);
    model.draws.clear();
    batcher->draw();
    const auto next = shown(model.draws);
    EXPECT_NE(next, still);

    auto fresh = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    auto held = batcher->geometry->iterator();
    for (const GeometryPtr& g : held) fresh->add(g);
    model.draws.clear();
    fresh->draw();
    EXPECT_EQ(next, shown(model.draws));
    for (const GeometryPtr& g : held) fresh->remove(g);
    // And the frame after the change, still again, stays as it is.
    model.draws.clear();
    batcher->draw();
    EXPECT_EQ(shown(model.draws), next);
  }
}

// Puts geometry k at (10 k + frame, frame / 2): every geometry moves each frame.
void move_to_frame(const std::vector<GeometryPtr>& geometry, int frame) {
  for (size_t k = 0; k < geometry.size(); ++k)
    geometry[k]->transform->get_pos()->set_xy(10.0 * k + frame, 0.5 * frame);
}

// Sprites that only move rewrite and send their positions alone: the coordinates and colours
// stay as they are in the lists and in each ring slot. Every way those kept floats can go stale
// must still reach the lists, both slots and the screen, frame after frame, exactly as a
// batcher drawing the geometry for the first time shows it.
struct StaleContext {
  Batcher& batcher;
  std::vector<GeometryPtr>& geometry;
  bool moving = true;
  std::function<GeometryPtr(int count, double depth)> make;
};

struct StaleCase {
  const char* name;
  std::function<void(StaleContext&)> change;
  // Before the second frame after the change, when given.
  std::function<void(StaleContext&)> undo = nullptr;
};

// Everything the draws read, in order: state, then each vertex's x and y, colour, coordinates.
std::vector<float> drawn_floats(const std::vector<StreamModel::Draw>& draws) {
  std::vector<float> out;
  for (const auto& d : draws) {
    out.insert(out.end(), {static_cast<float>(d.program), static_cast<float>(d.texture),
                           static_cast<float>(d.mode), static_cast<float>(d.positions.size())});
    for (auto [x, y] : d.positions) out.insert(out.end(), {x, y});
    for (const auto* parts : {&d.colors, &d.coords})
      for (const auto& four : *parts) out.insert(out.end(), four.begin(), four.end());
  }
  return out;
}

std::vector<float> list_floats(const zerv::api::buffers::Float32Array& list, int32_t floats) {
  std::vector<float> out(static_cast<size_t>(std::min(floats, list.length())));
  std::memcpy(out.data(), list.data(), sizeof(float) * out.size());
  return out;
}

TEST_F(BatcherFlush, MovingSpritesSendOnlyPositionsYetEveryStaleListIsWrittenAndSentAgain) {
  using calvane::geometry::Vertex;
  auto scribble_over = [](const char* list) {
    return [list](StaleContext& c) {
      auto view = rt::get(c.batcher, list).object_as<zerv::api::buffers::ArrayBufferView>();
      ASSERT_TRUE(view && view->buffer);
      std::fill_n(view->buffer->data() + view->byteOffset, view->byteLength, uint8_t{0x41});
    };
  };
  const std::vector<StaleCase> cases = {
      {"moves alone", [](StaleContext&) {}},
      {"one geometry moves once more, then all stand still",
       [](StaleContext& c) {
         c.moving = false;
         c.geometry[2]->transform->get_pos()->set_xy(-7, -9);
       }},
      {"a colour changed on one vertex",
       [](StaleContext& c) { c.geometry[1]->vertices[2]->color->set(0.5, 0.25, 0.125, 1); }},
      {"a uv0 replaced",
       [](StaleContext& c) {
         c.geometry[2]->vertices[0]->uv->uv0 = calvane::geometry::TextureCoord::create(0.75, 0.125);
       }},
      {"a vertex list element replaced",
       [](StaleContext& c) {
         auto v = Vertex::create(calvane::Vector::create(5, 6),
                                 calvane::Color::create(0.9, 0.8, 0.7, 0.6));
         v->uv->uv0 = calvane::geometry::TextureCoord::create(0.3, 0.6);
         c.geometry[0]->vertices[1] = v;
       }},
      {"a geometry added before the others",
       [](StaleContext& c) {
         auto g = c.make(4, -1);
         c.batcher.add(g);
         c.geometry.push_back(g);
       }},
      {"the first geometry removed, then added back",
       [](StaleContext& c) { c.batcher.remove(c.geometry[0]); },
       [](StaleContext& c) { c.batcher.add(c.geometry[0]); }},
      {"vertlist read by name and written over", scribble_over("vertlist")},
      {"tcoordlist read by name and written over", scribble_over("tcoordlist")},
      {"colorlist read by name and written over", scribble_over("colorlist")},
      {"a geometry locked, then unlocked",
       [](StaleContext& c) { c.geometry[1]->set_locked(true); },
       [](StaleContext& c) { c.geometry[1]->set_locked(false); }},
      {"a walk that outgrows the lists, then fits again",
       [](StaleContext& c) {
         for (int k = 0; k < 2; ++k) {
           auto g = c.make(17000, 10 + k);
           c.batcher.add(g);
           c.geometry.push_back(g);
         }
       },
       [](StaleContext& c) {
         for (int k = 0; k < 2; ++k) {
           c.batcher.remove(c.geometry.back());
           c.geometry.pop_back();
         }
       }},
  };
  auto a = texture("a");
  for (const StaleCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    StreamModel model(gl);
    auto batcher = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    std::vector<GeometryPtr> geometry;
    // Vertex i of a geometry at (i, its depth), each with a colour and coordinates of its own.
    StaleContext context{*batcher, geometry, true, [&](int count, double depth) {
                           auto options = rt::Record::make({{"depth", depth}});
                           if (depth < 2) options->set("texture", rt::Value(a));
                           auto g = shape(4, count, nullptr, options);
                           for (int i = 0; i < count; ++i) {
                             const auto& v = g->vertices[i];
                             v->pos->set_xy(i % 7, depth);
                             v->color = calvane::Color::create(0.1 * (i % 7), 0.2 * depth, 1, 1);
                             v->uv->uv0 = calvane::geometry::TextureCoord::create(0.125 * (i % 7), depth);
                           }
                           return g;
                         }};
    for (int k = 0; k < 4; ++k) {
      geometry.push_back(context.make(3, k));
      batcher->add(geometry.back());
    }
    int frame = 0;
    // Every geometry in the batcher moves each frame while `moving` holds.
    auto next_frame = [&] {
      ++frame;
      if (context.moving) move_to_frame(geometry, frame);
      model.draws.clear();
      model.sent_to.clear();
      batcher->draw();
    };
    for (int warm = 0; warm < 3; ++warm) next_frame();
    // Both ring slots hold the coordinates and colours by now: the third frame sent its
    // positions alone, in one range.
    const int slot = (batcher->buffer_index + 1) % 2;
    EXPECT_EQ(model.sent_to, std::vector<int>{batcher->vertexBuffers[slot]->id});

    sc.change(context);
    for (int after = 0; after < 3; ++after) {
      SCOPED_TRACE("frame " + std::to_string(after) + " after the change");
      if (after == 1 && sc.undo) sc.undo(context);
      next_frame();
      const auto drawn = drawn_floats(model.draws);
      auto held = batcher->geometry->iterator();
      int32_t floats = 0;
      for (const GeometryPtr& g : held)
        if (g->visible && !g->get_locked()) floats += 4 * static_cast<int32_t>(g->vertices.size());
      std::array<std::vector<float>, 3> lists = {list_floats(batcher->vertlist, floats),
                                                 list_floats(batcher->tcoordlist, floats),
                                                 list_floats(batcher->colorlist, floats)};

      auto fresh = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
      for (const GeometryPtr& g : held) fresh->add(g);
      model.draws.clear();
      fresh->draw();
      EXPECT_TRUE(drawn == drawn_floats(model.draws)) << "the screen differs";
      EXPECT_TRUE(lists[0] == list_floats(fresh->vertlist, floats)) << "positions differ";
      EXPECT_TRUE(lists[1] == list_floats(fresh->tcoordlist, floats)) << "coordinates differ";
      EXPECT_TRUE(lists[2] == list_floats(fresh->colorlist, floats)) << "colours differ";
      for (const GeometryPtr& g : held) fresh->remove(g);
    }
  }
}

// A walk whose vertices outgrow the lists draws the part past them as it packs, the range left
// pending by the packed part first: taken from the slot it was sent to, unless a geometry joins
// it. Lists of 64 vertices keep the layouts small: the rest drawn in one range; each geometry
// drawn alone; the pending range joined by the next geometry. Frame after frame over both ring
// slots, each change must show what a fresh batcher shows: the same state calls and draws, the
// same floats on screen, the ring advanced alike.
struct RestContext {
  Batcher& batcher;
  std::vector<GeometryPtr>& geometry;
  bool moving = true;
  std::function<GeometryPtr(int count, double depth, const std::string& texture)> make;
};

struct RestCase {
  const char* name;
  std::function<void(RestContext&)> change;
  // Before the second frame after the change, when given.
  std::function<void(RestContext&)> undo = nullptr;
};

TEST_F(BatcherFlush, AWalkPastTheListsShowsWhatAFreshBatcherShows) {
  constexpr int32_t small = 64;
  auto shrink = [](Batcher& b) {
    b.max_verts = small;
    b.max_floats = 4 * small;
    for (auto* list : {&b.vertlist, &b.tcoordlist, &b.colorlist})
      *list = zerv::api::buffers::Float32Array(4 * small);
  };
  const std::vector<RestCase> cases = {
      {"moving", [](RestContext&) {}},
      {"standing still", [](RestContext& c) { c.moving = false; }},
      {"a colour changed in the last geometry",
       [](RestContext& c) { c.geometry.back()->vertices[3]->color->set(0.5, 0.25, 0.125, 1); }},
      {"a texture changed in the last geometry splits its draw",
       [this](RestContext& c) { c.geometry.back()->set_texture(texture("e")); }},
      {"a geometry added in the first part shifts the rest",
       [](RestContext& c) {
         auto g = c.make(7, 0.5, "a");
         c.batcher.add(g);
         c.geometry.push_back(g);
       }},
      {"a geometry removed, then added back",
       [](RestContext& c) { c.batcher.remove(c.geometry[1]); },
       [](RestContext& c) { c.batcher.add(c.geometry[1]); }},
      {"the walk shrinks under the lists, then outgrows them again",
       [](RestContext& c) {
         for (size_t k = 1; k < c.geometry.size(); ++k) c.batcher.remove(c.geometry[k]);
       },
       [](RestContext& c) {
         for (size_t k = 1; k < c.geometry.size(); ++k) c.batcher.add(c.geometry[k]);
       }},
      {"a colour changed in the first geometry",
       [](RestContext& c) { c.geometry.front()->vertices[1]->color->set(0.5, 0.25, 0.125, 1); }},
      {"a coordinate changed in the first geometry",
       [](RestContext& c) { c.geometry.front()->vertices[2]->uv->uv0->u = 0.375; }},
      {"the first geometry moves alone",
       [](RestContext& c) {
         c.moving = false;
         c.geometry.front()->transform->get_pos()->set_xy(-3, 4);
       }},
      {"the first geometry shrinks, shifting the packed part",
       [](RestContext& c) { c.geometry.front()->remove(c.geometry.front()->vertices[0]); }},
      {"the lists read by name and written over",
       [](RestContext& c) {
         for (const char* name : {"vertlist", "tcoordlist", "colorlist"}) {
           auto view = rt::get(c.batcher, name).object_as<zerv::api::buffers::ArrayBufferView>();
           ASSERT_TRUE(view && view->buffer);
           std::fill_n(view->buffer->data() + view->byteOffset, view->byteLength, uint8_t{0x41});
         }
       }},
  };
  const std::vector<std::string> state_calls = {"zerv_gl_bind_texture", "zerv_gl_use_program",
                                                "zerv_gl_enable", "zerv_gl_disable",
                                                "zerv_gl_scissor"};
  // Each draw's mode and count, with the state calls between them.
  auto drawn_calls = [&] {
    std::vector<std::string> out;
    for (const auto& call : gl.calls) {
      if (call.name == "zerv_gl_draw_arrays")
        out.push_back("draw " + std::to_string(call.args[0].as_int()) + " count " +
                      std::to_string(call.args[2].as_int()));
      else if (std::find(state_calls.begin(), state_calls.end(), call.name) != state_calls.end())
        out.push_back(call.name + ":" +
                      std::to_string(call.args.empty() ? 0 : call.args.back().as_int()));
    }
    return out;
  };
  std::map<std::string, calvane::TexturePtr> textures;
  for (const char* t : {"a", "b", "c", "d"}) textures[t] = texture(t);
  struct Layout {
    std::vector<std::pair<int, const char*>> geometry;  // vertices, texture
    int joined;  // vertices of the pending range a geometry drawn as it packs joins
    // Every geometry with the same coordinates and colours (vertex i alike in all), as sprites
    // of one picture: what is drawn as it packs finds them in place over the packed part's.
    bool alike = false;
  };
  const std::vector<Layout> layouts = {
      {{{30, "a"}, {30, "a"}, {30, "a"}}, 0},
      {{{40, "a"}, {40, "a"}, {40, "b"}}, 0},
      {{{20, "a"}, {30, "b"}, {20, "b"}, {10, "c"}, {40, "c"}, {30, "c"}, {5, "d"}}, 30},
      {{{30, "a"}, {30, "a"}, {30, "a"}}, 0, true},
      {{{20, "a"}, {30, "a"}, {20, "a"}, {10, "a"}, {40, "a"}, {30, "a"}, {5, "a"}}, 0, true},
      {{{20, "a"}, {30, "b"}, {20, "b"}, {10, "c"}, {40, "c"}, {30, "c"}, {5, "d"}}, 30, true}};
  for (size_t run = 0; run < cases.size() * layouts.size(); ++run) {
    const RestCase& rc = cases[run / layouts.size()];
    const Layout& layout = layouts[run % layouts.size()];
    SCOPED_TRACE(rc.name);
    SCOPED_TRACE(std::to_string(layout.geometry.size()) + " geometries");
    StreamModel model(gl);
    auto batcher = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
    shrink(*batcher);
    std::vector<GeometryPtr> geometry;
    // Vertex i of a geometry at (i, its depth), each with a colour and coordinates of its own.
    auto make = [&](int count, double depth, const std::string& t) {
      auto options = rt::Record::make({{"depth", depth}});
      options->set("texture", rt::Value(textures[t]));
      auto g = shape(4, count, nullptr, options);
      const double own = layout.alike ? 0 : depth;
      for (int i = 0; i < count; ++i) {
        const auto& v = g->vertices[i];
        v->pos->set_xy(i, depth);
        v->color = calvane::Color::create(0.01 * i, 0.1 * own, 1, 1);
        v->uv->uv0 = calvane::geometry::TextureCoord::create(0.02 * i, own);
      }
      return g;
    };
    RestContext context{*batcher, geometry, true, make};
    int vertices = 0;
    for (size_t k = 0; k < layout.geometry.size(); ++k) {
      const auto [count, t] = layout.geometry[k];
      geometry.push_back(make(count, static_cast<double>(k), t));
      batcher->add(geometry.back());
      vertices += count;
    }
    int frame = 0;
    auto next_frame = [&] {
      ++frame;
      if (context.moving) move_to_frame(geometry, frame);
      model.draws.clear();
      gl.calls.clear();
      batcher->draw();
    };
    next_frame();
    // Every vertex goes up once a frame, the pending range again only with what joins it
    // (geometries alike find some of their floats already sent).
    int32_t sent = 0;
    for (const auto& call : gl.named("zerv_gl_buffer_sub_data")) sent += call.args[4].as_int();
    if (!layout.alike) EXPECT_EQ(sent, 48 * (vertices + layout.joined));

    rc.change(context);
    for (int after = 0; after < 3; ++after) {
      SCOPED_TRACE("frame " + std::to_string(after) + " after the change");
      if (after == 1 && rc.undo) rc.undo(context);
      const int32_t ring_before = batcher->buffer_index;
      next_frame();
      const auto drawn = drawn_floats(model.draws);
      const auto calls = drawn_calls();
      const std::array<int32_t, 5> counts = {batcher->draw_calls, batcher->vert_count,
                                             batcher->visible_count, batcher->dynamic_batched_count,
                                             (batcher->buffer_index - ring_before + 2) % 2};
      // The lists as the walk left them, the part drawn as it packs at their start included;
      // the fresh batcher starts from them, so what neither walk writes compares equal.
      const std::array<std::vector<float>, 3> lists = {list_floats(batcher->vertlist, 4 * small),
                                                       list_floats(batcher->tcoordlist, 4 * small),
                                                       list_floats(batcher->colorlist, 4 * small)};

      auto fresh = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
      shrink(*fresh);
      for (size_t i = 0; i < 3; ++i) {
        auto* list = std::array{&fresh->vertlist, &fresh->tcoordlist, &fresh->colorlist}[i];
        std::memcpy(list->data(), lists[i].data(), sizeof(float) * lists[i].size());
      }
      auto held = batcher->geometry->iterator();
      for (const GeometryPtr& g : held) fresh->add(g);
      model.draws.clear();
      gl.calls.clear();
      fresh->draw();
      EXPECT_TRUE(drawn == drawn_floats(model.draws)) << "the screen differs";
      EXPECT_EQ(calls, drawn_calls());
      EXPECT_EQ(counts,
                (std::array<int32_t, 5>{fresh->draw_calls, fresh->vert_count, fresh->visible_count,
                                        fresh->dynamic_batched_count, fresh->buffer_index}));
      EXPECT_TRUE(lists[0] == list_floats(fresh->vertlist, 4 * small)) << "positions differ";
      EXPECT_TRUE(lists[1] == list_floats(fresh->tcoordlist, 4 * small)) << "coordinates differ";
      EXPECT_TRUE(lists[2] == list_floats(fresh->colorlist, 4 * small)) << "colours differ";
      for (const GeometryPtr& g : held) fresh->remove(g);
    }
  }
}

// ---- the sort order ----

class BatcherOrder : public rfakes::RendererTest {};

struct KeyCase {
  const char* name;
  std::function<void(GeometryKey&, GeometryKey&)> setup;
  int expected;
  const char* rule;
};

TEST_F(BatcherOrder, EveryRuleDecidesInItsTurn) {
  auto sa = calvane::Shader::create(rt::Record::make({{"id", "a"}}));
  auto sb = calvane::Shader::create(rt::Record::make({{"id", "b"}}));
  auto ta = texture("a");
  auto tb = texture("b");
  const std::vector<KeyCase> cases = {
      {"same uuid", [](GeometryKey& a, GeometryKey& b) { b.uuid = a.uuid; b.depth = 9; }, 0, "same"},
      {"depth lower", [&](GeometryKey& a, GeometryKey& b) { a.depth = 1; b.depth = 2; a.shader = sb; b.shader = sa; }, -1, "depth <"},
      {"depth higher", [](GeometryKey& a, GeometryKey& b) { a.depth = 3; b.depth = 2; }, 1, "depth >"},
      {"shader ids", [&](GeometryKey& a, GeometryKey& b) { a.shader = sa; b.shader = sb; }, -1, "shader <"},
      {"shader ids reversed", [&](GeometryKey& a, GeometryKey& b) { a.shader = sb; b.shader = sa; }, 1, "shader >"},
      {"only a has a shader", [&](GeometryKey& a, GeometryKey&) { a.shader = sa; }, 1, "shader s._ >"},
      {"only b has a shader", [&](GeometryKey&, GeometryKey& b) { b.shader = sa; }, -1, "shader _.s <"},
      {"same shader falls to texture", [&](GeometryKey& a, GeometryKey& b) { a.shader = b.shader = sa; a.texture = ta; b.texture = tb; }, -1, "texture <"},
      {"texture ids reversed", [&](GeometryKey& a, GeometryKey& b) { a.texture = tb; b.texture = ta; }, 1, "texture >"},
      {"only a textured", [&](GeometryKey& a, GeometryKey&) { a.texture = ta; }, 1, "texture t._ >"},
      {"only b textured", [&](GeometryKey&, GeometryKey& b) { b.texture = ta; }, -1, "texture _.t <"},
      {"primitive lower", [](GeometryKey& a, GeometryKey& b) { a.primitive_type = 1; b.primitive_type = 4; }, -1, "primitive <"},
      {"primitive higher", [](GeometryKey& a, GeometryKey& b) { a.primitive_type = 4; b.primitive_type = 1; }, 1, "primitive >"},
      {"a unclipped", [](GeometryKey&, GeometryKey& b) { b.clip = true; }, 1, "unclipped"},
      {"a clipped", [](GeometryKey& a, GeometryKey&) { a.clip = true; }, -1, "clipped"},
      {"earlier", [](GeometryKey& a, GeometryKey& b) { a.timestamp = 1; b.timestamp = 2; }, -1, "timestamp <"},
      {"later", [](GeometryKey& a, GeometryKey& b) { a.timestamp = 3; b.timestamp = 2; }, 1, "timestamp >"},
      {"same time, lower sequence", [](GeometryKey& a, GeometryKey& b) { a.sequence = 1; b.sequence = 2; }, -1, "timestamp =="},
      {"same time and sequence, creation", [](GeometryKey& a, GeometryKey& b) { a.creation = 7; b.creation = 3; }, 1, "timestamp =="},
      {"unordered time, sequence", [](GeometryKey& a, GeometryKey& b) { a.timestamp = NAN; a.sequence = 5; b.sequence = 2; }, 1, "sequence >"},
      {"unordered time, sequence lower", [](GeometryKey& a, GeometryKey& b) { a.timestamp = NAN; a.sequence = 1; b.sequence = 2; }, -1, "sequence <"},
      {"unordered time, same sequence", [](GeometryKey& a, GeometryKey& b) { a.timestamp = NAN; a.creation = 1; b.creation = 2; }, -1, "fallback"},
  };
  const auto& batcher = renderer->batcher;
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    GeometryKey a, b;
    a.uuid = "x";
    b.uuid = "y";
    a.timestamp = b.timestamp = 5;
    a.creation = 1;
    b.creation = 2;
    c.setup(a, b);
    EXPECT_EQ(batcher->geometry_compare(a, b), c.expected);
    EXPECT_EQ(batcher->compare_rule_to_string(batcher->compare_rule(a, b)), c.rule);
    // The order is total: reversed keys compare the other way.
    EXPECT_EQ(batcher->geometry_compare(b, a), -c.expected);
  }
  EXPECT_EQ(batcher->compare_rule_to_string(21), "unknown");
  EXPECT_EQ(batcher->compare_rule_to_string(-1), "unknown");
}

TEST_F(BatcherOrder, GeometryWithEqualTimestampsCanAllBeFoundAndRemoved) {
  auto batcher = renderer->batcher;
  std::vector<GeometryPtr> all;
  for (int i = 0; i < 64; ++i) {
    auto g = shape(4, 3);
    g->key->timestamp = 1.0;  // one clock tick for all of them
    g->key->sequence = 0;
    batcher->add(g);
    all.push_back(g);
  }
  EXPECT_EQ(batcher->geometry->size(), 64);
  batcher->draw();
  EXPECT_EQ(batcher->visible_count, 64);
  for (size_t i = 0; i < all.size(); i += 2) all[i]->drop();
  EXPECT_EQ(batcher->geometry->size(), 32);
  for (size_t i = 1; i < all.size(); i += 2) {
    batcher->remove(all[i]);
    EXPECT_FALSE(all[i]->added);
  }
  EXPECT_EQ(batcher->geometry->size(), 0);
}

TEST_F(BatcherOrder, MembershipFollowsAddRemoveAndEmpty) {
  auto batcher = renderer->create_batcher(rt::Record::make({{"name", "other"}}));
  auto g = shape(4, 3);
  batcher->add(g);
  batcher->add(g);
  EXPECT_EQ(batcher->geometry->size(), 1);
  EXPECT_EQ(g->batchers.size(), 1u);
  batcher->remove(g, false);
  EXPECT_EQ(g->batchers.size(), 1u);
  EXPECT_EQ(batcher->geometry->size(), 0);
  batcher->add(g);
  batcher->empty(false);
  EXPECT_EQ(batcher->geometry->size(), 0);
  EXPECT_FALSE(g->dropped);
  EXPECT_TRUE(g->added);
  batcher->add(g);
  renderer->batcher->add(g);
  batcher->empty();
  EXPECT_TRUE(g->dropped);
  EXPECT_FALSE(g->added);
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
}

TEST_F(BatcherOrder, NamesSequencesAndText) {
  auto named = Batcher::create(renderer.get(), "ui");
  auto unnamed = Batcher::create(renderer.get(), "");
  EXPECT_EQ(named->toString(), "Batcher(ui)");
  EXPECT_FALSE(unnamed->name.empty());
  EXPECT_NE(unnamed->name, named->name);
  EXPECT_EQ(unnamed->sequence, named->sequence + 1);
}

}  // namespace
