// The quad, quad pack, plane, line and rectangle shapes: their vertices, texture coordinates,
// positions and the options they write back.
#include <gtest/gtest.h>

#include <set>

#include "renderer/RegisterTypes.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/LineGeometry.h"
#include "renderer/geometry/PlaneGeometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/QuadPackGeometry.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "tests/renderer/ShapeTestSupport.h"

using namespace calvane::geometry;
using calvane::Color;
using calvane::Rectangle;
using calvane::Vector;
using testsupport::Pos;
using testsupport::positions;
using testsupport::UV;
using testsupport::uvs;

namespace {

// ShapeFixture installs the platform clock before each test. Its texture() gives width, height and
// their storage sizes the numbers passed.
class Shapes : public testsupport::ShapeFixture {};

Pos pos_of(const Geometry& g) {
  // This is the transform's position; vertex positions are separate and laid out from the shape's
  // own origin.
  const auto& p = g.transform->get_pos();
  return {p->x, p->y, p->z};
}

// Whole-texture coordinates for a quad's six vertices: corners 0, 1, 2 and then 3, 0, 2, as two
// triangles.
const std::vector<UV> whole = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 1}};

TEST_F(Shapes, QuadCornersMappingAndPosition) {
  auto q = QuadGeometry::create(rt::Record::make({{"x", 10}, {"y", 20}, {"w", 30}, {"h", 40}}));
  // x and y place the transform, while the vertices span 0 to w and 0 to h.
  EXPECT_EQ(pos_of(*q), (Pos{10, 20, 0}));
  EXPECT_EQ(positions(*q),
            (std::vector<Pos>{{0, 0}, {30, 0}, {30, 40}, {0, 40}, {0, 0}, {30, 40}}));
  EXPECT_EQ(uvs(*q), whole);
  EXPECT_EQ(q->get_primitive_type(), calvane::PrimitiveType::triangles);
  EXPECT_TRUE(q->is_set);

  auto r = QuadGeometry::create(
      rt::Record::make({{"x", 1}, {"w", 2}, {"rect", rt::Value(Rectangle::create(5, 6, 7, 8))}}));
  // A rect option overrides x, y, w and h: the transform goes to 5, 6 and corner 2 to 7, 8,
  // ignoring x 1 and w 2.
  EXPECT_EQ(pos_of(*r), (Pos{5, 6, 0}));
  EXPECT_EQ(positions(*r)[2], (Pos{7, 8}));
  // rect may also be a plain record whose missing fields count as 0, so w 3 with no h puts corner
  // 2 at 3, 0.
  auto record = QuadGeometry::create(rt::Record::make({{"rect", rt::Record::make({{"w", 3}})}}));
  EXPECT_EQ(positions(*record)[2], (Pos{3, 0}));
  auto none = QuadGeometry::create(rt::Record::make({}));
  EXPECT_EQ(pos_of(*none), (Pos{0, 0, 0}));
  EXPECT_EQ(positions(*none)[2], (Pos{0, 0}));
}

TEST_F(Shapes, QuadFlipsMirrorTheMapping) {
  struct Case {
    bool flipx, flipy;
    std::vector<UV> coords;
  };
  for (const Case& c : {
           // flipx swaps u between 0 and 1, flipy swaps v, and both together swap both.
           Case{true, false, {{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 1}}},
           Case{false, true, {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 0}}},
           Case{true, true, {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 0}}},
       }) {
    auto q = QuadGeometry::create(
        rt::Record::make({{"w", 4}, {"h", 4}, {"flipx", c.flipx}, {"flipy", c.flipy}}));
    EXPECT_EQ(uvs(*q), c.coords) << c.flipx << c.flipy;
    // The flips are undone by setting them back.
    q->set_flipx(false);
    q->set_flipy(false);
    EXPECT_EQ(uvs(*q), whole);
  }
}

