/*
 * Drives a district's popularity and opinion rows. For each row the constructor makes three fill
 * bars at one spot (main, gain and lose, at different depths) plus a small change text, all hung
 * under the given parent. `onadded` ties the component to the game's show and hide events. The
 * tween setters pass one row's bars to `opinion::animateChange` and write the change text, while
 * the instant setters set the main fill and hide both texts. Calls need the constructor's bars and
 * texts, which exist from construction on.
 */
#include "game/distribution/DistrictOpinionBars.h"

#include "engine/visuals/Visual.h"
#include "game/components/Listen.h"
#include "game/components/OpinionBars.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GameEvents.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

namespace {

// A null or non-visual entity gives depth 0, since the cast then yields null.
double depthOf(const vesk::EntityPtr& e) {
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(e);
  return visual ? visual->depth : 0;
}

}  // namespace

// The skins are moved in. A null parent leaves every bar and text unparented, and their depths are
// based on 0.
DistrictOpinion::DistrictOpinion(const std::string& name, SkinPtr popSkin, SkinPtr opSkin,
                                 SkinPtr popSkinGain, SkinPtr opSkinGain, SkinPtr popSkinLose,
                                 SkinPtr opSkinLose, const vesk::EntityPtr& parent)
    : vesk::Component(rt::Record::make({{"name", name}})),
      m_popSkin(std::move(popSkin)),
      m_popSkinGain(std::move(popSkinGain)),
      m_popSkinLose(std::move(popSkinLose)),
      m_opSkin(std::move(opSkin)),
      m_opSkinGain(std::move(opSkinGain)),
      m_opSkinLose(std::move(opSkinLose)) {
  const double d = depthOf(parent);
  // Each bar is 87 wide at x 71, with popularity on y 15 and opinion on y 28. Depth above the
  // parent is +4 for main, +3 for gain and +2 for lose; gain and lose start hidden.
  auto bar = [&](const std::string& suffix, double y, const SkinPtr& skin, double above,
                 bool hidden) {
    auto b = vesk::Entity::create<ui::FillBar>(
        rt::Record::make({{"name", name + suffix},
                          {"pos", calvane::Vector::create(71, y)},
                          {"maxWidth", 87},
                          {"skin", skin},
                          {"depth", d + above}}));
    // Bars take the parent's transform directly, while the texts below go through `set_parent` on
    // the entity.
    if (parent) b->transform->set_parent(parent->transform);
    if (hidden) b->hide();
    return b;
  };
  m_popBar = bar("_pop_bar", 15, m_popSkin, 4, false);
  m_popBarGain = bar("_pop_bar_gain", 15, m_popSkinGain, 3, true);
  m_popBarLose = bar("_pop_bar_lose", 15, m_popSkinLose, 2, true);
  m_opBar = bar("_op_bar", 28, m_opSkin, 4, false);
  m_opBarGain = bar("_op_bar_gain", 28, m_opSkinGain, 3, true);
  m_opBarLose = bar("_op_bar_lose", 28, m_opSkinLose, 2, true);

  auto font = ParcelManager::findFont("dunmarraarticle");
  // Change texts start as "0" at x 100 on the same rows as the bars, in black at point size 4,
  // above the lose and gain bars.
  auto text = [&](const std::string& suffix, double y) {
    auto t = vesk::Entity::create<vesk::Text>(
        rt::Record::make({{"name", name + suffix},
                          {"color", calvane::Color::create(0, 0, 0, 1)},
                          {"text", "0"},
                          {"align", 2},
                          {"align_vertical", 4},
                          {"point_size", 4},
                          {"depth", d + 4},
                          {"font", font},
                          {"pos", calvane::Vector::create(100, y)}}));
    // Set here rather than in the options: a record naming the parent would hold it from its
    // own child.
    if (parent) t->set_parent(parent);
    return t;
  };
  m_deltaPopText = text("_pop_delta_text", 15);
  m_deltaOpText = text("_op_delta_text", 28);
}

// Both handlers are bound on this component's own events, so the owner switches the rows by firing
// show or hide at it.
void DistrictOpinion::onadded() {
  listen(*this, GameEvents::SHOW, &DistrictOpinion::show);
  listen(*this, GameEvents::HIDE, &DistrictOpinion::hide);
}

// Brings back only the two main bars; gain, lose and the change texts keep their current
// visibility.
void DistrictOpinion::show(const rt::Value&) {
  m_popBar->show();
  m_opBar->show();
}

