// A geometry keeps its packed vertices between batches: every way of storing into a packed part
// must show in the next batch, and nothing else may make it pack again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/TextureCoord.h"
#include "renderer/math/Color.h"
#include "renderer/math/ColorHSV.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "tests/renderer/RendererFakes.h"

using calvane::Color;
using calvane::ColorHSV;
using calvane::Quaternion;
using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::GeometryPtr;
using calvane::geometry::TextureCoord;
using calvane::geometry::TextureCoordSet;
using calvane::geometry::Vertex;
using calvane::geometry::VertexPtr;
using zerv::api::buffers::Float32Array;

namespace {

// The three streams one batch of `g` writes, from index 0.
struct Streams {
  std::vector<float> pos, uv, color;
  bool operator==(const Streams&) const = default;
};

Streams batch(Geometry& g) {
  const size_t floats = 4 * g.vertices.size();
  Float32Array P(floats), T(floats), C(floats), N(4);
  g.batch(0, 0, 0, 0, P, T, C, N);
  Streams s;
  for (size_t i = 0; i < floats; ++i) {
    s.pos.push_back(P[i]);
    s.uv.push_back(T[i]);
    s.color.push_back(C[i]);
  }
  return s;
}

// What a batch must write, read afresh from the parts: the world matrix applied to the position
// in double, the drawn coordinates and the colour converted to float, cleared parts as zeros.
Streams expected(Geometry& g) {
  // read as the matrix reads itself: a short list is 0 past its end
  const calvane::Matrix& m = *g.transform->get_world()->matrix;
  double e[16];
  for (size_t i = 0; i < 16; ++i) e[i] = m.at(i);
  Streams s;
  for (const VertexPtr& v : g.vertices.list()) {
    double x = 0, y = 0, z = 0, w = 0;
    if (v->pos) x = v->pos->x, y = v->pos->y, z = v->pos->z, w = v->pos->w;
    const double wx = e[4] * y + e[0] * x + e[8] * z + e[12];
    const double wy = e[5] * y + e[1] * x + e[9] * z + e[13];
    const double wz = e[6] * y + e[2] * x + e[10] * z + e[14];
    for (double n : {wx, wy, wz, w}) s.pos.push_back(static_cast<float>(n));
    const TextureCoord* c = v->uv && v->uv->uv0 ? v->uv->uv0.get() : nullptr;
    for (double n : {c ? c->u.get() : 0, c ? c->v.get() : 0, c ? c->w.get() : 0,
                     c ? c->t.get() : 0})
      s.uv.push_back(static_cast<float>(n));
    const Color* k = v->color.get();
    for (double n : {k ? k->r.get() : 0, k ? k->g.get() : 0, k ? k->b.get() : 0,
                     k ? k->a.get() : 0})
      s.color.push_back(static_cast<float>(n));
  }
  return s;
}

class PackedStoreTest : public rfakes::RendererTest {
 protected:
  // Two vertices with their own position and coordinates, sharing one colour, as a text's
  // glyphs do.
  GeometryPtr quad() {
    auto g = Geometry::create(rt::Record::make({{"pos", rt::Value(Vector::create(10, 20, 0))}}));
    auto shared = Color::create(0.5, 0.25, 1, 0.75);
    g->add(Vertex::create(Vector::create(1, 2, 0, 1), shared));
    g->add(Vertex::create(Vector::create(3, 4, 0, 1), shared));
    g->vertices[0]->uv->uv0->set(0.1, 0.2, 0, 0);
    g->vertices[1]->uv->uv0->set(0.3, 0.4, 0, 0);
    return g;
  }
};

struct StoreCase {
  const char* name;
  std::function<void(Geometry&)> store;
};

// Every path by which a packed part is stored into; each changes a number the batch writes.
const std::vector<StoreCase>& store_cases() {
  auto pos = [](Geometry& g) -> Vector& { return *g.vertices[0]->pos; };
  auto colour = [](Geometry& g) -> Color& { return *g.vertices[0]->color; };
  auto coord = [](Geometry& g) -> TextureCoord& { return *g.vertices[0]->uv->uv0; };
  static const std::vector<StoreCase> cases = {
      // The position's operations.
      {"vector field =", [=](Geometry& g) { pos(g).x = 7; }},
      {"vector field +=", [=](Geometry& g) { pos(g).y += 1.5; }},
      {"vector field *= on w", [=](Geometry& g) { pos(g).w *= 0.5; }},
      {"vector field ++", [=](Geometry& g) { ++pos(g).z; }},
      {"vector set_x", [=](Geometry& g) { pos(g).set_x(-3); }},
      {"vector set_y with a listener",
       [=](Geometry& g) {
         pos(g).listen_y = calvane::Listener([](double) {});
         pos(g).set_y(9);
       }},
      {"vector set", [=](Geometry& g) { pos(g).set(5, 6, 7, 8); }},
      {"vector set_xy", [=](Geometry& g) { pos(g).set_xy(5, 6); }},
      {"vector copy_from", [=](Geometry& g) { pos(g).copy_from(*Vector::create(9, 8, 7, 6)); }},
      {"vector add", [=](Geometry& g) { pos(g).add(*Vector::create(1, 1, 1)); }},
      {"vector multiplyScalar", [=](Geometry& g) { pos(g).multiplyScalar(3); }},
      {"vector lerp_xy", [=](Geometry& g) { pos(g).lerp_xy(100, 100, 0.5); }},
      {"vector normalize", [=](Geometry& g) { pos(g).normalize(); }},
      {"vector int_x", [=](Geometry& g) { pos(g).x = 1.7, pos(g).int_x(); }},
      {"vector applyQuaternion",
       [=](Geometry& g) { pos(g).applyQuaternion(*Quaternion::create(0, 0, 0.7071, 0.7071)); }},
      {"vector set_angle2D", [=](Geometry& g) { pos(g).set_angle2D(1); }},
      // By name, as the tween engine and option records write.
      {"vector x by name (field)",
       [=](Geometry& g) { rt::set(pos(g), "x", rt::Value(40.0), rt::Access::Plain); }},
      {"vector y by name (property)",
       [=](Geometry& g) { rt::set(pos(g), "y", rt::Value(40.0), rt::Access::Property); }},
      {"vector w by name", [=](Geometry& g) { rt::set(pos(g), "w", rt::Value(0.0)); }},
      {"vector method by name",
       [=](Geometry& g) { rt::call(pos(g), "addScalar", {rt::Value(2.0)}); }},
      // The colour's operations (shared by both vertices).
      {"colour field =", [=](Geometry& g) { colour(g).a = 0; }},
      {"colour field -=", [=](Geometry& g) { colour(g).r -= 0.25; }},
      {"colour set_g", [=](Geometry& g) { colour(g).set_g(0.9); }},
      {"colour set", [=](Geometry& g) { colour(g).set(0.1, {}, {}, 0.2); }},
      {"colour rgb", [=](Geometry& g) { colour(g).rgb(0x102030); }},
      {"colour from_int", [=](Geometry& g) { colour(g).from_int(0x405060); }},
      {"colour fromColorHSV",
       [=](Geometry& g) { colour(g).fromColorHSV(*ColorHSV::create(120, 1, 1)); }},
      {"colour a by name (field)",
       [=](Geometry& g) { rt::set(colour(g), "a", rt::Value(0.5), rt::Access::Plain); }},
      {"colour b by name (property)",
       [=](Geometry& g) { rt::set(colour(g), "b", rt::Value(0.0), rt::Access::Property); }},
      // The drawn coordinates.
      {"coordinate field =", [=](Geometry& g) { coord(g).u = 0.75; }},
      {"coordinate set", [=](Geometry& g) { coord(g).set(1, 2, 3, 4); }},
      {"coordinate set_uv", [=](Geometry& g) { coord(g).set_uv(0.5, 0.5); }},
      {"coordinate v by name",
       [=](Geometry& g) { rt::set(coord(g), "v", rt::Value(0.9), rt::Access::Plain); }},
      // References replaced.
      {"vertex pos replaced", [](Geometry& g) { g.vertices[1]->pos = Vector::create(-5, -5); }},
      {"vertex pos cleared", [](Geometry& g) { g.vertices[1]->pos = nullptr; }},
      {"vertex colour replaced",
       [](Geometry& g) { g.vertices[1]->color = Color::create(0, 1, 0, 1); }},
      {"vertex coordinate set replaced",
       [](Geometry& g) {
         auto set = TextureCoordSet::create();
         set->uv0->set_uv(0.6, 0.7);
         g.vertices[1]->uv = set;
       }},
      {"vertex pos by name",
       [](Geometry& g) {
         rt::set(*g.vertices[1], "pos", rt::Value(Vector::create(8, 8)), rt::Access::Plain);
       }},
      {"vertex colour by name",
       [](Geometry& g) { rt::set(*g.vertices[1], "color", rt::Value()); }},
      {"uv0 replaced", [](Geometry& g) { g.vertices[1]->uv->uv0 = TextureCoord::create(0.9, 0.8); }},
      {"uv0 by name",
       [](Geometry& g) {
         rt::set(*g.vertices[1]->uv, "uv0", rt::Value(TextureCoord::create(0.9, 0.8)));
       }},
      {"set_color", [](Geometry& g) { g.set_color(Color::create(0.2, 0.3, 0.4, 0.5)); }},
      {"set_color by name",
       [](Geometry& g) { rt::set(g, "color", rt::Value(Color::create(0, 0, 0, 1))); }},
      // The vertex list.
      {"list element replaced",
       [](Geometry& g) { g.vertices[0] = Vertex::create(Vector::create(50, 60)); }},
      {"list element added", [](Geometry& g) { g.add(Vertex::create(Vector::create(70, 80))); }},
      {"list element removed", [](Geometry& g) { g.remove(g.vertices.list()[0]); }},
      {"list elements swapped",
       [](Geometry& g) { std::swap(g.vertices[0], g.vertices[1]); }},
      {"list cleared and refilled",
       [](Geometry& g) {
         g.vertices.clear();
         g.vertices.push_back(Vertex::create(Vector::create(1, 1), Color::create(0, 0, 0, 0)));
       }},
  };
  return cases;
}

TEST_F(PackedStoreTest, EveryStoreIntoAPackedPartShowsInTheNextBatch) {
  for (const StoreCase& c : store_cases()) {
    SCOPED_TRACE(c.name);
    auto g = quad();
    const Streams before = batch(*g);
    ASSERT_EQ(before, expected(*g));
    ASSERT_TRUE(g->packed_current());
    c.store(*g);
    EXPECT_FALSE(g->packed_current());
    const Streams after = batch(*g);
    EXPECT_EQ(after, expected(*g));
    EXPECT_NE(after, before) << "the case changes nothing drawn";
    EXPECT_TRUE(g->packed_current());
  }
}

TEST_F(PackedStoreTest, WhatIsNotPackedLeavesTheStoreAlone) {
  auto g = quad();
  batch(*g);
  auto& v = *g->vertices.list()[0];
  v.uv->uv1->set_uv(5, 5);             // an undrawn slot
  v.normal->x = 3;                     // normals are not drawn
  g->transform->set_pos(Vector::create(-4, 9, 0));  // moving only changes the matrix applied
  g->transform->set_rotation(Quaternion::create(0, 0, 0.6, 0.8));
  const auto& read = g->vertices;      // reading the list
  EXPECT_EQ(read.size(), 2u);
  EXPECT_TRUE(g->packed_current());
  EXPECT_EQ(batch(*g), expected(*g));
}

TEST_F(PackedStoreTest, APartSharedByTwoGeometriesMarksBoth) {
  auto a = quad();
  auto b = quad();
  auto shared_pos = Vector::create(1, 1);
  a->vertices[0]->pos = shared_pos;
  b->vertices[1]->pos = shared_pos;
  batch(*a);
  batch(*b);
  shared_pos->set_xy(30, 40);
  EXPECT_FALSE(a->packed_current());
  EXPECT_FALSE(b->packed_current());
  EXPECT_EQ(batch(*a), expected(*a));
  EXPECT_EQ(batch(*b), expected(*b));
}

TEST_F(PackedStoreTest, AStoreMarksOnlyTheGeometriesThatPackedThePart) {
  auto text = quad();
  auto desk = quad();
  batch(*text);
  batch(*desk);
  text->vertices[0]->color->a = 0.1;  // a colour tween on one text
  EXPECT_FALSE(text->packed_current());
  EXPECT_TRUE(desk->packed_current());
}

TEST_F(PackedStoreTest, APartLetGoStillMarksItsOldGeometryHarmlessly) {
  auto g = quad();
  batch(*g);
  auto old = g->vertices[0]->pos.ptr();
  g->vertices[0]->pos = Vector::create(0, 0);
  batch(*g);
  old->x = 99;  // no longer drawn: packing again draws the same
  const Streams again = batch(*g);
  EXPECT_EQ(again, expected(*g));
}

TEST_F(PackedStoreTest, AGeometryGoneBeforeItsPartsLeavesNoMarkBehind) {
  auto colour = Color::create(1, 0, 0, 1);
  auto pos = Vector::create(2, 2);
  {
    auto g = Geometry::create();
    g->add(Vertex::create(pos, colour));
    batch(*g);
    EXPECT_EQ(colour->pack_slot.size(), 1u);
  }
  // The parts live on; a store into them touches only the dead geometry's released mark.
  colour->r = 0.5;
  pos->x = 3;
  EXPECT_EQ(colour->pack_slot.size(), 0u);
  auto g = Geometry::create();
  g->add(Vertex::create(pos, colour));
  batch(*g);
  EXPECT_EQ(colour->pack_slot.size(), 1u);
  colour->g = 0.5;
  EXPECT_EQ(batch(*g), expected(*g));
}

TEST_F(PackedStoreTest, ALockedGeometryRepacksWhenMarkedDirty) {
  auto batcher = renderer->batcher;
  auto g = quad();
  g->set_locked(true);
  batcher->add(g);
  batcher->batch();
  EXPECT_TRUE(g->submitted);
  EXPECT_TRUE(g->packed_current());
  g->vertices[0]->color->r = 0;
  g->set_dirty(true);
  batcher->batch();
  EXPECT_TRUE(g->packed_current());
  std::vector<float> colour;
  for (int i = 0; i < 4; ++i) colour.push_back(batcher->static_colorlist[i]);
  EXPECT_EQ(colour, (std::vector<float>{0, 0.25f, 1, 0.75f}));
}

TEST_F(PackedStoreTest, ChannelsReadAndConvertAsNumbers) {
  auto v = Vector::create(1.5, 2, 3, 4);
  double x = v->x;
  const double sum = v->x + v->y * 2;
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(sum, 5.5);
  EXPECT_EQ(std::max<double>(v->x, v->z), 3);
  EXPECT_EQ(rt::get(*v, "x", rt::Access::Plain).to_number(), 1.5);
  v->x = v->y;  // a channel assigned from another stores its number
  EXPECT_EQ(v->x, 2);
  EXPECT_EQ(v->x++, 2);
  EXPECT_EQ(v->x, 3);
}

// Stores are given back when a geometry goes or its vertex count changes, and taken again by
// the next geometry of that size; long ones live apart. Whatever a store held before, a batch
// writes only its own geometry's vertices.
TEST_F(PackedStoreTest, StoresGivenBackAndTakenAgainHoldOnlyTheirOwnVertices) {
  // Counts around the longest pooled store (256) and the empty list.
  const std::vector<size_t> counts = {0, 1, 6, 255, 256, 257, 700};
  auto make = [](size_t n, double seed) {
    auto g = Geometry::create(rt::Record::make({{"pos", rt::Value(Vector::create(seed, 1, 0))}}));
    for (size_t k = 0; k < n; ++k) {
      auto v = Vertex::create(Vector::create(seed + k, seed - k, 0, 1),
                              Color::create(0.5, seed / 1000, 0, 1));
      v->uv->uv0->set(seed / 100, k / 1000.0, 0, 0);
      g->add(v);
    }
    return g;
  };
  std::vector<GeometryPtr> live;
  for (size_t n : counts) live.push_back(make(n, 10 + n));
  for (auto& g : live) ASSERT_EQ(batch(*g), expected(*g));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Every other geometry goes and one of the same count takes its place, so the stores given
    // back are the ones taken; the others grow or shrink across the pooled limit.
    for (size_t i = 0; i < live.size(); ++i) {
      if (static_cast<int>(i % 2) == round % 2) {
        live[i] = make(counts[i], 500 + 37 * round + i);
      } else if (live[i]->vertices.size() > 200) {
        while (live[i]->vertices.size() > 3) live[i]->vertices.pop_back();
      } else {
        for (int k = 0; k < 120; ++k) live[i]->add(Vertex::create(Vector::create(k, round, 0, 1)));
      }
    }
    for (auto& g : live) {
      SCOPED_TRACE(g->vertices.size());
      EXPECT_EQ(batch(*g), expected(*g));
      // An empty geometry draws nothing and packs nothing.
      EXPECT_EQ(g->packed_current(), !g->vertices.empty());
      EXPECT_EQ(batch(*g), expected(*g));  // and again from the store
    }
  }
}

