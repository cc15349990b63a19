/*
 * Builds and drives the district opinion tab of the print sheet: a background and a stats sheet,
 * one hover row per district carrying reputation and alignment bars, and a papers-in-stock counter
 * below them. onadded must run before show, hide or setToWeeklyData, since those act on the
 * entities it creates. show and hide answer the owner's SHOW and HIDE events and pass them on to
 * every child. The bars start either at the current profile values or at the values recorded for
 * the week; setToWeeklyData then tweens them to the current values and labels each with the change
 * since the record.
 */
#include "game/distribution/DistributionTab.h"

#include <string>

#include "engine/resources/TexturePackerData.h"
#include "game/desk/DeskSupport.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/components/OpinionBars.h"
#include "game/distribution/DistrictOpinionBars.h"
#include "game/distribution/PapersInStock.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

namespace {

using components::desk::requireFrame;
// Named in the error for a missing frame.
constexpr const char* PRINT_JSON = "assets/textures/packs/print.json";

namespace tp = vesk::importers::texturepacker;

// Draw order: the background at 53, the hover rows above it, and the stats sheet on top at 55. The
// stock counter takes the background's depth plus one.
constexpr double BG_DEPTH = 53;
constexpr double ROW_DEPTH = 54;
constexpr double OVERLAY_DEPTH = 55;
// Row i sits at (1, 14 + 43·i) in the tab's space, so the fourth district (i = 3) starts at y =
// 143.
constexpr double ROW_X = 1;
constexpr double ROW_TOP = 14;
constexpr double ROW_STEP = 43;
constexpr double STOCK_Y = 236;
// Seconds each bar takes to tween in setToWeeklyData.
constexpr double CHANGE_SECONDS = 1.0;

// The record's entry, 0 where the record is missing or shorter.
double recorded(const std::vector<double> WeeklyData::*list, int i) {
  // The member pointer picks which recorded list is read, so one helper serves both districtsPop
  // and districtsOp.
  auto week = Profile::GetWeeklyData();
  if (!week) return 0;
  const auto& values = (*week).*list;
  // An index past the end of the list gives 0 rather than reading beyond it.
  return i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0;
}

// The gained and lost skins repeat their texture and the normal skin does not.
std::shared_ptr<ui::FillBarSkin> skin(const std::string& pack, bool repeat) {
  auto made = components::opinion::barSkin(pack);
  made->repeat = repeat;
  return made;
}

// Keeps the button's RGB and replaces only its alpha. It does nothing when the button or its
// colour is null.
void setAlpha(const std::shared_ptr<ui::SpriteButton>& button, double alpha) {
  if (!button || !button->color) return;
  button->set_color(calvane::Color::create(button->color->r, button->color->g, button->color->b,
                                           alpha));
}

// Finds a district's bars by the hover button's name and the component's name. The result can be
// null, and setToWeeklyData skips such a district.
std::shared_ptr<DistrictOpinion> barsOf(int i) {
  const std::string district = DistributionTab::DISTRICTS[i];
  return sceneComponent<DistrictOpinion>("district_opinion_hover_" + district,
                                         "district_opinion_" + district);
}

}  // namespace

// The flag decides whether onadded fills the bars from the week's record or from the profile.
DistributionTab::DistributionTab(bool setToWeeklyData)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_setToWeeklyData(setToWeeklyData) {}