// Hides all six bars but leaves the change texts as they are.
void DistrictOpinion::hide(const rt::Value&) {
  for (const auto& bar : {m_popBar, m_popBarGain, m_popBarLose, m_opBar, m_opBarGain, m_opBarLose})
    bar->hide();
}

// The main bar is shown before animating. When `animateChange` reports nothing to animate,
// `onComplete` is called here so callers waiting on it still get an answer. The change text is
// then placed against the bar for the new value and made visible and active.
void DistrictOpinion::tweenFill(const BarPtr& main, const BarPtr& gain, const BarPtr& lose,
                                const vesk::TextPtr& text, double value, double delta,
                                double time, const Done& onComplete) {
  main->show();
  // An unchanged value has nothing to animate; whoever waits on it is answered at once.
  if (!opinion::animateChange(main, gain, lose, value, time, onComplete) && onComplete)
    onComplete();
  text->set_text(opinion::changeText(delta));
  opinion::placeChangeText(text, main, value);
  text->set_visible(true);
  text->set_active(true);
}

void DistrictOpinion::setReputationTweenFill(double value, double delta, double time,
                                             const Done& onComplete) {
  tweenFill(m_popBar, m_popBarGain, m_popBarLose, m_deltaPopText, value, delta, time, onComplete);
}

void DistrictOpinion::setAlignmentTweenFill(double value, double delta, double time,
                                            const Done& onComplete) {
  tweenFill(m_opBar, m_opBarGain, m_opBarLose, m_deltaOpText, value, delta, time, onComplete);
}

// Both texts are hidden together whichever row changed, so an instant fill on one row also clears
// the other row's change text.
void DistrictOpinion::hideTexts() {
  for (const auto& text : {m_deltaOpText, m_deltaPopText}) {
    text->set_visible(false);
    text->set_active(false);
  }
}

// Sets the fill without animation; the gain and lose bars are left as they are.
void DistrictOpinion::setReputationInstantFill(double value) {
  m_popBar->set_fillPercentage(value);
  hideTexts();
}

void DistrictOpinion::setAlignmentInstantFill(double value) {
  hideTexts();
  m_opBar->set_fillPercentage(value);
}

// Missing arguments become empty values, so absent skins and parent arrive as null and a
// non-string name becomes empty. Arguments by position: 0 name, 1 popularity skin, 2 opinion skin,
// 3 and 4 their gain skins, 5 and 6 their lose skins, 7 parent.
const rt::TypeInfo& DistrictOpinion::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DistrictOpinion>("components.distribution.DistrictOpinion",
                                       &vesk::Component::type_table())
          .factory([](const rt::Args& a) -> rt::ObjectPtr {
            auto arg = [&](size_t i) { return i < a.size() ? a[i] : rt::Value(); };
            auto skin = [&](size_t i) { return arg(i).object_as<ui::FillBarSkin>(); };
            const rt::Value name = arg(0);
            return std::make_shared<DistrictOpinion>(
                name.is_string() ? name.as_string() : std::string(), skin(1), skin(2), skin(3),
                skin(4), skin(5), skin(6), arg(7).object_as<vesk::Entity>());
          })
          .field("m_popBar", &DistrictOpinion::m_popBar)
          .field("m_popBarGain", &DistrictOpinion::m_popBarGain)
          .field("m_popBarLose", &DistrictOpinion::m_popBarLose)
          .field("m_opBar", &DistrictOpinion::m_opBar)
          .field("m_opBarGain", &DistrictOpinion::m_opBarGain)
          .field("m_opBarLose", &DistrictOpinion::m_opBarLose)
          .field("m_deltaPopText", &DistrictOpinion::m_deltaPopText)
          .field("m_deltaOpText", &DistrictOpinion::m_deltaOpText)
          .method("setReputationInstantFill",
                  [](DistrictOpinion& c, const rt::Args& a) {
                    // With no argument the fill is set to 0.
                    c.setReputationInstantFill(a.empty() ? 0 : a[0].to_number());
                  })
          .method("setAlignmentInstantFill",
                  [](DistrictOpinion& c, const rt::Args& a) {
                    c.setAlignmentInstantFill(a.empty() ? 0 : a[0].to_number());
                  })
          .build();
  return info;
}

const rt::TypeInfo& DistrictOpinion::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
