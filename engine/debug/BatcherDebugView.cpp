/*
 * Implements the batcher view. `draw_batcher_tree` builds one composite geometry in the view's own
 * batcher and fills it by walking the default batcher's tree from the root. In that walk
 * `draw_geom_leaf` places each child below its parent and `draw_geom_node` adds the node's box and
 * labels. `refresh` throws the old composite away and builds a new one; `show` refreshes, `hide`
 * clears, and `process` refreshes while shown whenever the tree reports a change. The mouse
 * handlers move and zoom the view's camera.
 */
#include "engine/debug/BatcherDebugView.h"

#include "engine/core/Debug.h"
#include "engine/core/Vesk.h"
#include "engine/debug/DebugContext.h"
#include "engine/visuals/Draw.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/CompositeGeometry.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/geometry/LineGeometry.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

namespace {
// Shared by every piece of the drawing, so the whole tree sits at one depth in the view's batcher.
constexpr double depth = 999.4;
// Each node's box is this many pixels square; the position passed for a node is the top centre of
// its box.
constexpr double box_size = 128;
constexpr double level_step = 148;  // the box and 20 pixels of edge
constexpr double point_size = 13;

// The tree being drawn: the default batcher's.
std::shared_ptr<calvane::Batcher> drawn_batcher() {
  return default_batcher();
}
}  // namespace

BatcherDebugView::BatcherDebugView() {
  set_name("Batcher Debug");
}

void BatcherDebugView::create() {
  // The camera is made even when there is no renderer; in that case no batcher is created and
  // `draw_batcher_tree` draws nothing.
  auto camera = calvane::Camera::create(rt::Record::make({{"camera_name", "batcher_debug_view"}}));
  if (!Vesk::renderer) return;
  batcher = Vesk::renderer->create_batcher(rt::Record::make(
      {{"name", "debug_batcher_view"}, {"camera", rt::Value(camera)}, {"layer", 1000}}));
}

void BatcherDebugView::show() {
  DebugView::show();
  refresh();
}

void BatcherDebugView::hide() {
  DebugView::hide();
  clear_batcher_tree();
}

void BatcherDebugView::process() {
  auto tree_owner = drawn_batcher();
  // Rebuilds only while shown, and only after the default batcher has flagged its tree as changed.
  if (visible && tree_owner && tree_owner->tree_changed) refresh();
}

void BatcherDebugView::refresh() {
  // Clearing first keeps at most one drawing of the tree in the view's batcher at a time.
  clear_batcher_tree();
  draw_batcher_tree();
}

void BatcherDebugView::clear_batcher_tree() {
  if (!_tree_geom) return;
  // Taken out of the view's batcher as well: a dropped geometry left in a tree is never drawn
  // but stays held there, and every rebuild would add a drawing's worth more.
  _tree_geom->drop(true);
  _tree_geom = nullptr;
}

void BatcherDebugView::draw_batcher_tree() {
  _tree_geom = nullptr;
  // Before `create` there is no batcher of the view's own, and the drawing would land in the
  // very tree it shows; nothing is drawn then.
  auto tree_owner = drawn_batcher();
  if (!batcher || !tree_owner) return;
  _tree_geom = calvane::geometry::Geometry::create<calvane::geometry::CompositeGeometry>(
      rt::Record::make({{"batcher", batcher}, {"immediate", as_immediate}, {"depth", depth}}));
  // The root sits at the middle of the screen's width, at twice the console padding's y plus 10
  // pixels.
  const calvane::Vector start(screen_w() * 0.5, console_padding()->y * 2 + 10);
  if (tree_owner->geometry) draw_geom_leaf(tree_owner->geometry->root.get(), start);
}