// Asking ahead is only a hint: over a walk of every kind of entry it neither cleans a
// transform nor packs a store, and every batch after it writes what the parts hold.
TEST_F(PackedStoreTest, AWalkAskingAheadChangesNothingItPasses) {
  struct Entry {
    const char* name;
    std::function<GeometryPtr()> make;
  };
  auto packed = [this] {
    auto g = quad();
    batch(*g);
    return g;
  };
  auto parent = Geometry::create(rt::Record::make({{"pos", rt::Value(Vector::create(5, 5, 0))}}));
  const std::vector<Entry> entries = {
      {"still, store current", packed},
      {"moved since its last batch", [&] {
         auto g = packed();
         g->transform->get_pos()->set_xy(30, 40);
         return g;
       }},
      {"never batched", [this] { return quad(); }},
      {"a part stored into", [&] {
         auto g = packed();
         g->vertices[1]->pos->x = 9;
         return g;
       }},
      {"no vertices", [] { return Geometry::create(); }},
      {"dropped", [&] {
         auto g = packed();
         g->drop();
         return g;
       }},
      {"null entry", [] { return GeometryPtr(); }},
      {"child of a moved parent", [&] {
         auto g = packed();
         g->transform->set_parent(parent->transform);
         parent->transform->get_pos()->set_x(-7);
         return g;
       }},
      {"rotated and scaled", [&] {
         auto g = packed();
         g->transform->set_rotation(Quaternion::create(0, 0, 0.6, 0.8));
         g->transform->set_scale(Vector::create(2, 3, 1));
         return g;
       }},
      // What the walk does not batch is not asked for past its flags; its batch, when it is
      // shown or unlocked, still writes what its parts hold now.
      {"hidden, moved and stored into since its last batch", [&] {
         auto g = packed();
         g->set_visible(false);
         g->transform->get_pos()->set_xy(-4, 6);
         g->vertices[0]->color->r = 0.125;
         return g;
       }},
      {"hidden and never batched, under a parent", [&] {
         auto g = quad();
         g->transform->set_parent(parent->transform);
         g->set_visible(false);
         return g;
       }},
      {"locked, moved since its last batch", [&] {
         auto g = packed();
         g->set_locked(true);
         g->transform->get_pos()->set_xy(8, -8);
         return g;
       }},
  };
  // Long enough that every entry is asked for at every distance the walk looks ahead.
  std::vector<GeometryPtr> walk;
  for (int round = 0; round < 3; ++round)
    for (const Entry& e : entries) walk.push_back(e.make());
  struct Seen {
    bool dirty, current;
  };
  auto seen = [](const GeometryPtr& g) {
    return g && g->transform ? Seen{g->transform->dirty, g->packed_current()} : Seen{};
  };
  // One look-ahead stepped through the walk, as the batcher steps it, each geometry batched
  // between its steps.
  calvane::geometry::BatchAhead ahead(walk, 0);
  for (size_t at = 0; at < walk.size(); ++at) {
    const char* name = entries[at % entries.size()].name;
    SCOPED_TRACE(name);
    std::vector<Seen> before;
    for (const GeometryPtr& g : walk) before.push_back(seen(g));
    ahead.step(at);
    for (size_t k = 0; k < walk.size(); ++k) {
      EXPECT_EQ(seen(walk[k]).dirty, before[k].dirty) << k;
      EXPECT_EQ(seen(walk[k]).current, before[k].current) << k;
    }
    const GeometryPtr& g = walk[at];
    if (g && g->transform) {
      EXPECT_EQ(batch(*g), expected(*g));
    }
  }
}