TEST_F(Shapes, QuadPixelMappingResizeAndSet) {
  auto tex = texture(256, 128);
  auto q =
      QuadGeometry::create(rt::Record::make({{"w", 64}, {"h", 32}, {"texture", rt::Value(tex)}}));
  q->set_dirty(false);
  // The pixel rect becomes 64/256, 32/128, 64/256, 32/128, or 0.25 each. Corner 2 lands at 0.25 +
  // 0.25 = 0.5 on both axes, and the remap marks the quad dirty.
  q->uv(*Rectangle::create(64, 32, 64, 32));
  EXPECT_TRUE(q->_uv_cache->equal(Rectangle::create(0.25, 0.25, 0.25, 0.25).get()));
  EXPECT_EQ(uvs(*q)[2], (UV{0.5, 0.5}));
  EXPECT_TRUE(q->get_dirty());

  q->set_dirty(false);
  // resize moves the vertices only: the mapping stays, and the dirty flag stays false.
  q->resize(Vector(50, 60));
  EXPECT_EQ(positions(*q),
            (std::vector<Pos>{{0, 0}, {50, 0}, {50, 60}, {0, 60}, {0, 0}, {50, 60}}));
  EXPECT_EQ(uvs(*q)[2], (UV{0.5, 0.5}));
  EXPECT_FALSE(q->get_dirty());

  // Without a texture the pixel mapping does nothing.
  auto plain = QuadGeometry::create(rt::Record::make({{"w", 1}, {"h", 1}}));
  // Without a texture there is no size to divide by, so the whole mapping stays.
  plain->uv(*Rectangle::create(1, 1, 1, 1));
  EXPECT_EQ(uvs(*plain), whole);

  // A later set rebuilds whole: not immediate any more, the flips kept, the colour shared.
  auto flipped = QuadGeometry::create(
      rt::Record::make({{"w", 1}, {"h", 1}, {"immediate", true}, {"flipx", true}}));
  EXPECT_TRUE(flipped->immediate);
  auto old = flipped->vertices[0];
  auto red = Color::create(1, 0, 0, 1);
  flipped->set_color(red);
  // set rebuilds all six vertices as new objects and clears immediate. flipx stays, so corner 0
  // maps to u 1, and each vertex takes the colour object set before.
  flipped->set(*Rectangle::create(3, 4, 5, 6));
  EXPECT_FALSE(flipped->immediate);
  EXPECT_NE(flipped->vertices[0], old);
  EXPECT_EQ(uvs(*flipped)[0], (UV{1, 0}));
  // Changing the colour after set shows the vertices hold that very object.
  red->g = 0.5;
  for (const auto& v : flipped->vertices) EXPECT_EQ(v->color, red);
}

TEST_F(Shapes, QuadBuiltWithoutOptionsCanStillBeSet) {
  // With no options no vertices exist, so flips and uv_space before set only change stored state.
  auto q = QuadGeometry::create();
  EXPECT_TRUE(q->vertices.empty());
  q->set_flipx(true);
  q->uv_space(*Rectangle::create(0, 0, 0.5, 0.5));
  EXPECT_TRUE(q->vertices.empty());
  q->set(*Rectangle::create(0, 0, 2, 2));
  // The earlier flipx is applied when set first builds the vertices.
  EXPECT_EQ(uvs(*q)[0], (UV{1, 0}));
}

TEST_F(Shapes, OperationsOnADroppedShapeDoNothing) {
  auto q = QuadGeometry::create(rt::Record::make({{"w", 2}, {"h", 2}}));
  // After drop, set, resize, uv_space and the flips leave the vertices as they were.
  q->drop();
  q->set(*Rectangle::create(0, 0, 9, 9));
  q->resize(Vector(9, 9));
  q->uv_space(*Rectangle::create(0, 0, 0.5, 0.5));
  q->set_flipy(true);
  EXPECT_EQ(positions(*q)[2], (Pos{2, 2}));
  EXPECT_EQ(uvs(*q), whole);

  auto pack = QuadPackGeometry::create(rt::Record::make({}));
  int32_t id = pack->quad_add(rt::Record::make({{"w", 1}, {"h", 1}}));
  pack->drop();
  // A dropped pack also ignores moves and removals, and quad_add returns -1 without adding
  // vertices.
  pack->quad_pos(id, Vector(5, 5));
  pack->quad_remove(id);
  EXPECT_EQ(pack->vertices.size(), 6u);
  EXPECT_EQ(pack->quad_add(rt::Record::make({{"w", 1}, {"h", 1}})), -1);
  EXPECT_EQ(pack->vertices.size(), 6u);
}

