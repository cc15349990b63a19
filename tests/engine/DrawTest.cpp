// The shape factory over a renderer on recording GL: what it writes into the caller's record,
// the shapes it builds itself (polygons, texture quads), what it refuses, and the core
// publishing it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/visuals/Draw.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/CircleGeometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "tests/engine/CoreFixture.h"
#include "tests/renderer/RendererFakes.h"

using calvane::Vector;
using calvane::geometry::GeometryPtr;
using vesk::Draw;
using vesk::Vesk;

namespace {

using Points = std::vector<std::pair<double, double>>;

// Flattens a geometry's vertex positions into plain pairs so whole shapes compare as one list.
Points points(const calvane::geometry::Geometry& g) {
  Points out;
  for (const auto& v : g.vertices) out.emplace_back(v->pos->x, v->pos->y);
  return out;
}

void expect_points(const Points& got, const Points& want) {
  // The sizes are asserted first so the loop below never indexes past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
  }
}

// Publishes the fixture's renderer globally so the factory's default batcher and font come from
// it; teardown clears the globals before the renderer goes.
class DrawFactory : public rfakes::RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    Vesk::renderer = renderer;
  }
  void TearDown() override {
    Vesk::reset();
    RendererTest::TearDown();
  }
  static bool holds(const calvane::BatcherPtr& batcher, const GeometryPtr& g) {
    // A geometry keeps weak links to its batchers; one that is gone locks to null and matches
    // nothing.
    for (const auto& b : g->batchers)
      if (b.lock() == batcher) return true;
    return false;
  }
  calvane::TexturePtr sized_texture(int w, int h) {
    return calvane::Texture::create(
        rt::Record::make({{"id", "page.png"}, {"width", w}, {"height", h}}));
  }
  Draw draw;
};

struct Operation {
  // The operation's name as the reflection layer calls it.
  const char* name;
  const char* default_id;  // null: the operation writes no id
};

// Each shape operation with the id it writes into a record that lacks one; box writes a quad id,
// and text writes none.
const Operation operations[] = {
    {"line", "line.geometry"},     {"rectangle", "rectangle.geometry"},
    {"box", "quad.geometry"},      {"ring", "ring.geometry"},
    {"circle", "circle.geometry"}, {"arc", "arc.geometry"},
    {"ngon", "ngon.geometry"},     {"texture", "texture.geometry"},
    {"text", nullptr},             {"plane", "plane.geometry"},
};

// A record every operation accepts (the line needs its points).
rt::RecordPtr shape_record() {
  // The line is the only operation with required keys; r serves the shapes that take a radius.
  return rt::Record::make({{"p0", rt::Value(Vector::create(0, 0))},
                           {"p1", rt::Value(Vector::create(10, 10))},
                           {"r", 10}});
}

TEST_F(DrawFactory, EachOperationWritesItsDefaultIdAndTheDefaultBatcherIntoTheRecord) {
  auto factory = std::make_shared<Draw>();
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    auto record = shape_record();
    // Calling by name through reflection checks that each operation is reachable that way, not
    // only as a C++ method.
    auto g = rt::call(*factory, op.name, {rt::Value(record)}).object_as<calvane::geometry::Geometry>();
    ASSERT_TRUE(g);
    if (op.default_id) {
      EXPECT_EQ(record->get("id").as_string(), op.default_id);
      EXPECT_EQ(g->id, op.default_id);
    } else {
      EXPECT_FALSE(record->has("id"));
    }
    // With no batcher given, the renderer's default is written back into the record, and that
    // batcher holds the geometry.
    EXPECT_EQ(record->get("batcher").object_as<calvane::Batcher>(), renderer->batcher);
    EXPECT_TRUE(holds(renderer->batcher, g)) << "drawn from the next frame";
    // Each geometry is dropped before the next operation is tried.
    g->drop();
  }
}

TEST_F(DrawFactory, ARecordUsedAgainKeepsTheIdAndBatcherItAlreadyHolds) {
  auto layer = renderer->create_batcher(rt::Record::make({{"name", "overlay"}}));
  auto record = rt::Record::make({{"id", "bar"}, {"batcher", rt::Value(layer)}});
  // The record already names an id and a batcher, so both calls keep them: both boxes join the
  // overlay batcher, and neither joins the default.
  auto first = draw.box(record);
  auto second = draw.box(record);
  EXPECT_EQ(record->get("id").as_string(), "bar");
  EXPECT_EQ(second->id, "bar");
  EXPECT_TRUE(holds(layer, first));
  EXPECT_TRUE(holds(layer, second));
  EXPECT_FALSE(holds(renderer->batcher, second));

  // A record that names the default batcher once keeps it even after a box was drawn into it.
  auto plain = rt::Record::make();
  // The first call writes the circle's id and the default batcher into the empty record, and the
  // second call reads them back.
  draw.circle(plain)->drop();
  auto again = draw.circle(plain);
  EXPECT_EQ(plain->get("id").as_string(), "circle.geometry");
  EXPECT_TRUE(holds(renderer->batcher, again));
  first->drop();
  second->drop();
  again->drop();
}

