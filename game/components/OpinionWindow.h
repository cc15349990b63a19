#pragma once
// The week-end opinion sheet: the rebel and loyalist bars animated from the fill they show to
// this week's standing, a gain growing out from under the bar in the gained skin, a loss
// shrinking the bar over the lost skin, a bracket over the changed stretch and the change in
// points written below its middle. Everything hangs from the "opinion" sheet sprite's
// transform; a screen shows the window by moving that sprite.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/ui/FillBar.h"

namespace components::opinion {

class OpinionWindow : public vesk::Component {
 public:
  static constexpr const char* NAME = "OpinionWindow";
  using Done = std::function<void()>;

  explicit OpinionWindow(Done onFinished = nullptr);

  std::shared_ptr<ui::FillBar> m_rebelFillbar;
  std::shared_ptr<ui::FillBar> m_rebelNegativeFillbar;
  std::shared_ptr<ui::FillBar> m_rebelDeltaFillbar;
  std::shared_ptr<ui::FillBar> m_loyalistFillbar;
  std::shared_ptr<ui::FillBar> m_loyalistNegativeFillbar;
  std::shared_ptr<ui::FillBar> m_loyalistDeltaFillbar;
  vesk::TextPtr m_rebelDeltaText;
  vesk::TextPtr m_loyalistDeltaText;
  std::shared_ptr<ui::FillBar> m_rebelPositiveFillbar;
  std::shared_ptr<ui::FillBar> m_loyalistPositiveFillbar;
  vesk::SpritePtr m_sprite;
  // Kept for whoever reads it; completion goes through TweenInOut's callback.
  Done m_onFinished;

  // Needs the "print" atlas, the four "bar_large_*" atlases and the "pagenumber" font loaded.
  void onadded() override;

  virtual void onChangePos(const calvane::VectorPtr& position);
  virtual void setPopFillbar(double fraction);
  virtual void setOpFillbar(double fraction);
  // The start values are not used: each bar starts from the fill it shows. `onComplete` runs
  // exactly once: at once when the week recorded no rebel change or the rebel bar has nothing
  // to animate, else when the rebel animation ends.
  virtual void TweenInOut(double rebelStart, double rebelTarget, double loyalistStart,
                          double loyalistTarget, const Done& onComplete);
  // One camp's animation over `duration` seconds; `onComplete` runs when it ends, or at once
  // when the target is the fill already shown.
  virtual void prepReputationTweenFill(double target, double change, double duration,
                                       const Done& onComplete);
  virtual void prepAlignmentTweenFill(double target, double change, double duration,
                                      const Done& onComplete);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  struct Camp {
    std::shared_ptr<ui::FillBar> main, gained, lost, bracket;
    vesk::TextPtr text;
  };
  Camp rebel() const;
  Camp loyalist() const;
  static void animate(const Camp& camp, double target, double change, double duration,
                      const Done& onComplete);
};

}  // namespace components::opinion
