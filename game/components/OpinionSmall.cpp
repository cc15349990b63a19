/*
 * Builds the small opinion panel as children of the owning sprite when the component is added.
 * Afterwards, callers set the two bar fills directly or through the runtime methods. The parts are
 * created on each add and kept in the fields.
 */
#include "game/components/OpinionSmall.h"

#include "engine/visuals/Sprite.h"
#include "game/components/OpinionBars.h"
#include "game/model/ParcelManager.h"
#include "game/model/WeekManager.h"
#include "game/utility/ReportOnce.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::desk {

calvane::ColorPtr OpinionSmall::WEEK_LABEL_COLOR =
    calvane::Color::create(66.0 / 255, 63.0 / 255, 0.2, 1);

OpinionSmall::OpinionSmall() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void OpinionSmall::onadded() {
  auto panel = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  if (!panel) {
    // The report is made once however many panels fail; the fields then stay null and the setters
    // do nothing.
    utility::reportOnce("OpinionSmall: the owning entity is not a sprite; no panel is built");
    return;
  }
  // One skin is shared by both bars.
  auto skin = opinion::barSkin("bar_small_normal");
  auto bar = [&](const std::string& name, double y) {
    // Both bars sit at x 24 with maxWidth 78 and a depth of the panel's + 2, against the label's +
    // 1.
    auto b = vesk::Entity::create<ui::FillBar>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(24, y)},
                          {"maxWidth", 78},
                          {"skin", skin},
                          {"depth", panel->depth + 2}}));
    b->set_parent(panel);
    // Each bar starts full; callers lower it through setPopBarFill and setOpBarFill.
    b->setFill(1);
    return b;
  };
  m_popBar = bar("opinion_small_pop_bar", 18);
  m_opBar = bar("opinion_small_op_bar", 33);
  // Without a size, the label's x falls back to -10.
  const double width = panel->size ? panel->size->x : 0;
  // Week 3 is written as "Week 3"; the number is taken from WeekManager at add time only.
  m_weekText = vesk::Entity::create<vesk::Text>(rt::Record::make(
      {{"name", "opinion_small_week_text"},
       {"text", "Week " + std::to_string(WeekManager::getWeek())},
       {"point_size", 8},
       {"font", ParcelManager::findFont("pagenumber")},
       {"pos", calvane::Vector::create(width * 0.5 - 10, 5)},
       {"align", 2},
       {"align_vertical", 3},
       {"depth", panel->depth + 1},
       {"color", WEEK_LABEL_COLOR}}));
  m_weekText->transform->set_parent(panel->transform);
}

void OpinionSmall::setPopBarFill(double fraction) {
  if (m_popBar) m_popBar->setFill(fraction);
}

void OpinionSmall::setOpBarFill(double fraction) {
  if (m_opBar) m_opBar->setFill(fraction);
}

const rt::TypeInfo& OpinionSmall::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<OpinionSmall>("components.desk.OpinionSmall",
                                    &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<OpinionSmall>(); })
          .field("m_popBar", &OpinionSmall::m_popBar)
          .field("m_opBar", &OpinionSmall::m_opBar)
          .field("m_weekText", &OpinionSmall::m_weekText)
          .method("setPopBarFill",
                  [](OpinionSmall& c, const rt::Args& a) {
                    // A call without an argument empties the bar (fill 0).
                    c.setPopBarFill(a.empty() ? 0 : a[0].to_number());
                  })
          .method("setOpBarFill",
                  [](OpinionSmall& c, const rt::Args& a) {
                    c.setOpBarFill(a.empty() ? 0 : a[0].to_number());
                  })
          .build();
  return info;
}

const rt::TypeInfo& OpinionSmall::type_info() const {
  return classInfo();
}

}  // namespace components::desk