TEST_F(DrawFactory, ALineWithoutBothPointsIsRefusedBeforeTheRecordIsTouched) {
  // Null, empty, either point alone, and a p1 that is not a Vector are all refused with the same
  // message.
  const rt::RecordPtr cases[] = {
      nullptr,
      rt::Record::make(),
      rt::Record::make({{"p0", rt::Value(Vector::create(1, 2))}}),
      rt::Record::make({{"p1", rt::Value(Vector::create(1, 2))}}),
      rt::Record::make({{"p0", rt::Value(Vector::create(1, 2))}, {"p1", 5}}),
  };
  const auto before = renderer->batcher->geometry->size();
  for (size_t i = 0; i < std::size(cases); ++i) {
    try {
      draw.line(cases[i]);
      ADD_FAILURE() << "case " << i << " drew a line";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "draw.line requires p0:Vector, and p1:Vector");
    }
    // A refused call leaves the record without the id and batcher that a drawn shape would have
    // written.
    if (cases[i]) {
      EXPECT_FALSE(cases[i]->has("id")) << i;
    }
    if (cases[i]) {
      EXPECT_FALSE(cases[i]->has("batcher")) << i;
    }
  }
  // No refused call added anything to the default batcher.
  EXPECT_EQ(renderer->batcher->geometry->size(), before);
}

TEST_F(DrawFactory, AnOutlinePolygonIsOneSegmentPerSide) {
  // Four sides of radius 10 at angle 0 put the first corner half a step of 90 degrees, 45, from
  // the y axis, so x = 10 sin 45 and y = 10 cos 45, both 7.0710678; each side is two vertices,
  // eight in all.
  auto g = draw.ngon(rt::Record::make({{"sides", 4}, {"r", 10}, {"angle", 0}}));
  EXPECT_EQ(g->get_primitive_type(), calvane::PrimitiveType::lines);
  const double c = 7.0710678118654755;
  expect_points(points(*g), {{c, c}, {c, -c}, {c, -c}, {-c, -c}, {-c, -c}, {-c, c}, {-c, c}, {c, c}});
  // Every vertex has a position of its own, so moving one moves no other.
  EXPECT_NE(g->vertices.front()->pos, g->vertices.back()->pos);
  g->drop();
}

TEST_F(DrawFactory, ASolidPolygonIsAFanFromItsCentreThatClosesOnItsFirstPoint) {
  auto red = calvane::Color::create(1, 0, 0, 1);
  auto g = draw.ngon(rt::Record::make(
      {{"x", 100}, {"y", 50}, {"r", 20}, {"solid", true}, {"angle", 30}, {"color", rt::Value(red)}}));
  EXPECT_EQ(g->get_primitive_type(), calvane::PrimitiveType::triangle_fan);
  const auto p = points(*g);
  // Three sides by default give the centre, three rim points and the first rim point again, five
  // vertices.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], (std::pair<double, double>{100, 50}));
  // The first rim point lies at angle + half a step (30 + 60 degrees) from the y axis.
  EXPECT_NEAR(p[1].first, 120, 1e-9);
  EXPECT_NEAR(p[1].second, 50, 1e-9);
  // The last vertex repeats the first rim point, closing the fan.
  EXPECT_NEAR(p[4].first, p[1].first, 1e-9);
  EXPECT_NEAR(p[4].second, p[1].second, 1e-9);
  // The record's color reaches every vertex, the centre included.
  for (const auto& v : g->vertices) EXPECT_EQ(v->color, red);
  g->drop();
}

TEST_F(DrawFactory, APolygonWithoutItsOwnKeysIsAnOutlinedTriangleOfRadius64) {
  auto g = draw.ngon(rt::Record::make());
  ASSERT_EQ(g->vertices.size(), 6u);
  // An empty record still yields three sides of two vertices each, every vertex 64 from the
  // origin.
  for (const auto& [x, y] : points(*g)) EXPECT_NEAR(std::hypot(x, y), 64, 1e-9);
  for (const auto& v : g->vertices) EXPECT_EQ(v->color->r + v->color->g + v->color->a, 3);
  g->drop();
}

TEST_F(DrawFactory, APolygonOfFewerThanThreeSidesDrawsNothing) {
  // Below three sides, both the outline and the solid form return a geometry with no vertices,
  // which is still dropped.
  for (int sides : {2, 1, 0, -3}) {
    for (bool solid : {false, true}) {
      auto g = draw.ngon(rt::Record::make({{"sides", sides}, {"solid", solid}}));
      EXPECT_TRUE(g->vertices.empty()) << sides << (solid ? " solid" : "");
      g->drop();
    }
  }
}