// The look-ahead decides whether the walk batches a geometry several steps before it gets
// there; a geometry changed in between (shown, hidden, unlocked, its transform replaced and the
// old one freed, dropped) is still batched as it is then, and nothing freed is read.
TEST_F(PackedStoreTest, AWalkAskingAheadTakesGeometryChangedAfterItLookedAsItIsThen) {
  using Change = std::function<void(Geometry&)>;
  const std::vector<std::pair<const char*, Change>> changes = {
      {"shown", [](Geometry& g) { g.set_visible(true); }},
      {"hidden", [](Geometry& g) { g.set_visible(false); }},
      {"unlocked", [](Geometry& g) { g.set_locked(false); }},
      {"transform replaced",
       [](Geometry& g) {
         g.transform = calvane::Transform::create();
         g.transform->get_pos()->set_xy(3, 4);
       }},
      {"moved", [](Geometry& g) { g.transform->get_pos()->set_xy(-7, 2); }},
      {"dropped", [](Geometry& g) { g.drop(); }},
  };
  std::vector<GeometryPtr> walk;
  for (size_t i = 0; i < 3 * changes.size(); ++i) {
    auto g = quad();
    batch(*g);
    // what the change will undo, so the look-ahead first decides the other way
    if (i % changes.size() == 0) g->set_visible(false);
    if (i % changes.size() == 2) g->set_locked(true);
    walk.push_back(g);
  }
  calvane::geometry::BatchAhead ahead(walk, 0);
  for (size_t at = 0; at < walk.size(); ++at) {
    ahead.step(at);
    // every geometry is changed while the look-ahead has already decided about it
    if (at + 4 < walk.size()) changes[(at + 4) % changes.size()].second(*walk[at + 4]);
    SCOPED_TRACE(changes[at % changes.size()].first);
    Geometry& g = *walk[at];
    if (g.transform && !g.vertices.empty() && g.visible && !g.get_locked())
      EXPECT_EQ(batch(g), expected(g));
  }
}

}  // namespace