TEST_F(Shapes, QuadPackAddsMapsAndFlipsQuads) {
  auto tex = texture(64, 64);
  auto pack = QuadPackGeometry::create(rt::Record::make({{"texture", rt::Value(tex)}}));
  EXPECT_EQ(pack->get_primitive_type(), calvane::PrimitiveType::triangles);
  auto opts = rt::Record::make({{"x", 0}, {"y", 0}, {"w", 10}, {"h", 20}});
  // quad_add writes the defaults visible true, flipx false and flipy false back into opts.
  int32_t a = pack->quad_add(opts);
  EXPECT_EQ(positions(*pack),
            (std::vector<Pos>{{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}, {10, 20}}));
  // A quad given no uv has all six coordinates at 0, 0 until it is mapped.
  EXPECT_EQ(uvs(*pack), std::vector<UV>(6, UV{0, 0}));
  EXPECT_EQ(opts->get("visible"), rt::Value(true));
  EXPECT_EQ(opts->get("flipx"), rt::Value(false));
  EXPECT_EQ(opts->get("flipy"), rt::Value(false));
  EXPECT_TRUE(pack->get_dirty());

  // uv is in pixels, so 32 over the 64-pixel texture gives 0.5.
  int32_t b =
      pack->quad_add(rt::Record::make({{"x", 30},
                                       {"y", 40},
                                       {"w", 8},
                                       {"h", 8},
                                       {"uv", rt::Value(Rectangle::create(0, 0, 32, 32))}}));
  auto coords = [&](int32_t id) {
    std::vector<UV> out;
    for (const auto& v : pack->quads.at(id)->verts) out.emplace_back(v->uv->uv0->u, v->uv->uv0->v);
    return out;
  };
  EXPECT_EQ(coords(b),
            (std::vector<UV>{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}, {0.5, 0.5}}));
  // flipy swaps v within the quad's own mapping, between 0 and 0.5.
  pack->quad_flipy(b, true);
  EXPECT_EQ(coords(b),
            (std::vector<UV>{{0, 0.5}, {0.5, 0.5}, {0.5, 0}, {0, 0}, {0, 0.5}, {0.5, 0}}));
  // A quad never mapped takes the whole texture at its first flip.
  pack->quad_flipx(a, true);
  EXPECT_EQ(coords(a)[0], (UV{1, 0}));

  // Quad b holds vertices 6 to 11. Corner 0 moves to 100, 50 and corner 2 (vertex 8) follows to
  // 108, 58, keeping size 8.
  pack->quad_pos(b, Vector(100, 50));
  EXPECT_EQ(positions(*pack)[6], (Pos{100, 50}));
  EXPECT_EQ(positions(*pack)[8], (Pos{108, 58}));
  // quad_resize places the quad by the rect, putting corner 2 at 1 + 3, 2 + 4 = 4, 6, and keeps
  // its mapping.
  pack->quad_resize(a, *Rectangle::create(1, 2, 3, 4));
  EXPECT_EQ(positions(*pack)[2], (Pos{4, 6}));
  EXPECT_EQ(coords(a)[0], (UV{1, 0}));
}

TEST_F(Shapes, QuadPackMovesByTheFirstCorner) {
  auto pack = QuadPackGeometry::create(rt::Record::make({}));
  int32_t id = pack->quad_add(rt::Record::make({{"x", 30}, {"y", 40}, {"w", 5}, {"h", 5}}));
  // Every vertex shifts by corner 0's offset, here 30, 40 to 100, 50, or +70, +10. Vertex 5
  // (corner 2) goes from 35, 45 to 105, 55.
  pack->quad_pos(id, Vector(100, 50));
  EXPECT_EQ(positions(*pack)[0], (Pos{100, 50}));
  EXPECT_EQ(positions(*pack)[5], (Pos{105, 55}));
}

