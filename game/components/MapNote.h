#pragma once
// A district's number of sold papers in a handwritten hand on a note sprite of the city map:
// the number hangs from the sprite's transform, right-aligned on the bottom of the box
// (5, 35, 51, 16), and is shown and hidden with the entity events "show" and "hide". The trend
// and the fill bar are kept for whoever reads them.
#include "engine/scene/Component.h"
#include "engine/visuals/Text.h"
#include "game/ui/FillBar.h"

namespace components {

class MapNote : public vesk::Component {
 public:
  // Without a name of its own the component carries the base's unique identifier, from which
  // the text's name is made.
  MapNote(int32_t soldUnits, double trend);

  vesk::TextPtr m_salesText;
  std::shared_ptr<ui::FillBar> m_fillBar;
  int32_t m_soldUnits = 0;
  double m_trend = 0;

  // On a sprite only (its depth and transform carry the text); on any other entity nothing is
  // built and that is logged once. Needs the "handwritten_2" font.
  void init() override;
  void onremoved() override;
  void ondestroy() override;

  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
