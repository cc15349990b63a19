// The console's batcher view: the default batcher's tree drawn node by node in a batcher and
// camera of the view's own, with the key of each node and the rule that orders its children.
#include "engine/debug/BatcherDebugView.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/CompositeGeometry.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/geometry/LineGeometry.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/Transform.h"
#include "tests/engine/DebugViewFixture.h"

using calvane::geometry::Geometry;
using calvane::geometry::GeometryPtr;
using calvane::geometry::LineGeometry;
using calvane::geometry::RectangleGeometry;
using calvane::geometry::TextGeometry;
using vesk::debug::BatcherDebugView;

namespace {

// Fixture for the batcher view tests. Its helpers put geometry into the default batcher and pick
// parts of the view's drawing out by type or by position.
class BatcherView : public DebugViews {
 protected:
  // Builds a geometry in `renderer->batcher` with the given id and depth. Some callers drop the
  // returned pointer, yet the default batcher's tree still counts those nodes.
  GeometryPtr drawn(const std::string& id, double depth) {
    return Geometry::create(
        rt::Record::make({{"id", id}, {"depth", depth}, {"batcher", renderer->batcher}}));
  }
  template <typename T>
  static std::vector<std::shared_ptr<T>> parts(const BatcherDebugView& view) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& g : *view._tree_geom->geometry)
      if (auto t = std::dynamic_pointer_cast<T>(g)) out.push_back(t);
    return out;
  }
  // Returns the first text whose position equals (x, y) exactly, or nullptr. Expected coordinates
  // must therefore be computed exactly, not approximately.
  static std::shared_ptr<TextGeometry> text_at(const BatcherDebugView& view, double x, double y) {
    for (const auto& t : parts<TextGeometry>(view)) {
      const auto& p = t->transform->get_pos();
      if (p->x == x && p->y == y) return t;
    }
    return nullptr;
  }
  // The wheel amount goes in the event's `y` field and the pointer position in `pos`.
  static std::shared_ptr<vesk::MouseEvent> mouse(double x, double y, int wheel = 0) {
    auto e = std::make_shared<vesk::MouseEvent>();
    e->pos = calvane::Vector::create(x, y);
    e->y = wheel;
    return e;
  }
};