TEST_F(DrawFactory, ATextureQuadTakesItsSizeFromTheTextureUnlessTold) {
  struct Case {
    const char* what;
    bool with_texture;
    rt::RecordPtr record;
    double x, y, w, h;
    double u1, v1;  // the far corner of the mapping, in texture space
  };
  // A 256 x 128 texture gives the quad its size unless size is given; an x that is given wins over
  // pos, while y still comes from pos; uv (128, 64, 64, 32) maps the far corner to (128 + 64) /
  // 256 = 0.75 and (64 + 32) / 128 = 0.75.
  const Case cases[] = {
      {"whole texture", true, rt::Record::make(), 0, 0, 256, 128, 1, 1},
      {"no texture, no size", false, rt::Record::make(), 0, 0, 0, 0, 1, 1},
      {"size given", true, rt::Record::make({{"size", rt::Value(Vector::create(32, 16))}}), 0, 0,
       32, 16, 1, 1},
      {"x kept over pos", true,
       rt::Record::make({{"x", 5}, {"pos", rt::Value(Vector::create(40, 30))}}), 5, 30, 256, 128,
       1, 1},
      {"uv rectangle", true,
       rt::Record::make({{"uv", rt::Value(calvane::Rectangle::create(128, 64, 64, 32))}}), 0, 0,
       256, 128, 0.75, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The texture is put in at run time, so the no-texture case gets none and its quad is 0 x 0.
    if (c.with_texture) c.record->set("texture", rt::Value(sized_texture(256, 128)));
    auto quad = draw.texture(c.record);
    // The chosen position and size are written back into the record as well as used for the quad.
    EXPECT_EQ(c.record->get("x").to_number(), c.x);
    EXPECT_EQ(c.record->get("y").to_number(), c.y);
    EXPECT_EQ(c.record->get("w").to_number(), c.w);
    EXPECT_EQ(c.record->get("h").to_number(), c.h);
    EXPECT_EQ(quad->transform->get_pos()->x, c.x);
    EXPECT_EQ(quad->transform->get_pos()->y, c.y);
    // The vertices sit relative to the quad's transform, so their largest coordinates give its
    // size; starting at 0 covers the 0 x 0 case.
    double right = 0, bottom = 0, u_max = 0, v_max = 0;
    for (const auto& v : quad->vertices) {
      right = std::max(right, v->pos->x.get());
      bottom = std::max(bottom, v->pos->y.get());
      u_max = std::max(u_max, v->uv->uv0->u.get());
      v_max = std::max(v_max, v->uv->uv0->v.get());
    }
    EXPECT_EQ(right, c.w);
    EXPECT_EQ(bottom, c.h);
    // The mapping is checked only with a texture; without one, the uv values are not compared.
    if (c.with_texture) {
      EXPECT_DOUBLE_EQ(u_max, c.u1);
      EXPECT_DOUBLE_EQ(v_max, c.v1);
    }
    quad->drop();
  }
}

TEST_F(DrawFactory, ANullRecordCountsAsAnEmptyOne) {
  for (const Operation& op : operations) {
    // The line is skipped because it refuses a null record, as tested above.
    if (std::string(op.name) == "line") continue;
    // An empty rt::Value stands for a null record here.
    auto g = rt::call(draw, op.name, {rt::Value()}).object_as<calvane::geometry::Geometry>();
    ASSERT_TRUE(g) << op.name;
    EXPECT_TRUE(holds(renderer->batcher, g)) << op.name;
    g->drop();
  }
}

TEST_F(DrawFactory, TextIsLaidOutByTheTextGeometry) {
  auto record = rt::Record::make({{"text", ""}, {"point_size", 12}});
  auto t = draw.text(record);
  EXPECT_EQ(t->point_size, 12);
  // With no font in the record, the text takes the renderer's font, and an empty string is
  // accepted.
  EXPECT_EQ(t->font, renderer->font);
  EXPECT_TRUE(record->has("shader")) << "the geometry writes its chosen shader back";
  t->drop();
}

using DrawService = HeadlessCore;

TEST_F(DrawService, TheCorePublishesItsFactoryDuringInit) {
  // start runs the core's init, which is when the factory is published.
  start();
  ASSERT_NE(Vesk::draw, nullptr);
  EXPECT_EQ(Vesk::draw, core->draw);
  // The factory points back at its core by raw pointer, and reflection reads the same core by
  // name.
  EXPECT_EQ(Vesk::draw->core, core.get());
  EXPECT_EQ(rt::get(*Vesk::draw, "core").object_as<vesk::Core>(), core);
}

}  // namespace
