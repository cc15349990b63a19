// Hit outlines: outline files and point lists into geometry vertices, and the physics-editor
// polygon JSON.
#include <gtest/gtest.h>

#include "game/model/ParcelManager.h"
#include "game/model/PhysicsEditorJsonImporter.h"
#include "game/model/PolygonImporter.h"
#include "game/model/RegisterModelTypes.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/math/Color.h"
#include "runtime/Json.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/support/PlatformClock.h"

using calvane::Vector;
using calvane::geometry::Geometry;
using importers::PhysicsEditorJsonImporter;
using utility::PolygonImporter;

namespace {

class HitPolygons : public ::testing::Test {
 protected:
  // Publishes the in-memory documents for the importers to read, and unpublishes them in TearDown.
  void SetUp() override {
    testsupport::install_platform_clock();
    docs.publish();
  }
  void TearDown() override { MemoryDocuments::unpublish(); }
  // Collects each vertex as an {x, y} pair and checks its color: r of 1 with a sum of 2 for a
  // vertex whose other channels are 0 or 1.
  static std::vector<std::vector<double>> corners(const Geometry& g) {
    std::vector<std::vector<double>> out;
    for (const auto& v : g.vertices) {
      EXPECT_EQ(v->color->r + v->color->g + v->color->b + v->color->a, 2);  // opaque red
      EXPECT_EQ(v->color->r, 1);
      out.push_back({v->pos->x, v->pos->y});
    }
    return out;
  }
  MemoryDocuments docs;
};

TEST_F(HitPolygons, OutlineFilesBecomeCorners) {
  struct Case {
    const char* text;
    std::vector<std::vector<double>> corners;
  };
  for (const Case& c : {
           // A missing x or y reads as 0, and a non-object entry such as 7 becomes (0, 0). A
           // top-level object instead of an array yields no corners.
           Case{R"([{"x":0,"y":0},{"x":72,"y":0},{"x":72,"y":46}])", {{0, 0}, {72, 0}, {72, 46}}},
           Case{R"([])", {}},
           Case{R"([{"x":3}, {"y":4, "z":9}, 7])", {{3, 0}, {0, 4}, {0, 0}}},
           Case{R"({"x":1,"y":2})", {}},
       }) {
    docs.text("assets/polygons/p.txt", c.text);
    auto g = Geometry::create();
    auto result = PolygonImporter::loadToGeometry(*g, "assets/polygons/p.txt", Vector(1, 1));
    EXPECT_EQ(corners(*g), c.corners) << c.text;
    ASSERT_EQ(result.size(), c.corners.size());
    for (size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i]->x, c.corners[i][0]);
  }
  // The scale reaches the returned corners and the vertices alike.
  auto g = Geometry::create();
  docs.text("assets/polygons/p.txt", R"([{"x":1,"y":1}])");
  // The scale multiplies each axis: (1, 1) times (2, 3) gives (2, 3) in both the returned points
  // and the geometry.
  auto scaled = PolygonImporter::loadToGeometry(*g, "assets/polygons/p.txt", Vector(2, 3));
  EXPECT_EQ(scaled[0]->y, 3);
  EXPECT_EQ(corners(*g), (std::vector<std::vector<double>>{{2, 3}}));
}

TEST_F(HitPolygons, MissingOrMalformedFilesAreNamed) {
  auto g = Geometry::create();
  // A missing file and a malformed file both throw with the path in the message and add no
  // vertices.
  try {
    PolygonImporter::loadToGeometry(*g, "assets/polygons/none.txt", Vector(1, 1));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("assets/polygons/none.txt"), std::string::npos);
  }
  docs.text("assets/polygons/bad.txt", "[{\"x\":");
  try {
    PolygonImporter::loadToGeometry(*g, "assets/polygons/bad.txt", Vector(1, 1));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("assets/polygons/bad.txt"), std::string::npos);
  }
  EXPECT_TRUE(g->vertices.empty());
  // The physics-editor importer also throws for a missing file.
  EXPECT_THROW(PhysicsEditorJsonImporter::LoadVerticesFromJson("assets/polygons/none.json", "b"),
               std::runtime_error);
}

TEST_F(HitPolygons, PointListsAndRectangles) {
  auto g = Geometry::create();
  // The point list is scaled per axis: (-2, 5) times (2, 3) gives (-4, 15).
  PolygonImporter::polygonsToGeometry(*g, {Vector::create(1, 1), Vector::create(-2, 5)},
                                      Vector(2, 3));
  EXPECT_EQ(corners(*g), (std::vector<std::vector<double>>{{2, 3}, {-4, 15}}));
  auto r = Geometry::create();
  // The rectangle's corners run top-left, top-right, bottom-right, bottom-left.
  PolygonImporter::createRectanglePolygon(0, 0, 960, 640, *r);
  EXPECT_EQ(corners(*r),
            (std::vector<std::vector<double>>{{0, 0}, {960, 0}, {960, 640}, {0, 640}}));
}

TEST_F(HitPolygons, PhysicsEditorBodies) {
  docs.json("assets/polygons/desk.json", rt::json_parse(
      R"({"desk": [{"shape": [0, 0, 10, 0, 10]}, {"density": 2, "shape": [5, 5, 6, 6]}],
          "other": [{"shape": [1, 1]}]})"));
  // Shapes are flat x,y lists read in pairs across all fixtures of "desk". The odd trailing 10 of
  // [0, 0, 10, 0, 10] is dropped, giving (0, 0), (10, 0), (5, 5), (6, 6). So there are 4 vertices,
  // with verts[1].x = 10 and verts[3].y = 6.
  auto verts = PhysicsEditorJsonImporter::LoadVerticesFromJson("assets/polygons/desk.json", "desk");
  ASSERT_EQ(verts.size(), 4u);
  EXPECT_EQ(verts[1]->x, 10);
  EXPECT_EQ(verts[3]->y, 6);
  auto g = PhysicsEditorJsonImporter::LoadGeometryFromJson("assets/polygons/desk.json", "desk");
  EXPECT_EQ(corners(*g).size(), 4u);
  // The body is drawn as a closed line loop at depth 102.
  EXPECT_EQ(g->get_primitive_type(), calvane::PrimitiveType::line_loop);
  EXPECT_EQ(g->get_depth(), 102);
  // An unknown body name gives an empty geometry instead of an error.
  auto none = PhysicsEditorJsonImporter::LoadGeometryFromJson("assets/polygons/desk.json", "chair");
  EXPECT_TRUE(none->vertices.empty());
}

TEST_F(HitPolygons, ReachableByName) {
  registerModelTypes();
  auto g = Geometry::create();
  auto* info = rt::ClassRegistry::instance().find("utility.PolygonImporter");
  ASSERT_TRUE(info);
  // Once the model types are registered, the static can be called by name; the geometry is passed
  // as the fifth argument and receives the 4 corners.
  info->find_static("createRectanglePolygon")->call({1, 2, 3, 4, rt::Value(g)});
  EXPECT_EQ(g->vertices.size(), 4u);
  EXPECT_TRUE(rt::ClassRegistry::instance().find("importers.PhysicsEditorJsonImporter"));
}

}  // namespace
