// Geometry, its state, key, vertices and composite, over a renderer with recording GL.
#include <gtest/gtest.h>

#include "renderer/geometry/CompositeGeometry.h"
#include "renderer/geometry/GeometryState.h"
#include "renderer/geometry/TextureCoord.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "tests/renderer/RendererFakes.h"

using calvane::Color;
using calvane::Rectangle;
using calvane::Vector;
using calvane::geometry::CompositeGeometry;
using calvane::geometry::Geometry;
using calvane::geometry::GeometryPtr;
using calvane::geometry::GeometryState;
using calvane::geometry::TextureCoord;
using calvane::geometry::Vertex;
using zerv::api::buffers::Float32Array;

namespace {

// Tests here use the fixture's renderer, its default batcher, and its texture and shape helpers.
class GeometryTest : public rfakes::RendererTest {};

TEST_F(GeometryTest, KeyedSettersReKeyOnlyForARealChange) {
  auto batcher = renderer->batcher;
  auto tex = texture("t");
  auto g = shape(4, 3, batcher, rt::Record::make({{"texture", rt::Value(tex)}}));
  // The key's timestamp is kept as a witness: setting the texture the key already holds must leave
  // it untouched.
  const double stamp = g->key->timestamp;
  g->set_texture(tex);
  EXPECT_EQ(g->key->timestamp, stamp);
  auto other = texture("u");
  g->set_texture(other);
  EXPECT_EQ(g->key->texture, other);
  EXPECT_EQ(g->get_texture(), other);
  EXPECT_FALSE(g->dirty_texture);
  // A real change re-keys in place: the batcher still counts one geometry and the geometry still
  // lists one batcher, so nothing is added twice.
  EXPECT_EQ(batcher->geometry->size(), 1);
  EXPECT_EQ(g->batchers.size(), 1u);

  // Depth follows the same path, written to the state and the key alike, with its dirty flag left
  // clear.
  g->set_depth(5);
  EXPECT_EQ(g->state->depth, 5);
  EXPECT_EQ(g->key->depth, 5);
  EXPECT_EQ(g->get_depth(), 5);
  EXPECT_FALSE(g->dirty_depth);
}

TEST_F(GeometryTest, AClipRectangleOptionStoresTheRectangleOnly) {
  auto rect = Rectangle::create(1, 2, 3, 4);
  auto g = Geometry::create(rt::Record::make({{"clip_rect", rt::Value(rect)}}));
  // The option stores the rectangle without switching clipping on. Only set_clip_rect turns it on,
  // in both the getter and the key, and passing nullptr switches it off and clears the rectangle.
  EXPECT_FALSE(g->get_clip());
  EXPECT_EQ(g->get_clip_rect(), rect);
  g->set_clip_rect(rect);
  EXPECT_TRUE(g->get_clip());
  EXPECT_TRUE(g->key->clip);
  g->set_clip_rect(nullptr);
  EXPECT_FALSE(g->get_clip());
  EXPECT_EQ(g->get_clip_rect(), nullptr);
}

TEST_F(GeometryTest, SequencesCountConstructionsAndRefreshesTakeTheLatest) {
  auto first = Geometry::create();
  auto second = Geometry::create();
  // Each construction takes the next sequence number, so the second geometry is one ahead. refresh
  // lifts the first to the latest number, equal to the second's, while creation order and uuids
  // stay distinct.
  EXPECT_EQ(second->key->sequence, first->key->sequence + 1);
  first->refresh();
  EXPECT_EQ(first->key->sequence, second->key->sequence);
  EXPECT_LT(first->creation, second->creation);
  EXPECT_NE(first->uuid, second->uuid);
}

TEST_F(GeometryTest, NullOptionsGiveTheDefaults) {
  auto g = Geometry::create(nullptr);
  EXPECT_TRUE(g->visible);
  EXPECT_FALSE(g->immediate);
  // The default colour's four channels must add up to 4.
  ASSERT_TRUE(g->color);
  EXPECT_EQ(g->color->r + g->color->g + g->color->b + g->color->a, 4);
  EXPECT_TRUE(g->batchers.empty());
  // Without options the transform takes the geometry's uuid as its id, and the key text names a
  // null texture and shader. An id option becomes the transform's name instead.
  EXPECT_EQ(g->transform->id, g->uuid);
  EXPECT_NE(g->key_string().find("texture: null\nshader: null"), std::string::npos);
  auto named = Geometry::create(rt::Record::make({{"id", "sprite"}}));
  EXPECT_EQ(named->transform->name, "sprite");
}

TEST_F(GeometryTest, TheBatcherOptionJoinsUnlessRefused) {
  auto joined = Geometry::create(rt::Record::make({{"batcher", rt::Value(renderer->batcher)}}));
  auto refused = Geometry::create(
      rt::Record::make({{"batcher", rt::Value(renderer->batcher)}, {"no_batcher_add", true}}));
  // Only the joined geometry counts as added, so the shared batcher ends with one entry although
  // both options named it.
  EXPECT_TRUE(joined->added);
  EXPECT_FALSE(refused->added);
  EXPECT_EQ(renderer->batcher->geometry->size(), 1);
}

TEST_F(GeometryTest, TheVertexLimitIsTheDefaultBatchersAndKeepsTheList) {
  auto g = Geometry::create(rt::Record::make({{"id", "big"}}));
  // Exactly 32768 vertices are accepted and the 32769th throws. The message starts with the
  // geometry's id and a slash, and the rejected vertex is not appended.
  for (int i = 0; i < 32768; ++i) g->add(Vertex::create(Vector::create()));
  try {
    g->add(Vertex::create(Vector::create()));
    FAIL() << "no error";
  } catch (const calvane::geometry::GeometryError& e) {
    EXPECT_STREQ(e.what(),
                 "big / Currently a single geometry cannot exceed the maximum vert count of 32768");
  }
  EXPECT_EQ(g->vertices.size(), 32768u);
}

TEST_F(GeometryTest, BatchWritesWorldPositionsAndCopiesCoordinatesAndColours) {
  auto g = Geometry::create(rt::Record::make({{"pos", rt::Value(Vector::create(10, 20, 0))}}));
  auto v = Vertex::create(Vector::create(1, 2, 0, 0), Color::create(0.5, 0.25, 1, 0.75));
  v->uv->uv0->set(0.1, 0.2, 0.3, 0.4);
  v->uv->uv1->set(9, 9, 9, 9);
  g->add(v);
  g->add(Vertex::create(Vector::create(-1, 0, 0, 1)));
  Float32Array P(16), T(16), C(16), N(16);
  // Positions, texture coordinates and colours start at index 4 and normals at 0, four floats per
  // vertex.
  g->batch(4, 4, 4, 0, P, T, C, N);
  // The floats as the streams hold them, from index `from` on.
  auto floats = [](const Float32Array& list, size_t from, size_t n) {
    std::vector<float> got;
    for (size_t i = from; i < from + n; ++i) got.push_back(static_cast<float>(list[i]));
    return got;
  };
  // With the geometry at (10, 20, 0), vertex (1, 2, 0, 0) lands at (11, 22, 0, 0) and (-1, 0, 0,
  // 1) at (9, 20, 0, 1): the offset is added to x, y, z and each vertex keeps its own w.
  EXPECT_EQ(floats(P, 4, 8), (std::vector<float>{11, 22, 0, 0, 9, 20, 0, 1}));
  // Only uv0 reaches the stream; the nines set on uv1 do not appear.
  EXPECT_EQ(floats(T, 4, 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(floats(C, 4, 4), (std::vector<float>{0.5f, 0.25f, 1, 0.75f}));
  EXPECT_EQ(P[0] + N[4] + N[5], 0);  // nothing before the index, no normals

  // Moved to the origin and scaled by 2, the first vertex (1, 2) is written as (2, 4), now from
  // index 0.
  g->transform->set_pos(Vector::create(0, 0, 0));
  g->transform->set_scale(Vector::create(2, 2, 1));
  g->batch(0, 0, 0, 0, P, T, C, N);
  EXPECT_EQ(P[0], 2);
  EXPECT_EQ(P[1], 4);

  std::vector<double> pa, ta, ca, na;
  g->batch_into_arrays(pa, ta, ca, na);
  // Two vertices at four values each give eight entries in the position and normal arrays.
  EXPECT_EQ(pa.size(), 8u);
  EXPECT_EQ(na.size(), 8u);
}

TEST_F(GeometryTest, BatchingPastTheEndOfAListRaisesInsteadOfWriting) {
  auto g = Geometry::create();
  g->add(Vertex::create(Vector::create(1, 1)));
  Float32Array P(4), T(4), C(4), N(4);
  // A start index equal to the list's length of 4 leaves no room for the vertex, so batch throws.
  EXPECT_ANY_THROW(g->batch(4, 0, 0, 0, P, T, C, N));
}

TEST_F(GeometryTest, SharedColourShowsInEveryVertexUntilCloned) {
  auto g = Geometry::create();
  g->add(Vertex::create(Vector::create()));
  g->add(Vertex::create(Vector::create()));
  auto c = Color::create(1, 1, 1, 1);
  // set_color hands the same Color object to every vertex, so changing c afterwards shows in
  // vertex 1. clone takes its own colour and texture coordinates, which later edits on either side
  // do not reach.
  g->set_color(c);
  auto copy = g->vertices[0]->clone();
  c->r = 0.5;
  EXPECT_EQ(g->vertices[1]->color->r, 0.5);
  EXPECT_EQ(copy->color->r, 1);
  copy->uv->uv3->set_uv(7, 8);
  EXPECT_EQ(g->vertices[0]->uv->uv3->u, 0);
}

TEST_F(GeometryTest, TextureCoordinatesSetChainAndPrint) {
  auto t = TextureCoord::create(1, 2, 3, 4);
  // set_uv returns the coordinate itself for chaining and leaves w and t alone; the text form
  // prints only u and v.
  EXPECT_EQ(&t->set_uv(0.5, 0.25), t.get());
  EXPECT_EQ(t->w, 3);
  EXPECT_EQ(t->t, 4);
  EXPECT_EQ(TextureCoord(0.5, 0.25, 7, 9).toString(), "{ u:0.5, v:0.25 }");
  auto v = Vertex::create(Vector::create(1, 2));
  EXPECT_EQ(v->normal->x + v->normal->w, 0);
  EXPECT_EQ(v->color->a, 1);
}

TEST_F(GeometryTest, DropLeavesEveryBatcherAndLaterOperationsDoNothing) {
  auto other = renderer->create_batcher(nullptr);
  auto g = shape(4, 3, renderer->batcher);
  other->add(g);
  // drop leaves the default batcher and the second one alike and releases the transform.
  // Translating, re-texturing and batching afterwards neither re-add it nor write any float.
  g->drop();
  EXPECT_FALSE(g->added);
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
  EXPECT_EQ(other->geometry->size(), 0);
  EXPECT_EQ(g->transform, nullptr);
  g->translate(*Vector::create(1, 1, 1));
  g->set_texture(texture("late"));
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
  Float32Array P(16), T(16), C(16), N(16);
  g->batch(0, 0, 0, 0, P, T, C, N);
  EXPECT_EQ(P[0], 0);
}

TEST_F(GeometryTest, TranslateMovesTheLocalPosition) {
  auto g = Geometry::create(rt::Record::make({{"pos", rt::Value(Vector::create(10, 20, 30))}}));
  // translate adds to the local position: (10, 20, 30) plus (1, 2, 3) gives 11, 22 and 33.
  g->translate(*Vector::create(1, 2, 3));
  const auto& p = g->transform->get_pos();
  EXPECT_EQ(p->x + p->y + p->z, 11 + 22 + 33);
}

TEST(GeometryStateTest, DirtyTracksWhatTheBatchApplies) {
  GeometryState s;
  EXPECT_FALSE(s.dirty);
  EXPECT_EQ(s.primitive_type, 0);
  // Depth alone leaves the state clean, but setting a group, even 0, marks it dirty.
  s.set_depth(5);
  EXPECT_FALSE(s.dirty);
  s.set_group(0);
  EXPECT_TRUE(s.dirty);

  GeometryState a, b;
  b.set_depth(3);
  b.clip_rect->set(1, 2, 3, 4);
  a.clean();
  // While the groups match, update copies depth and the clip rectangle's values without marking
  // dirty; once b's group is 2 the same update does.
  a.update(b);
  EXPECT_FALSE(a.dirty);
  EXPECT_EQ(a.depth, 3);
  EXPECT_EQ(a.clip_rect->w, 3);
  b.set_group(2);
  a.update(b);
  EXPECT_TRUE(a.dirty);

  GeometryState target;
  target.clean();
  auto rect = target.clip_rect;
  // clone_onto marks the target dirty and copies the group, but writes into the target's own clip
  // rectangle object rather than replacing it.
  b.clone_onto(target);
  EXPECT_TRUE(target.dirty);
  EXPECT_EQ(target.clip_rect, rect);
  EXPECT_EQ(target.group, 2);
}

class CompositeTest : public rfakes::RendererTest {};

TEST_F(CompositeTest, ChildrenFollowTheCompositeAndItsSetters) {
  auto c = CompositeGeometry::create();
  auto a = shape(4, 3);
  auto b = shape(4, 3);
  c->add_geometry(nullptr);
  c->add_geometry(a);
  c->add_geometry(b);
  EXPECT_EQ(a->transform->get_parent(), c->transform);
  EXPECT_TRUE(c->has_geometry(b));

  renderer->batcher->add(a);
  // a was already in the batcher, so adding the composite adds only b, for two entries. The
  // composite itself is not marked added.
  c->add_to_batcher(*renderer->batcher);
  EXPECT_EQ(renderer->batcher->geometry->size(), 2);
  EXPECT_FALSE(c->added);

  const double stamp = c->key->timestamp;
  // set_depth passes the depth to every child and keeps it on the composite without touching the
  // composite's key timestamp.
  c->set_depth(3);
  EXPECT_EQ(a->get_depth(), 3);
  EXPECT_EQ(b->get_depth(), 3);
  EXPECT_EQ(c->depth, 3);
  EXPECT_EQ(c->key->timestamp, stamp);

  a->transform->set_pos(Vector::create(1, 1, 1));
  // translate moves the children, not the composite: a at (1, 1, 1) moved by (1, 2, 3) reaches y 3
  // while the composite stays at y 0.
  c->translate(*Vector::create(1, 2, 3));
  EXPECT_EQ(a->transform->get_pos()->y, 3);
  EXPECT_EQ(c->transform->get_pos()->y, 0);

  auto stranger = shape(4, 3);
  auto parent = calvane::Transform::create();
  stranger->transform->set_parent(parent);
  // Removing a geometry that is not a child leaves its parent as it was; removing a child clears
  // it.
  c->remove_geometry(stranger);
  EXPECT_EQ(stranger->transform->get_parent(), parent);
  c->remove_geometry(a);
  EXPECT_EQ(a->transform->get_parent(), nullptr);

  auto list = std::make_shared<std::vector<GeometryPtr>>(std::vector<GeometryPtr>{a});
  // replace keeps the given vector itself, so a later push is seen by has_geometry. Children left
  // out of it, here b, lose their parent.
  c->replace(list);
  list->push_back(stranger);
  EXPECT_TRUE(c->has_geometry(stranger));
  EXPECT_EQ(b->transform->get_parent(), nullptr);

  // drop drops the children and empties the list; an empty composite prints with two empty
  // brackets.
  c->drop();
  EXPECT_TRUE(a->dropped);
  EXPECT_TRUE(c->geometry->empty());
  EXPECT_EQ(CompositeGeometry::create()->toString(), "CompositeGeometry [] : []");
}

}  // namespace