void BatcherDebugView::draw_geom_leaf(const Node* node, const calvane::Vector& pos) {
  if (!node) return;
  draw_geom_node(node, pos);
  auto owner = drawn_batcher();
  // Child offsets grow with the node's count, so larger subtrees spread wider. For example, with
  // `nodecount` 4 a right child is placed 100 pixels right of its parent and 148 pixels below it.
  const double n = node->nodecount;
  auto edge = [&](const Node* child, double side, bool correct) {
    const calvane::Vector to(pos.x + side * 25 * n, pos.y + level_step);
    // The line runs from the bottom of the parent's box, shifted by `n / 40` toward the child's
    // side, to the top centre of the child's box.
    _tree_geom->add_geometry(drawing().line(
        rt::Record::make({{"p0", calvane::Vector::create(pos.x + side * n / 40, pos.y + box_size)},
                          {"p1", calvane::Vector::create(to.x, to.y)},
                          {"color", rgb(correct ? 0x00cc00 : 0xcc0000)},
                          {"depth", depth},
                          {"batcher", batcher},
                          {"immediate", as_immediate}})));
    draw_geom_leaf(child, to);
  };
  // A left child is green only when the batcher compares its key below the parent's, and a right
  // child only when above; an equal comparison draws red on either side.
  if (const Node* left = node->left.get())
    edge(left, -1, owner->geometry_compare(*left->key, *node->key) < 0);
  if (const Node* right = node->right.get())
    edge(right, 1, owner->geometry_compare(*right->key, *node->key) > 0);
}

void BatcherDebugView::draw_geom_node(const Node* node, const calvane::Vector& pos) {
  auto owner = drawn_batcher();
  // A node whose geometry was dropped stands out in red; the others are translucent white.
  auto color = node->value && node->value->dropped ? rgb(0xcc0000) : rgb(0xffffff, 0.4);
  auto add = [this](const auto& geometry) { _tree_geom->add_geometry(geometry); };
  // Every record gets the view's depth, batcher and immediate flag, so each piece lands in the
  // view's own batcher rather than in the one being shown.
  auto options = [&](std::initializer_list<std::pair<std::string, rt::Value>> fields) {
    auto record = rt::Record::make(fields);
    record->set("depth", depth);
    record->set("batcher", batcher);
    record->set("immediate", as_immediate);
    return record;
  };
  const double left_x = pos.x - box_size / 2;
  add(drawing().rectangle(
      options({{"x", left_x}, {"y", pos.y.get()}, {"w", box_size}, {"h", box_size}, {"color", color}})));
  // The key's fields fill the box, centred both ways; the geometry's id goes 16 pixels above the
  // box.
  add(drawing().text(
      options({{"bounds", calvane::Rectangle::create(left_x, pos.y, box_size, box_size)},
               {"point_size", point_size},
               {"color", color},
               {"text", node->key ? keystr(*node->key) : std::string("null")},
               {"align", calvane::TextAlign::center},
               {"align_vertical", calvane::TextAlign::center}})));
  add(drawing().text(options({{"pos", calvane::Vector::create(pos.x, pos.y - 16)},
                              {"point_size", point_size},
                              {"color", color},
                              {"text", node->value ? node->value->id : std::string("null")},
                              {"align", calvane::TextAlign::center}})));
  // The rule from this node's key to a child's key, or "none" when the child, the default batcher
  // or either key is missing.
  auto rule = [&](const Node* child) {
    if (!child || !owner || !node->key || !child->key) return std::string("none");
    return owner->compare_rule_to_string(owner->compare_rule(*node->key, *child->key));
  };
  // The two rules, left then right, go 130 pixels below the box's top, just under the box.
  add(drawing().text(options({{"pos", calvane::Vector::create(pos.x, pos.y + 130)},
                              {"point_size", point_size},
                              {"color", rgb(0xff9944, 0.4)},
                              {"text", rule(node->left.get()) + " / " + rule(node->right.get())},
                              {"align", calvane::TextAlign::center}})));
}