namespace {

// Asking ahead follows a dirty transform's parent as the transform last saw it: whatever has
// become of that parent since (moved, scaled, placed under another, destroyed, freed, replaced),
// the walk reads nothing freed and every world then found is the one the parent gives now.
TEST_F(PackedStoreTest, AskingAheadThroughAParentFindsTheParentAsItIsNow) {
  using calvane::Transform;
  using calvane::TransformPtr;
  std::vector<TransformPtr> keep;
  auto placed = [&](double x, double y) {
    auto t = Transform::create();
    t->get_pos()->set_xy(x, y);
    keep.push_back(t);
    return t;
  };
  // A batched quad under `p`, so its transform has seen p, then moved to (1, 2).
  auto under = [this](const TransformPtr& p) {
    auto g = quad();
    g->transform->set_parent(p);
    batch(*g);
    return g;
  };
  auto moved = [](GeometryPtr g) {
    g->transform->get_pos()->set_xy(1, 2);
    return g;
  };
  struct Entry {
    const char* name;
    std::function<GeometryPtr()> make;
    double x, y;  // the world position the quad must have
  };
  const std::vector<Entry> entries = {
      {"a clean parent", [&] {
         auto p = placed(10, 20);
         p->get_world();
         return moved(under(p));
       }, 11, 22},
      {"a parent moved since", [&] {
         auto p = placed(10, 20);
         auto g = under(p);
         p->get_pos()->set_xy(30, 40);
         return moved(g);
       }, 31, 42},
      {"a scaled parent", [&] {
         auto p = placed(10, 20);
         auto g = under(p);
         p->set_scale(Vector::create(2, 3, 1));
         return moved(g);
       }, 12, 26},
      {"a parent placed under another since", [&] {
         auto p = placed(10, 20);
         auto g = under(p);
         p->set_parent(placed(100, 0));
         return moved(g);
       }, 111, 22},
      {"a parent destroyed since", [&] {
         auto p = placed(10, 20);
         auto g = under(p);
         p->destroy();
         return moved(g);
       }, 1, 2},
      {"a parent freed since", [&] {
         // made apart from its count, so its memory goes back when it is freed
         TransformPtr p(new Transform());
         p->get_pos()->set_xy(10, 20);
         auto g = under(p);
         p.reset();
         return moved(g);
       }, 1, 2},
      {"a parent replaced since", [&] {
         auto g = under(placed(10, 20));
         g->transform->set_parent(placed(50, 60));
         return moved(g);
       }, 51, 62},
      {"a parent whose world matrix was replaced", [&] {
         auto p = placed(10, 20);
         auto g = under(p);
         p->world->matrix = calvane::Matrix::create();
         p->get_pos()->set_xy(5, 6);
         return moved(g);
       }, 6, 8},
  };
  std::vector<GeometryPtr> walk;
  for (int round = 0; round < 3; ++round)
    for (const Entry& e : entries) walk.push_back(e.make());
  for (size_t at = 0; at < walk.size(); ++at) calvane::geometry::prefetch_batch(walk, at);
  for (size_t at = 0; at < walk.size(); ++at) {
    const Entry& e = entries[at % entries.size()];
    SCOPED_TRACE(e.name);
    Geometry& g = *walk[at];
    EXPECT_TRUE(g.transform->dirty);
    EXPECT_EQ(batch(g), expected(g));
    const auto& m = g.transform->world->matrix->elements;
    EXPECT_EQ(m[12], e.x);
    EXPECT_EQ(m[13], e.y);
  }
}

}  // namespace

