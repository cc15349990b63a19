#pragma once
// The side tab of the printing room: a printed sheet with one row per district showing its
// popularity and opinion bars (the row lights up under the pointer), and the papers still in
// stock below. The owner shows and hides it with "show"/"hide" on its entity and reads `width`
// to place it.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"

namespace components::distribution {

class DistributionTab : public vesk::Component {
 public:
  static constexpr const char* NAME = "DistributionTab";
  static constexpr const char* DISTRICTS[4] = {"north", "west", "east", "south"};

  // `setToWeeklyData`: the bars open at the values the week's record kept from before the week
  // was computed, rather than at the profile's current ones.
  explicit DistributionTab(bool setToWeeklyData);

  double width = 0;
  vesk::SpritePtr m_bg;
  vesk::SpritePtr m_overlay;
  vesk::EntityPtr m_tokenEntity;
  // Switched by show and hide: the sheet, the overlay, then the four row buttons.
  std::vector<vesk::EntityPtr> m_children;
  bool m_setToWeeklyData = false;

  void init() override {}
  void update(double) override {}
  // Builds the sheet under the owner. Needs the "print" and small bar atlases.
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  // Animates every row from the record's earlier values to the profile's current ones, the
  // change written in whole points.
  virtual void setToWeeklyData();
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components::distribution