TEST_F(Shapes, QuadPackHidesShowsAndRemoves) {
  auto pack = QuadPackGeometry::create(rt::Record::make({}));
  int32_t a = pack->quad_add(rt::Record::make({{"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}));
  pack->quad_add(rt::Record::make({{"x", 5}, {"y", 5}, {"w", 1}, {"h", 1}}));
  // Hiding takes the quad's six vertices out of the pack's list, while the quad stays in the
  // table.
  pack->quad_visible(a, false);
  EXPECT_EQ(pack->vertices.size(), 6u);
  pack->quad_visible(a, true);
  EXPECT_EQ(pack->vertices.size(), 12u);
  EXPECT_EQ(pack->vertices[6], pack->quads.at(a)->verts[0]);  // shown again at the end
  pack->set_dirty(false);
  // Showing an already visible quad adds nothing but still marks the pack dirty.
  pack->quad_visible(a, true);
  EXPECT_EQ(pack->vertices.size(), 12u);
  EXPECT_TRUE(pack->get_dirty());

  pack->set_dirty(false);
  pack->quad_remove(-1);  // ids are never negative: no such quad
  EXPECT_EQ(pack->vertices.size(), 12u);
  EXPECT_FALSE(pack->get_dirty());

  // A quad added hidden is neither drawn nor added twice when shown.
  auto hidden = rt::Record::make({{"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}, {"visible", false}});
  // A quad added hidden has no vertices in the list; showing it adds its six once.
  int32_t c = pack->quad_add(hidden);
  EXPECT_EQ(pack->vertices.size(), 12u);
  pack->quad_visible(c, true);
  EXPECT_EQ(pack->vertices.size(), 18u);

  pack->clear();
  EXPECT_TRUE(pack->vertices.empty());
  EXPECT_TRUE(pack->quads.empty());
}

TEST_F(Shapes, QuadPackColoursAndIds) {
  auto pack = QuadPackGeometry::create(rt::Record::make({}));
  auto shared = Color::create(1, 1, 1, 1);
  // Both quads hold one colour object, so changing b's alpha changes a's too.
  int32_t a = pack->quad_add(rt::Record::make({{"w", 1}, {"h", 1}, {"color", rt::Value(shared)}}));
  int32_t b = pack->quad_add(rt::Record::make({{"w", 1}, {"h", 1}, {"color", rt::Value(shared)}}));
  pack->set_dirty(false);
  pack->quad_alpha(b, 0.25);
  EXPECT_EQ(pack->quads.at(a)->verts[0]->color->a, 0.25);
  auto red = Color::create(1, 0, 0, 1);
  // quad_color replaces a's colour alone, b keeps the shared object, and neither call marks the
  // pack dirty.
  pack->quad_color(a, red);
  EXPECT_EQ(pack->quads.at(a)->verts[5]->color, red);
  EXPECT_EQ(pack->quads.at(b)->verts[5]->color, shared);
  EXPECT_FALSE(pack->get_dirty());

  // Ids never repeat, so no quad is ever orphaned by a later one.
  std::set<int32_t> ids;
  for (int i = 0; i < 2000; ++i) ids.insert(pack->quad_add(rt::Record::make({{"w", 1}, {"h", 1}})));
  EXPECT_EQ(ids.size(), 2000u);
  // The 2000 adds plus a and b make 2002 quads.
  EXPECT_EQ(pack->quads.size(), 2002u);
}

TEST_F(Shapes, PlaneLiesInTheXZPlane) {
  auto p =
      PlaneGeometry::create(rt::Record::make({{"x", 1}, {"y", 2}, {"z", 3}, {"w", 10}, {"h", 20}}));
  // x, y and z all go to the transform; the vertices lie at y 0, with w along x and h along z.
  EXPECT_EQ(pos_of(*p), (Pos{1, 2, 3}));
  // The vertex order starts at the far corner w, 0, h, yet the mapping is the same whole list as a
  // quad's.
  EXPECT_EQ(
      positions(*p, true),
      (std::vector<Pos>{{10, 0, 20}, {0, 0, 0}, {0, 0, 20}, {10, 0, 20}, {10, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(uvs(*p), whole);
  EXPECT_EQ(p->get_primitive_type(), calvane::PrimitiveType::triangles);
  auto flipped = PlaneGeometry::create(rt::Record::make({{"w", 10}, {"h", 20}, {"flipx", true}}));
  EXPECT_EQ(uvs(*flipped), (std::vector<UV>{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 1}}));
}

TEST_F(Shapes, LineEndsAndColours) {
  auto white = Color::create();
  auto opts = rt::Record::make({{"p0", rt::Value(Vector::create(0, 0))},
                                {"p1", rt::Value(Vector::create(10, 5))},
                                {"color", rt::Value(white)}});
  auto line = LineGeometry::create(opts);
  // A line has one vertex per end, mapped to u 0 and u 1, and both share the one colour object
  // given.
  EXPECT_EQ(positions(*line), (std::vector<Pos>{{0, 0}, {10, 5}}));
  EXPECT_EQ(uvs(*line), (std::vector<UV>{{0, 0}, {1, 0}}));
  EXPECT_EQ(line->vertices[0]->color, white);
  EXPECT_EQ(line->vertices[1]->color, white);
  EXPECT_EQ(line->get_primitive_type(), calvane::PrimitiveType::lines);
  EXPECT_FALSE(line->immediate);

  auto red = Color::create(1, 0, 0, 1), blue = Color::create(0, 0, 1, 1);
  auto ends = rt::Record::make({{"p0", rt::Value(Vector::create())},
                                {"p1", rt::Value(Vector::create(1))},
                                {"color0", rt::Value(red)},
                                {"color1", rt::Value(blue)}});
  auto two = LineGeometry::create(ends);
  EXPECT_EQ(two->vertices[0]->color, red);
  EXPECT_EQ(two->vertices[1]->color, blue);
  // With color0 and color1 each end is coloured separately, and a colour is still written back
  // under "color".
  auto written = ends->get("color").object_as<Color>();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->r + written->g + written->b + written->a, 4);

  auto to = Vector::create(7, 8, 9);
  // set_p1 returns its argument and keeps it as p1 but copies its values into the vertex, so the
  // later set_x leaves vertex 1 at x 7.
  EXPECT_EQ(two->set_p1(to), to);
  EXPECT_EQ(positions(*two, true), (std::vector<Pos>{{0, 0, 0}, {7, 8, 9}}));
  to->set_x(100);
  EXPECT_EQ(two->vertices[1]->pos->x, 7);
  EXPECT_EQ(two->p1, to);
}

TEST_F(Shapes, RectangleOutline) {
  auto r = RectangleGeometry::create(rt::Record::make({{"x", 5}, {"y", 6}, {"w", 100}, {"h", 50}}));
  EXPECT_EQ(pos_of(*r), (Pos{5, 6, 0}));
  // The outline is four separate segments, with each corner appearing twice, for eight vertices.
  EXPECT_EQ(positions(*r),
            (std::vector<Pos>{
                {0, 0}, {100, 0}, {100, 0}, {100, 50}, {100, 50}, {0, 50}, {0, 50}, {0, 0}}));
  EXPECT_EQ(uvs(*r),
            (std::vector<UV>{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}));
  EXPECT_EQ(r->get_primitive_type(), calvane::PrimitiveType::lines);
  EXPECT_TRUE(r->visible);
  EXPECT_FALSE(r->immediate);

  r->set_visible(false);
  r->set_color(Color::create(1, 0, 0, 1));
  // set with a record makes the shape visible again and moves it to the rect. The rebuilt vertices
  // get a colour with green 1, so the red just set does not survive, and the first and last
  // vertices share that object.
  r->set(rt::Record::make({{"rect", rt::Value(Rectangle::create(1, 2, 3, 4))}}));
  EXPECT_TRUE(r->visible);
  EXPECT_EQ(r->vertices[0]->color->g, 1);
  EXPECT_EQ(r->vertices[0]->color, r->vertices[7]->color);
  EXPECT_EQ(pos_of(*r), (Pos{1, 2, 0}));
}

TEST_F(Shapes, ShapesAreMadeAndDrivenByName) {
  calvane::register_types();
  // After registration the class is made by name, with the options record as its one argument.
  auto made = rt::ClassRegistry::instance().create(
      "calvane.geometry.QuadGeometry", {rt::Value(rt::Record::make({{"w", 2}, {"h", 3}}))});
  auto q = std::dynamic_pointer_cast<QuadGeometry>(made);
  ASSERT_TRUE(q);
  // A default write goes through set_flipx, so the mapping is remade.
  rt::set(*q, "flipx", rt::Value(true));
  EXPECT_EQ(uvs(*q)[0], (UV{1, 0}));
  rt::set(*q, "flipy", rt::Value(true), rt::Access::Plain);
  EXPECT_EQ(uvs(*q)[0], (UV{1, 0}));  // a plain write stores the flag only
  EXPECT_TRUE(q->flipy);
}

}  // namespace