namespace {

// A batch finds the world matrix through the geometry's transform and its world record as they
// are at that batch, whatever replaced or changed a link since the last one: each case batches a
// still geometry (into lists that keep what it left, as a walk's do), changes a link, and
// batches again, and both batches after the change write what the parts and matrix now give.
TEST_F(PackedStoreTest, ABatchFindsTheWorldMatrixAsItIsNow) {
  using calvane::Matrix;
  using calvane::MatrixPtr;
  using calvane::Spatial;
  using calvane::Transform;
  using calvane::TransformPtr;
  auto translation = [](double x, double y) {
    MatrixPtr m = Matrix::create();
    m->makeTranslation(x, y, 0);
    return m;
  };
  auto elements = [](std::vector<double> list) {
    rt::Array a;
    for (double n : list) a.push_back(rt::Value(n));
    return rt::Value::array(std::move(a));
  };
  std::vector<TransformPtr> keep;
  struct Case {
    const char* name;
    std::function<void(Geometry&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Geometry&) {}},
      {"the transform replaced", [&](Geometry& g) {
         auto t = Transform::create();
         t->get_pos()->set_xy(-3, 8);
         g.transform = t;
       }},
      {"the transform freed and another made in its place", [&](Geometry& g) {
         // The same size of object, freed just before: the allocator may well hand out the
         // same memory for the transform, its world record and its matrix.
         g.transform = nullptr;
         auto t = Transform::create();
         t->get_pos()->set_xy(40, -2);
         g.transform = t;
       }},
      {"the world record replaced", [&](Geometry& g) {
         auto w = Spatial::create();
         w->matrix = translation(6, 7);
         g.transform->world = w;
       }},
      {"the world record shared with another transform", [&](Geometry& g) {
         auto other = Transform::create();
         other->get_pos()->set_xy(12, 13);
         other->get_world();
         keep.push_back(other);
         g.transform->world = other->world;
       }},
      {"the world record replaced by name", [&](Geometry& g) {
         auto w = Spatial::create();
         w->matrix = translation(-6, 70);
         rt::set(*g.transform, "world", rt::Value(w), rt::Access::Plain);
       }},
      {"the world matrix replaced", [&](Geometry& g) {
         g.transform->world->matrix = translation(2, 3);
       }},
      {"the world matrix freed and another made in its place", [&](Geometry& g) {
         g.transform->world->matrix = nullptr;
         g.transform->world->matrix = translation(21, 31);
       }},
      {"the world matrix replaced by name", [&](Geometry& g) {
         rt::set(*g.transform->world, "matrix", rt::Value(translation(9, 1)), rt::Access::Plain);
       }},
      {"the world matrix set", [&](Geometry& g) {
         g.transform->world->set_matrix(translation(4, 44));
       }},
      {"the matrix's numbers written by name", [&](Geometry& g) {
         rt::set(*g.transform->world->matrix, "M41", rt::Value(77.0));
       }},
      {"the matrix's list grown past sixteen by name", [&](Geometry& g) {
         std::vector<double> list(20, 0.0);
         for (int i : {0, 5, 10, 15}) list[i] = 2;
         list[12] = 5;
         list[13] = -5;
         rt::set(*g.transform->world->matrix, "elements", elements(list));
       }},
      {"the matrix's list shrunk below sixteen by name", [&](Geometry& g) {
         rt::set(*g.transform->world->matrix, "elements", elements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
       }},
      {"the matrix's list grown and shrunk back", [&](Geometry& g) {
         auto& e = g.transform->world->matrix->elements;
         e.resize(32, 1.0);
         e.resize(16);
         e[12] = 15;
       }},
      {"the transform moved", [&](Geometry& g) { g.transform->get_pos()->set_xy(-1, -1); }},
      {"the transform placed under a parent", [&](Geometry& g) {
         auto p = Transform::create();
         p->get_pos()->set_xy(100, 200);
         keep.push_back(p);
         g.transform->set_parent(p);
       }},
      {"the transform's parent replaced", [&](Geometry& g) {
         auto p = Transform::create();
         p->get_pos()->set_xy(100, 200);
         auto q = Transform::create();
         q->get_pos()->set_xy(-50, 0);
         keep.push_back(p);
         keep.push_back(q);
         g.transform->set_parent(p);
         batch(g);
         g.transform->set_parent(q);
       }},
  };
  // Each case's geometry batched, then changed; the walk then asks ahead over all of them
  // (through links that may name freed memory) before each is batched again.
  struct Entry {
    GeometryPtr g;
    Float32Array P, T, C;
    Geometry::Written written;
  };
  std::vector<Entry> entries;
  std::vector<GeometryPtr> walk;
  for (const Case& c : cases) {
    auto g = quad();
    const int32_t floats = static_cast<int32_t>(4 * g->vertices.size());
    entries.push_back({g, Float32Array(floats), Float32Array(floats), Float32Array(floats), {}});
    walk.push_back(g);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    Entry& e = entries[i];
    e.g->batch_over(0, e.P, e.T, e.C, e.written);
    batch(*e.g);
    cases[i].change(*e.g);
  }
  for (size_t at = 0; at < walk.size(); ++at) calvane::geometry::prefetch_batch(walk, at);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Entry& e = entries[i];
    const Streams want = expected(*e.g);
    e.g->batch_over(0, e.P, e.T, e.C, e.written);
    Streams over;
    for (size_t k = 0; k < 4 * e.g->vertices.size(); ++k) {
      over.pos.push_back(e.P[k]);
      over.uv.push_back(e.T[k]);
      over.color.push_back(e.C[k]);
    }
    EXPECT_EQ(over, want);
    EXPECT_EQ(batch(*e.g), want);
  }
}

}  // namespace

