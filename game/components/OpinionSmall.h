#pragma once
// The small standing panel on a corner sprite of the desk: the rebel bar above the loyalist
// bar, both full until set, and the week's label written once when the panel is added.
#include "engine/scene/Component.h"
#include "engine/visuals/Text.h"
#include "game/ui/FillBar.h"
#include "renderer/math/Color.h"

namespace components::desk {

class OpinionSmall : public vesk::Component {
 public:
  static constexpr const char* NAME = "OpinionSmall";
  static calvane::ColorPtr WEEK_LABEL_COLOR;

  OpinionSmall();

  std::shared_ptr<ui::FillBar> m_popBar;
  std::shared_ptr<ui::FillBar> m_opBar;
  vesk::TextPtr m_weekText;

  // On a sprite only (its depth and size place the parts); needs the "bar_small_normal" atlas
  // and the "pagenumber" font. On any other entity nothing is built and that is logged once.
  void onadded() override;

  // The bars clamp the fraction to 0..1; before the panel is built there is nothing to set.
  virtual void setPopBarFill(double fraction);
  virtual void setOpBarFill(double fraction);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components::desk
