/*
 * Builds the large opinion window and animates a week's change of the rebel and loyalist standing.
 * onadded creates the window sprite from the print atlas and, parented to it, a delta label and
 * four bars per camp: main, gained, lost and a bracket marking the changed stretch. TweenInOut
 * reads the week's deltas from the profile and hands each camp, as a Camp bundle, to animate.
 * animate places the bracket and label and leaves the fill motion to the shared opinion helpers. A
 * position listener keeps the entity on whole pixels.
 */
#include "game/components/OpinionWindow.h"

#include <cmath>

#include "engine/resources/TexturePackerData.h"
#include "game/components/OpinionBars.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/model/ProfileData.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/FillBarSkin.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::opinion {

namespace {

using BarPtr = std::shared_ptr<ui::FillBar>;

void truncate(const calvane::VectorPtr& v) {
  // std::trunc rounds toward zero: 12.7 becomes 12 and -3.5 becomes -3.
  v->set_x(std::trunc(v->x));
  v->set_y(std::trunc(v->y));
}

}  // namespace

OpinionWindow::OpinionWindow(Done onFinished)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_onFinished(std::move(onFinished)) {}

void OpinionWindow::onadded() {
  auto bundle = ParcelManager::findTexturePackerBundle("print");
  auto frame = bundle->packData->frame("opinion");
  // Without this frame the window cannot be built, so adding fails with an exception rather than
  // leaving null parts.
  if (!frame) throw std::runtime_error("assets/textures/packs/print.json: no frame \"opinion\"");
  auto ratio = utility::Resolution::get_ratio();
  // The sprite is scaled by the resolution ratio, and its origin lies at the frame's left edge,
  // half its height down, so pos places that point.
  m_sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", "opinion"},
       {"texture", bundle->texture},
       {"pos", utility::Resolution::PercentageToPos(100, 50)},
       {"uv", frame->uv},
       {"size", frame->size},
       {"origin", calvane::Vector::create(0, frame->size->y * 0.5)},
       {"scale", calvane::Vector::create(ratio->x, ratio->y)},
       {"depth", 60}}));
  // Whole pixels keep the atlas frame's edges sharp.
  truncate(m_sprite->get_origin());
  truncate(m_sprite->get_pos());

  auto normal = opinion::barSkin("bar_large_normal");
  auto gained = opinion::barSkin("bar_large_gained");
  auto lost = opinion::barSkin("bar_large_lost");
  auto bracket = opinion::barSkin("bar_large_bracket");
  // Every part is layered relative to the sprite's depth: gained and bracket at + 1, main at + 2,
  // lost at + 3 and the labels at + 1.
  const double depth = m_sprite->depth;
  auto font = ParcelManager::findFont("pagenumber");

  auto text = [&](const std::string& name, double x, double y) {
    auto t = vesk::Entity::create<vesk::Text>(rt::Record::make(
        {{"name", name},
         {"color", calvane::Color::create(0, 0, 0, 1)},
         {"text", "0"},
         {"align", 2},
         {"align_vertical", 3},
         {"point_size", 8},
         {"font", font},
         {"pos", calvane::Vector::create(x, y)},
         {"depth", depth + 1}}));
    t->transform->set_parent(m_sprite->transform);
    return t;
  };
  // The labels start as "0" and are rewritten by animate.
  m_rebelDeltaText = text("rebel_delta_text", 70, 127);
  m_loyalistDeltaText = text("loyalist_delta_text", 70, 237);

  auto bar = [&](const std::string& name, double x, double y, int maxWidth,
                 const std::shared_ptr<ui::FillBarSkin>& skin, double above) {
    auto b = vesk::Entity::create<ui::FillBar>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(x, y)},
                          {"maxWidth", maxWidth},
                          {"skin", skin},
                          {"depth", depth + above}}));
    b->transform->set_parent(m_sprite->transform);
    return b;
  };
  // The rebel parts start at half fill, with the gained overlay hidden. The loyalist main bar
  // keeps the FillBar's own starting fill, its lost and gained overlays are hidden, and its
  // bracket is empty.
  m_rebelFillbar = bar("rebel_fillbar", 70, 112, 137, normal, 2);
  m_rebelFillbar->set_fillPercentage(0.5);
  m_rebelPositiveFillbar = bar("rebel_positive_fillbar", 70, 112, 137, gained, 1);
  m_rebelPositiveFillbar->hide();
  m_rebelPositiveFillbar->set_fillPercentage(0.5);
  m_rebelNegativeFillbar = bar("rebel_negative_fillbar", 70, 112, 138, lost, 3);
  m_rebelNegativeFillbar->set_fillPercentage(0.5);
  m_rebelDeltaFillbar = bar("rebel_delta_fillbar", 70, 122, 137, bracket, 1);
  m_rebelDeltaFillbar->set_fillPercentage(0.5);
  m_loyalistFillbar = bar("loyalist_fillbar", 70, 222, 137, normal, 2);
  m_loyalistPositiveFillbar = bar("loyalist_positive_fillbar", 70, 222, 137, gained, 1);
  m_loyalistPositiveFillbar->hide();
  m_loyalistNegativeFillbar = bar("loyalist_negative_fillbar", 70, 222, 138, lost, 3);
  m_loyalistNegativeFillbar->set_fillPercentage(0.5);
  m_loyalistNegativeFillbar->hide();
  m_loyalistDeltaFillbar = bar("loyalist_delta_fillbar", 70, 232, 137, bracket, 1);
  m_loyalistDeltaFillbar->set_fillPercentage(0);

  if (auto transform = get_transform()) {
    std::weak_ptr<OpinionWindow> self =
        std::dynamic_pointer_cast<OpinionWindow>(shared_from_this());
    // The listener holds a weak reference, so it neither keeps the window alive nor runs after the
    // window is gone.
    transform->listen_pos([self](const calvane::VectorPtr& v) {
      if (auto window = self.lock()) window->onChangePos(v);
    });
  }
}