void DistributionTab::onadded() {
  auto print = ParcelManager::findTexturePackerBundle("print");
  listen(*this, GameEvents::SHOW, &DistributionTab::show);
  listen(*this, GameEvents::HIDE, &DistributionTab::hide);
  auto owner = get_entity();
  // Each sheet sprite is anchored at its top-left, parented to the owner and kept in m_children so
  // that show and hide reach it.
  auto sheet = [&](const std::string& name, double depth) {
    auto frame = requireFrame(print, name, PRINT_JSON);
    auto sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
        {"name", name},
        {"texture", print->texture},
        {"uv", frame->uv},
        {"size", frame->size},
        {"origin", calvane::Vector::create(0, 0)},
        {"depth", depth},
    }));
    sprite->transform->set_parent(owner->transform);
    m_children.push_back(sprite);
    return sprite;
  };
  m_bg = sheet("district_opinion_bg", BG_DEPTH);
  // The tab's width comes from the background frame's size. It centres the stock counter and is
  // exposed through reflection.
  width = m_bg->size->x;
  m_overlay = sheet("district_opinion_stats", OVERLAY_DEPTH);

  auto normal = skin("bar_small_normal", false);
  auto gained = skin("bar_small_gained", true);
  auto lost = skin("bar_small_lost", true);
  auto hover = requireFrame(print, "district_opinion_hover", PRINT_JSON);
  for (int i = 0; i < 4; ++i) {
    const std::string district = DISTRICTS[i];
    auto button = vesk::Entity::create<ui::SpriteButton>(rt::Record::make({
        {"name", "district_opinion_hover_" + district},
        {"texture", print->texture},
        {"pos", calvane::Vector::create(ROW_X, ROW_TOP + ROW_STEP * i)},
        {"uv", hover->uv},
        {"size", hover->size},
        {"origin", calvane::Vector::create(0, 0)},
        {"depth", ROW_DEPTH},
    }));
    button->transform->set_parent(owner->transform);
    // Rows start transparent; the enter and exit handlers below raise the alpha to 1 while the
    // pointer is over a row and drop it back to 0 when it leaves.
    setAlpha(button, 0);
    auto bars = std::make_shared<DistrictOpinion>("district_opinion_" + district, normal, normal,
                                                  gained, gained, lost, lost, button);
    button->add(bars);
    // Each row stays hidden until the tab's show passes SHOW on to it.
    utility::fire(button, GameEvents::HIDE);
    // With m_setToWeeklyData set, the bars start at the week's recorded values so that
    // setToWeeklyData can tween them to the current ones.
    bars->setReputationInstantFill(m_setToWeeklyData ? recorded(&WeeklyData::districtsPop, i)
                                                     : Profile::GetDistrictPopularity(i));
    bars->setAlignmentInstantFill(m_setToWeeklyData ? recorded(&WeeklyData::districtsOp, i)
                                                    : Profile::GetDistrictOpinion(i));
    m_children.push_back(button);
    button->set_onEnter([](const std::shared_ptr<ui::SpriteButton>& b) { setAlpha(b, 1); });
    button->set_onExit([](const std::shared_ptr<ui::SpriteButton>& b) { setAlpha(b, 0); });
  }

  // The counter entity sits at half the tab's width, at y = 236, and holds the PapersInStock
  // component.
  m_tokenEntity = vesk::Entity::create(rt::Record::make({
      {"name", "district_amount_distribution"},
      {"pos", calvane::Vector::create(width * 0.5, STOCK_Y)},
  }));
  m_tokenEntity->transform->set_parent(owner->transform);
  m_tokenEntity->add(std::make_shared<PapersInStock>(m_bg->depth + 1));
}

void DistributionTab::setToWeeklyData() {
  for (int i = 0; i < 4; ++i) {
    auto bars = barsOf(i);
    if (!bars) continue;
    const double pop = Profile::GetDistrictPopularity(i);
    const double op = Profile::GetDistrictOpinion(i);
    // Whole points, truncated toward zero: a change under a point shows as 0.
    const auto points = [](double change) { return static_cast<double>(static_cast<int>(change * 100)); };
    // For example, reputation moving from a recorded 0.40 to a current 0.457 gives a change of
    // 0.057, which shows as 5 points.
    bars->setReputationTweenFill(pop, points(pop - recorded(&WeeklyData::districtsPop, i)),
                                 CHANGE_SECONDS, [] {});
    bars->setAlignmentTweenFill(op, points(op - recorded(&WeeklyData::districtsOp, i)),
                                CHANGE_SECONDS, [] {});
  }
}

void DistributionTab::show(const rt::Value&) {
  // Each child gets SHOW before it is activated, and sprites are made visible as well.
  for (const auto& child : m_children) {
    utility::fire(child, GameEvents::SHOW);
    child->set_active(true);
    if (auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(child)) sprite->set_visible(true);
  }
  // The counter is null until onadded has run, so nothing more is done before then.
  if (!m_tokenEntity) return;
  m_tokenEntity->set_active(true);
  utility::fire(m_tokenEntity, GameEvents::SHOW);
}

void DistributionTab::hide(const rt::Value&) {
  // Mirrors show: the counter is sent HIDE while it is still active and only then deactivated.
  for (const auto& child : m_children) {
    utility::fire(child, GameEvents::HIDE);
    child->set_active(false);
    if (auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(child)) sprite->set_visible(false);
  }
  if (!m_tokenEntity) return;
  utility::fire(m_tokenEntity, GameEvents::HIDE);
  m_tokenEntity->set_active(false);
}

const rt::TypeInfo& DistributionTab::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DistributionTab>("components.distribution.DistributionTab",
                                       &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // The first argument counts as the flag only when it is a bool; a missing argument or
            // any other type gives false.
            return std::make_shared<DistributionTab>(rt::arg(a, 0).is_bool() &&
                                                     rt::arg(a, 0).as_bool());
          })
          .field("width", &DistributionTab::width)
          .build();
  return info;
}

const rt::TypeInfo& DistributionTab::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
