#pragma once
// The city map of the distribution screen: the map picture, placed by the middle of its left
// edge on the owning entity, and the four district pictures on it, each carrying the district's
// paper counter (`DistributionAmount`). "show" and "hide" on the owning entity show or hide the
// five pictures and pass the event on to each of them.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"
#include "renderer/math/Color.h"

namespace components::map {

class Map : public vesk::Component {
 public:
  static constexpr const char* NAME = "Map";
  static constexpr double MAP_DEPTH = 53;

  Map();

  double width = 0;
  // The map picture, then the north, west, east and south districts.
  std::vector<vesk::SpritePtr> m_children;
  // Kept for a count of unsold papers that nothing draws yet.
  calvane::ColorPtr UNSOLD_PAPERS_TEXT_COLOR;
  int32_t UNSOLD_PAPERS_FONT_SIZE = 16;

  void init() override {}
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  // Shows the map picture "map" of the scene without its tutorial marks.
  virtual void setValuesToWeeklyData();
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void showAll(bool visible, const char* event);
};

}  // namespace components::map