void OpinionWindow::onChangePos(const calvane::VectorPtr& position) {
  auto pos = get_pos();
  if (!pos || !position) return;
  // Only a coordinate that is not whole yet is written, so the notification this write causes
  // finds nothing left to do and the listener cannot feed itself.
  const double x = std::trunc(position->x), y = std::trunc(position->y);
  // For example, a move to (100.6, 40) writes only x = 100, and the notification for (100, 40)
  // then writes nothing.
  if (pos->x != x) pos->set_x(x);
  if (pos->y != y) pos->set_y(y);
}

void OpinionWindow::setPopFillbar(double fraction) {
  if (m_rebelFillbar) m_rebelFillbar->set_fillPercentage(fraction);
}

void OpinionWindow::setOpFillbar(double fraction) {
  if (m_loyalistFillbar) m_loyalistFillbar->set_fillPercentage(fraction);
}

// The first and third numbers are not read; only the targets are, with the changes taken from the
// week's profile data.
void OpinionWindow::TweenInOut(double, double rebelTarget, double, double loyalistTarget,
                               const Done& onComplete) {
  auto weekly = Profile::GetWeeklyData();
  // The duration is 0.5 times GlobalVars::TWEEN_SCALE, the same for both camps.
  const double duration = GlobalVars::TWEEN_SCALE * 0.5;
  // A week with a rebel delta of zero leaves the rebel bars untouched and completes at once. With
  // no weekly data at all, the rebel bars are still animated with a change of 0.
  if (weekly && weekly->rebelDelta == 0) {
    if (onComplete) onComplete();
  } else {
    prepReputationTweenFill(rebelTarget, weekly ? weekly->rebelDelta : 0, duration, onComplete);
  }
  // The loyalist animation runs alongside the rebel one and never completes the caller, so
  // onComplete follows the rebel side only.
  prepAlignmentTweenFill(loyalistTarget, weekly ? weekly->loyalistDelta : 0, duration, nullptr);
}

// Bundles the five rebel parts so that animate serves both camps.
OpinionWindow::Camp OpinionWindow::rebel() const {
  return {m_rebelFillbar, m_rebelPositiveFillbar, m_rebelNegativeFillbar, m_rebelDeltaFillbar,
          m_rebelDeltaText};
}

OpinionWindow::Camp OpinionWindow::loyalist() const {
  return {m_loyalistFillbar, m_loyalistPositiveFillbar, m_loyalistNegativeFillbar,
          m_loyalistDeltaFillbar, m_loyalistDeltaText};
}

void OpinionWindow::prepReputationTweenFill(double target, double change, double duration,
                                            const Done& onComplete) {
  animate(rebel(), target, change, duration, onComplete);
}

void OpinionWindow::prepAlignmentTweenFill(double target, double change, double duration,
                                           const Done& onComplete) {
  animate(loyalist(), target, change, duration, onComplete);
}

