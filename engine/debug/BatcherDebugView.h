#pragma once
// The console's batcher view ("Batcher Debug"): draws the tree in which the default batcher
// keeps its geometry, one labelled box per node (its key field by field, the geometry's id, the
// rule that orders it against each child) and a line to each child, green when the child lies
// on the side the batcher's own comparison puts it, red otherwise. The drawing has its own
// camera and batcher, so it pans with a mouse drag and zooms with the wheel without moving the
// game's view. It is rebuilt whenever the default batcher's tree changed while shown.
#include <memory>
#include <string>

#include "engine/debug/DebugView.h"
#include "renderer/math/Forward.h"
#include "renderer/structural/BalancedBST.h"

namespace calvane {
class Batcher;
namespace geometry {
class CompositeGeometry;
class Geometry;
class GeometryKey;
}  // namespace geometry
}  // namespace calvane

namespace vesk::debug {

class BatcherDebugView : public DebugView {
 public:
  using Node = structural::BalancedBSTNode<std::shared_ptr<calvane::geometry::GeometryKey>,
                                           std::shared_ptr<calvane::geometry::Geometry>>;

  BatcherDebugView();

  std::shared_ptr<calvane::Batcher> batcher;
  bool dragging = false;
  calvane::VectorPtr dragstart;
  calvane::VectorPtr dragmstart;
  std::shared_ptr<calvane::geometry::CompositeGeometry> _tree_geom;
  bool as_immediate = false;

  void refresh() override;
  void process() override;
  void onmousedown(const std::shared_ptr<MouseEvent>& event) override;
  void onmousewheel(const std::shared_ptr<MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<MouseEvent>& event) override;
  void onmousemove(const std::shared_ptr<MouseEvent>& event) override;
  // Makes the view's camera and its batcher "debug_batcher_view", layer 1000.
  void create() override;
  void show() override;
  void hide() override;

  virtual void clear_batcher_tree();
  // The key field by field, one per line.
  virtual std::string keystr(const calvane::geometry::GeometryKey& key);
  virtual void draw_geom_node(const Node* node, const calvane::Vector& pos);
  virtual void draw_geom_leaf(const Node* node, const calvane::Vector& pos);
  virtual void draw_batcher_tree();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::debug
