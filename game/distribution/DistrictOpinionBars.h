#pragma once
// One district's popularity and opinion bars on the distribution tab. A new standing is shown
// by animating from the fill shown: a gain grows a bar in the gain skin out from under the
// main bar, a loss shrinks the main bar over a bar in the loss skin left at the old fill, and
// the change in points is written halfway along the changed stretch.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/visuals/Text.h"
#include "game/ui/FillBar.h"
#include "game/ui/FillBarSkin.h"

namespace components::distribution {

class DistrictOpinion : public vesk::Component {
 public:
  using SkinPtr = std::shared_ptr<ui::FillBarSkin>;
  using BarPtr = std::shared_ptr<ui::FillBar>;
  using Done = std::function<void()>;

  // The skins come interleaved: popularity, opinion, popularity gain, opinion gain, popularity
  // loss, opinion loss. The bars hang from `parent`'s transform and the texts are its children;
  // the "dunmarraarticle" font is looked up here.
  DistrictOpinion(const std::string& name, SkinPtr popSkin, SkinPtr opSkin, SkinPtr popSkinGain,
                  SkinPtr opSkinGain, SkinPtr popSkinLose, SkinPtr opSkinLose,
                  const vesk::EntityPtr& parent);

  SkinPtr m_popSkin, m_popSkinGain, m_popSkinLose, m_opSkin, m_opSkinGain, m_opSkinLose;
  BarPtr m_popBar, m_popBarGain, m_popBarLose, m_opBar, m_opBarGain, m_opBarLose;
  vesk::TextPtr m_deltaPopText, m_deltaOpText;

  void onadded() override;

  // The two main bars only; the others and the texts stay as they are.
  virtual void show(const rt::Value& event);
  // All six bars; the texts stay.
  virtual void hide(const rt::Value& event);
  // `onComplete` runs when the animation ends, or at once when the value is the fill shown.
  virtual void setReputationTweenFill(double value, double delta, double time, const Done& onComplete);
  virtual void setAlignmentTweenFill(double value, double delta, double time, const Done& onComplete);
  // The fill at once; both change texts go away. The gain and loss bars are left as they are.
  virtual void setReputationInstantFill(double value);
  virtual void setAlignmentInstantFill(double value);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  static void tweenFill(const BarPtr& main, const BarPtr& gain, const BarPtr& lose,
                        const vesk::TextPtr& text, double value, double delta, double time,
                        const Done& onComplete);
  void hideTexts();
};

}  // namespace components::distribution