namespace {

// A quaternion's numbers are channels like a vector's: every store into them marks what is
// registered in its slot, however it is made, and reading them marks nothing.
struct QuaternionCase {
  std::string name;
  std::function<void(Quaternion&)> use;
};

std::vector<QuaternionCase> quaternion_stores() {
  auto other = [] { return Quaternion::create(0.5, -0.5, 0.5, 0.5); };
  auto rotation = [] {
    auto m = calvane::Matrix::create();
    m->makeRotationZ(0.75);
    return m;
  };
  std::vector<QuaternionCase> cases = {
      {"set_x", [](Quaternion& q) { q.set_x(0.4); }},
      {"set_y with a listener",
       [](Quaternion& q) {
         q.listen_y = calvane::Listener([](double) {});
         q.set_y(0.4);
       }},
      {"set_z without the euler refresh",
       [](Quaternion& q) {
         q.ignore_euler = true;
         q.set_z(0.4);
       }},
      {"set_w while constructing",
       [](Quaternion& q) {
         q._construct = true;
         q.set_w(0.4);
       }},
      {"set", [](Quaternion& q) { q.set(1, 2, 3, 4); }},
      {"set_xyzw", [](Quaternion& q) { q.set_xyzw(1, 2, 3, 4); }},
      {"set_xyz", [](Quaternion& q) { q.set_xyz(1, 2, 3); }},
      {"copy", [=](Quaternion& q) { q.copy(*other()); }},
      {"fromArray", [](Quaternion& q) { q.fromArray({0.25}); }},
      {"setFromEuler", [](Quaternion& q) { q.setFromEuler(*Vector::create(0.1, 0.2, 0.3), 2); }},
      {"setFromAxisAngle",
       [](Quaternion& q) { q.setFromAxisAngle(*Vector::create(0, 0, 1), 1.5); }},
      {"setFromRotationMatrix", [=](Quaternion& q) { q.setFromRotationMatrix(*rotation()); }},
      {"conjugate", [](Quaternion& q) { q.conjugate(); }},
      {"inverse", [](Quaternion& q) { q.inverse(); }},
      {"normalize", [](Quaternion& q) { q.normalize(); }},
      {"multiply", [=](Quaternion& q) { q.multiply(*other()); }},
      {"multiplyQuaternions",
       [=](Quaternion& q) {
         q.multiplyQuaternions(*other(), *Quaternion::create(0, 0, 0.6, 0.8));
       }},
      {"add", [=](Quaternion& q) { q.add(*other()); }},
      {"addQuaternions", [=](Quaternion& q) { q.addQuaternions(*other(), *other()); }},
      {"multiplyScalar", [](Quaternion& q) { q.multiplyScalar(2); }},
      {"slerp", [=](Quaternion& q) { q.slerp(*other(), 0.5); }},
      {"field =", [](Quaternion& q) { q.x = 0.75; }},
      {"field *= on w", [](Quaternion& q) { q.w *= 0.5; }},
      {"field ++", [](Quaternion& q) { ++q.z; }},
      {"field from another's", [=](Quaternion& q) { q.y = other()->y; }},
      {"method by name", [](Quaternion& q) { rt::call(q, "multiplyScalar", {rt::Value(3.0)}); }},
  };
  for (const char* n : {"x", "y", "z", "w"}) {
    cases.push_back({std::string(n) + " by name (field)",
                     [n](Quaternion& q) { rt::set(q, n, rt::Value(0.125), rt::Access::Plain); }});
    cases.push_back({std::string(n) + " by name (property)", [n](Quaternion& q) {
                       rt::set(q, n, rt::Value(0.125), rt::Access::Property);
                     }});
  }
  return cases;
}

std::vector<QuaternionCase> quaternion_reads() {
  auto other = [] { return Quaternion::create(0.5, -0.5, 0.5, 0.5); };
  std::vector<QuaternionCase> cases = {
      {"lengthSq, length, dot, equals",
       [=](Quaternion& q) {
         const Quaternion& c = q;
         EXPECT_GT(c.lengthSq() + c.length() + c.dot(*other()), 0);
         EXPECT_TRUE(c.equals(c));
       }},
      {"toArray, clone, toeuler, toString",
       [](Quaternion& q) {
         const Quaternion& c = q;
         EXPECT_EQ(c.toArray().size(), 4u);
         EXPECT_TRUE(c.clone()->equals(c));
         EXPECT_TRUE(c.toeuler());
         EXPECT_FALSE(c.toString().empty());
       }},
      {"the statics, reading it as an operand",
       [=](Quaternion& q) {
         Quaternion::Add(q, q);
         Quaternion::Multiply(q, *other());
         Quaternion::MultiplyScalar(q, 2);
         Quaternion::Slerp(q, *other(), Quaternion::create(), 0.5);
         Quaternion::Dot(q, q);
       }},
      {"another quaternion's operations, reading it",
       [=](Quaternion& q) {
         other()->copy(q);
         other()->multiplyQuaternions(q, q);
         other()->slerp(q, 0.25);
       }},
      {"a vector rotated by it",
       [](Quaternion& q) { Vector::create(1, 2, 3)->applyQuaternion(q); }},
      {"a vector's euler angles from it",
       [](Quaternion& q) { Vector::create()->setEulerFromQuaternion(q); }},
      {"the euler refresh", [](Quaternion& q) { q.update_euler(); }},
      {"listeners set",
       [](Quaternion& q) { Quaternion::Listen(q, calvane::Listener([](double) {})); }},
      {"field read into a double",
       [](Quaternion& q) {
         double sum = q.x + q.y * 2;
         EXPECT_NE(sum, 0);
       }},
  };
  for (const char* n : {"x", "y", "z", "w"}) {
    cases.push_back({std::string(n) + " read by name", [n](Quaternion& q) {
                       EXPECT_EQ(rt::get(q, n, rt::Access::Plain).to_number(),
                                 rt::get(q, n, rt::Access::Property).to_number());
                     }});
  }
  return cases;
}

TEST(QuaternionPackSlotTest, EveryStoreIntoItsNumbersMarksAndNoReadDoes) {
  for (bool stores : {true, false}) {
    for (const QuaternionCase& c : stores ? quaternion_stores() : quaternion_reads()) {
      SCOPED_TRACE(c.name);
      auto q = Quaternion::create(0.1, 0.2, 0.3, 0.9);
      auto mark = std::make_shared<calvane::PackMark>();
      q->pack_slot.add(mark);
      mark->stale = false;
      const std::vector<double> before = q->toArray();
      c.use(*q);
      EXPECT_EQ(mark->stale, stores);
      if (stores)
        EXPECT_NE(q->toArray(), before) << "the case stores nothing new";
      else
        EXPECT_EQ(q->toArray(), before);
    }
  }
}

}  // namespace