std::string BatcherDebugView::keystr(const calvane::geometry::GeometryKey& key) {
  auto number = [](double v) { return rt::number_to_string(v); };
  // Missing parts print as "null". With no texture both texture lines read "null"; with a texture
  // but no inner texture object, only the texture id is given.
  std::string texture = "null";
  std::string texture_id = "null";
  if (key.texture) {
    texture = key.texture->texture ? std::to_string(key.texture->texture->id) : "null";
    texture_id = key.texture->id;
  }
  const std::string shader = key.shader ? key.shader->id : "null";
  const std::string type = std::to_string(key.primitive_type);
  return "ts: " + number(key.timestamp) + "\n" + "seq: " + std::to_string(key.sequence) + "\n" +
         "primitive_type: " + type + " " + type + "\n" + "texture: " + texture + "\n" +
         "texture id: " + texture_id + "\n" + "shader: " + shader + "\n" +
         "group: " + std::to_string(key.group) + "\n" + "depth: " + number(key.depth) + "\n" +
         "clip: " + (key.clip ? "true" : "false");
}

void BatcherDebugView::onmousedown(const std::shared_ptr<MouseEvent>& e) {
  if (!e || !e->pos || !batcher || !batcher->view) return;
  // Both starting points are cloned, so the drag measures from where it began even as the camera
  // moves.
  dragmstart = e->pos->clone();
  dragstart = batcher->view->get_pos()->clone();
  dragging = true;
}

void BatcherDebugView::onmousemove(const std::shared_ptr<MouseEvent>& e) {
  if (!dragging || !e || !e->pos || !dragmstart || !dragstart || !batcher || !batcher->view) return;
  const double dx = e->pos->x - dragmstart->x;
  const double dy = e->pos->y - dragmstart->y;
  const double dz = e->pos->z - dragmstart->z;
  auto camera_pos = batcher->view->get_pos()->clone();
  // The camera ends at its start position minus the pointer's movement: a drag 30 pixels to the
  // right puts it 30 pixels left of where it started.
  camera_pos->set_xyz(dragstart->x - dx, dragstart->y - dy, dragstart->z - dz);
  batcher->view->set_pos(camera_pos);
}

void BatcherDebugView::onmouseup(const std::shared_ptr<MouseEvent>&) {
  dragging = false;
}

void BatcherDebugView::onmousewheel(const std::shared_ptr<MouseEvent>& e) {
  if (!batcher || !batcher->view) return;
  auto& camera = *batcher->view;
  // A negative wheel `y` lowers the zoom by 0.1; any other value, or no event, raises it by 0.1.
  camera.set_zoom(e && e->y < 0 ? camera.zoom - 0.1 : camera.zoom + 0.1);
}

const rt::TypeInfo& BatcherDebugView::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<BatcherDebugView>("vesk.debug.BatcherDebugView", &DebugView::type_table())
          .factory([](const rt::Args&) { return std::make_shared<BatcherDebugView>(); })
          .field("batcher", &BatcherDebugView::batcher)
          .field("dragging", &BatcherDebugView::dragging)
          .field("dragstart", &BatcherDebugView::dragstart)
          .field("dragmstart", &BatcherDebugView::dragmstart)
          .field("_tree_geom", &BatcherDebugView::_tree_geom)
          .field("as_immediate", &BatcherDebugView::as_immediate)
          .method("clear_batcher_tree",
                  [](BatcherDebugView& v, const rt::Args&) { v.clear_batcher_tree(); })
          .method("keystr",
                  [](BatcherDebugView& v, const rt::Args& a) {
                    // An argument that is not a key gives an empty result instead of text.
                    auto key = rt::arg(a, 0).object_as<calvane::geometry::GeometryKey>();
                    return key ? rt::Value(v.keystr(*key)) : rt::Value();
                  })
          .method("draw_batcher_tree",
                  [](BatcherDebugView& v, const rt::Args&) { v.draw_batcher_tree(); })
          .listed({"batcher", "dragging", "dragstart", "dragmstart", "_tree_geom", "as_immediate"})
          .build();
  return info;
}

const rt::TypeInfo& BatcherDebugView::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