// `keystr` prints one field per line in a fixed order, and the primitive type appears twice. An
// unset texture and shader print "null", and clip prints false. Once a texture is set, the
// "texture" line carries the GPU texture's numeric id and "texture id" carries the id from the
// texture's record.
TEST_F(BatcherView, AKeyReadsFieldByField) {
  calvane::geometry::GeometryKey key;
  key.timestamp = 12.5;
  key.sequence = 3;
  key.primitive_type = 4;
  key.group = -2;
  key.depth = 0.1;
  BatcherDebugView view;
  EXPECT_EQ(view.keystr(key),
            "ts: 12.5\nseq: 3\nprimitive_type: 4 4\ntexture: null\ntexture id: null\n"
            "shader: null\ngroup: -2\ndepth: 0.1\nclip: false");
  key.texture =
      calvane::Texture::create(rt::Record::make({{"id", "desk.png"}, {"width", 2}, {"height", 2}}));
  key.shader = renderer->shaders.plain.shader;
  key.clip = true;
  const std::string text = view.keystr(key);
  EXPECT_NE(text.find("\ntexture: " + std::to_string(key.texture->texture->id) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("\ntexture id: desk.png\nshader: " + key.shader->id + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nclip: true"), std::string::npos);
}

// With a single node, the drawing is one box with its id above, its key text and its
// child-ordering rule below. The rule reads "none / none" when there are no children to order.
TEST_F(BatcherView, AOneNodeTreeDrawsOneBoxUnderTheMiddle) {
  auto g = drawn("lonely", 1);
  BatcherDebugView view;
  view.create();
  ASSERT_TRUE(view.batcher);
  EXPECT_EQ(view.batcher->name, "debug_batcher_view");
  EXPECT_EQ(view.batcher->layer, 1000);
  view.show();
  ASSERT_TRUE(view._tree_geom);
  // The four parts are one rectangle and three texts: the id, the key and the rule.
  ASSERT_EQ(view._tree_geom->geometry->size(), 4u);
  auto box = parts<RectangleGeometry>(view);
  ASSERT_EQ(box.size(), 1u);
  // The box's left edge is 64 left of x 480, so a 128-wide box is centred there, with its top at y
  // 74.
  EXPECT_EQ(box[0]->transform->get_pos()->x, 480 - 64);
  EXPECT_EQ(box[0]->transform->get_pos()->y, 74);
  EXPECT_NEAR(box[0]->color->a, 0.4, 1e-12);
  // The id sits 16 above the box top (74 - 16 = 58). The rule sits 130 below it (74 + 130 = 204).
  auto id = text_at(view, 480, 58);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->text, "lonely");
  auto rule = text_at(view, 480, 204);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->text, "none / none");
  // Every part goes just under the view batcher's layer 1000 (depth 999.4) and is registered with
  // the view's batcher only.
  for (const auto& part : *view._tree_geom->geometry) {
    EXPECT_EQ(part->get_depth(), 999.4);
    ASSERT_EQ(part->batchers.size(), 1u);
    EXPECT_EQ(part->batchers[0].lock(), view.batcher);
  }
  bool key_shown = false;
  // The key text must equal `keystr` of the drawn geometry's own key.
  for (const auto& t : parts<TextGeometry>(view)) key_shown |= t->text == view.keystr(*g->key);
  EXPECT_TRUE(key_shown);

  // Hiding drops the drawing and leaves the view's batcher empty.
  view.hide();
  EXPECT_EQ(view._tree_geom, nullptr);
  EXPECT_EQ(view.batcher->geometry->size(), 0);
}

TEST_F(BatcherView, ChildrenHangBesideTheirParentWithCheckedEdges) {
  // Three geometries at depths 1, 2 and 3 make a root with two children, one edge to each.
  for (double depth : {1, 2, 3}) drawn("g" + std::to_string(int(depth)), depth);
  ASSERT_EQ(renderer->batcher->geometry->root->nodecount, 3);
  BatcherDebugView view;
  view.create();
  view.show();
  auto lines = parts<LineGeometry>(view);
  ASSERT_EQ(lines.size(), 2u);
  const double x = 480, y = 74;
  // Each edge starts 0.075 either side of the parent's centre, at y 74 + 128 = 202, the bottom of
  // a 128-high box. It ends at the child's centre, 75 to the side and at y 222.
  EXPECT_NEAR(lines[0]->p0->x, x - 0.075, 1e-12);
  EXPECT_EQ(lines[0]->p0->y, y + 128);
  EXPECT_EQ(lines[0]->p1->x, x - 75);
  EXPECT_EQ(lines[0]->p1->y, y + 148);
  EXPECT_NEAR(lines[1]->p0->x, x + 0.075, 1e-12);
  EXPECT_EQ(lines[1]->p1->x, x + 75);
  for (const auto& line : lines) EXPECT_EQ(line->color->g, 0.8);  // both on their right side
  // Each child's id sits 16 above its box top, at y 206.
  ASSERT_TRUE(text_at(view, x - 75, y + 148 - 16));
  ASSERT_TRUE(text_at(view, x + 75, y + 148 - 16));
  // With children, the rule text at y 204 names real orderings on both sides of " / ", so "none"
  // no longer appears.
  auto rule = text_at(view, x, y + 130);
  ASSERT_TRUE(rule);
  EXPECT_NE(rule->text.find(" / "), std::string::npos);
  EXPECT_EQ(rule->text.find("none"), std::string::npos);
}

TEST_F(BatcherView, TheDrawingFollowsTheTreeOnlyWhileShown) {
  drawn("a", 1);
  BatcherDebugView view;
  view.create();
  // The flag is raised by hand so that only the hidden check can keep `process` from redrawing.
  renderer->batcher->tree_changed = true;
  view.process();  // hidden
  EXPECT_EQ(view._tree_geom, nullptr);
  view.show();
  drawn("b", 2);
  view.process();
  // After the redraw there are two nodes of four parts each plus one edge: 4 × 2 + 1 = 9.
  EXPECT_EQ(view._tree_geom->geometry->size(), 4u * 2 + 1);
  // Redrawing replaces the drawing: the view's batcher holds the new one (and its composite)
  // only.
  EXPECT_EQ(view.batcher->geometry->size(), 4 * 2 + 1 + 1);
}

// Without `create` there is no view batcher. `show` draws nothing, the default batcher keeps its
// single geometry, and the wheel and press do nothing, so dragging never starts.
TEST_F(BatcherView, ShownBeforeCreateItDrawsNothing) {
  drawn("a", 1);
  BatcherDebugView view;
  view.show();
  EXPECT_EQ(view._tree_geom, nullptr);
  EXPECT_EQ(renderer->batcher->geometry->size(), 1);
  view.onmousewheel(mouse(0, 0, 1));
  view.onmousedown(mouse(0, 0));
  EXPECT_FALSE(view.dragging);
}

// Dragging moves the camera against the pointer. A move of (+10, -5) shifts the camera by (-10,
// +5), and moves after release are ignored.
TEST_F(BatcherView, DragPansAndTheWheelZooms) {
  BatcherDebugView view;
  view.create();
  auto& camera = *view.batcher->view;
  const double x0 = camera.get_pos()->x;
  const double y0 = camera.get_pos()->y;
  view.onmousedown(mouse(100, 100));
  EXPECT_TRUE(view.dragging);
  view.onmousemove(mouse(110, 95));
  EXPECT_EQ(camera.get_pos()->x, x0 - 10);
  EXPECT_EQ(camera.get_pos()->y, y0 + 5);
  view.onmouseup(mouse(110, 95));
  EXPECT_FALSE(view.dragging);
  view.onmousemove(mouse(200, 200));
  EXPECT_EQ(camera.get_pos()->x, x0 - 10);

  const double zoom = camera.zoom;
  // Each wheel step changes zoom by 0.1. Negative wheel values zoom out, while zero counts as
  // positive and zooms in, so the three steps net +0.1.
  for (const auto& [wheel, change] :
       std::vector<std::pair<int, double>>{{-1, -0.1}, {1, 0.1}, {0, 0.1}}) {
    const double before = camera.zoom;
    view.onmousewheel(mouse(0, 0, wheel));
    EXPECT_NEAR(camera.zoom, before + change, 1e-12) << wheel;
  }
  EXPECT_NEAR(camera.zoom, zoom + 0.1, 1e-12);
}

}  // namespace