void OpinionWindow::animate(const Camp& camp, double target, double change, double duration,
                            const Done& onComplete) {
  if (!camp.main) {  // not added yet: nothing to draw, but whoever waits is not left waiting
    if (onComplete) onComplete();
    return;
  }
  const double current = camp.main->get_fillPercentage();
  // For example, with current 0.5 and target 0.62, the bracket first covers 0.12 of its width.
  camp.bracket->set_fillPercentage(std::abs(target - current));
  camp.bracket->show();
  // Taken before animateChange is called, so this is the right end of the main bar as it stands
  // now.
  const double mainEnd = camp.main->get_currentWidth() + camp.main->get_pos()->x;
  if (opinion::animateChange(camp.main, camp.gained, camp.lost, target, duration, onComplete)) {
    auto bracketPos = camp.bracket->get_pos();
    if (target > current) {
      // The bracket overlaps the main bar's end by a pixel and reaches a pixel past the gain.
      bracketPos->set_x(mainEnd - 1);
      // Two pixels are added as a fraction: for example, a width of 16 on maxWidth 137 becomes 18
      // / 137.
      camp.bracket->set_fillPercentage((camp.bracket->get_currentWidth() + 2.0) /
                                       camp.bracket->get_maxWidth());
    } else {
      // Keeps the bracket no wider than the lost overlay, which animateChange has just set to the
      // old fill.
      if (camp.bracket->get_fillPercentage() > camp.lost->get_fillPercentage())
        camp.bracket->set_fillPercentage(camp.lost->get_fillPercentage());
      // Its right end meets the old fill's end.
      bracketPos->set_x(mainEnd - camp.bracket->get_currentWidth());
    }
  } else if (onComplete) {
    // Nothing to animate: the caller is waiting on this bar all the same.
    onComplete();
  }
  // A change of 0 or more gets a plus sign: 5 gives "+5", 0 gives "+0" and -3 stays "-3".
  camp.text->set_text(change >= 0 ? "+" + opinion::changeText(change)
                                   : opinion::changeText(change));
  // The label is rewritten and moved even when the target equals the fill and nothing moves.
  opinion::placeChangeText(camp.text, camp.main, target);
}

const rt::TypeInfo& OpinionWindow::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<OpinionWindow>("components.opinion.OpinionWindow", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // Only a function argument becomes the finish callback; anything else leaves it empty.
            rt::Value callback = a.empty() ? rt::Value() : a[0];
            Done done;
            if (callback.is_function()) done = [callback] { callback.call(); };
            return std::make_shared<OpinionWindow>(done);
          })
          .field("m_rebelFillbar", &OpinionWindow::m_rebelFillbar)
          .field("m_rebelNegativeFillbar", &OpinionWindow::m_rebelNegativeFillbar)
          .field("m_rebelDeltaFillbar", &OpinionWindow::m_rebelDeltaFillbar)
          .field("m_loyalistFillbar", &OpinionWindow::m_loyalistFillbar)
          .field("m_loyalistNegativeFillbar", &OpinionWindow::m_loyalistNegativeFillbar)
          .field("m_loyalistDeltaFillbar", &OpinionWindow::m_loyalistDeltaFillbar)
          .field("m_rebelDeltaText", &OpinionWindow::m_rebelDeltaText)
          .field("m_loyalistDeltaText", &OpinionWindow::m_loyalistDeltaText)
          .field("m_rebelPositiveFillbar", &OpinionWindow::m_rebelPositiveFillbar)
          .field("m_loyalistPositiveFillbar", &OpinionWindow::m_loyalistPositiveFillbar)
          .field("m_sprite", &OpinionWindow::m_sprite)
          .method("setPopFillbar",
                  [](OpinionWindow& w, const rt::Args& a) {
                    w.setPopFillbar(a.empty() ? 0 : a[0].to_number());
                  })
          .method("setOpFillbar",
                  [](OpinionWindow& w, const rt::Args& a) {
                    w.setOpFillbar(a.empty() ? 0 : a[0].to_number());
                  })
          .method("TweenInOut",
                  [](OpinionWindow& w, const rt::Args& a) {
                    // Missing numbers read as 0, and the fifth argument is called at the end only
                    // if it is a function.
                    auto n = [&](size_t i) { return i < a.size() ? a[i].to_number() : 0.0; };
                    rt::Value callback = a.size() > 4 ? a[4] : rt::Value();
                    w.TweenInOut(n(0), n(1), n(2), n(3), [callback] {
                      if (callback.is_function()) callback.call();
                    });
                  })
          .build();
  return info;
}

const rt::TypeInfo& OpinionWindow::type_info() const {
  return classInfo();
}

}  // namespace components::opinion
