/*
 * Free helpers behind the opinion bar animations. They build a skin from three atlas frames, run a
 * fill tween on a bar's fillPercentage, choose between the gain and loss overlays, and format and
 * place the change label.
 */
#include "game/components/OpinionBars.h"

#include "engine/resources/TexturePackerData.h"
#include "engine/tween/Actuate.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

namespace components::opinion {

std::shared_ptr<ui::FillBarSkin> barSkin(const std::string& bundleName) {
  auto bundle = ParcelManager::findTexturePackerBundle(bundleName);
  auto skin = std::make_shared<ui::FillBarSkin>();
  skin->texture = bundle->texture;
  skin->start = rt::Value(ui::frameRecord(bundle->packData->frame("start")));
  skin->mid = rt::Value(ui::frameRecord(bundle->packData->frame("mid")));
  skin->end = rt::Value(ui::frameRecord(bundle->packData->frame("end")));
  skin->repeat = false;
  return skin;
}

rt::Value completion(const std::function<void()>& done) {
  return rt::Value(rt::Function([done](const rt::Args&) {
    if (done) done();
    return rt::Value();
  }));
}

namespace {

void tweenFill(const std::shared_ptr<ui::FillBar>& bar, double target, double duration,
               const std::function<void()>& onComplete) {
  auto tween = vesk::tween::Actuate::tween(
      rt::Value(bar), duration, rt::Value(rt::Record::make({{"fillPercentage", target}})), true);
  // When the tween engine returns no tween, onComplete is never called.
  if (tween) tween->onComplete(completion(onComplete));
}

}  // namespace

bool animateChange(const std::shared_ptr<ui::FillBar>& main,
                   const std::shared_ptr<ui::FillBar>& gained,
                   const std::shared_ptr<ui::FillBar>& lost, double target, double duration,
                   const std::function<void()>& onComplete) {
  const double current = main->get_fillPercentage();
  if (target > current) {
    lost->hide();
    gained->show();
    // For example, with current 0.4 and target 0.55, the gained overlay starts at 0.4 beside an
    // unchanged main bar and grows to 0.55.
    gained->set_fillPercentage(current);
    tweenFill(gained, target, duration, onComplete);
    return true;
  }
  if (target < current) {
    lost->show();
    gained->hide();
    // For example, with current 0.6 and target 0.45, the lost overlay stays at 0.6 while the main
    // bar tweens from 0.6 to 0.45.
    lost->set_fillPercentage(current);
    tweenFill(main, target, duration, onComplete);
    return true;
  }
  return false;
}

std::string changeText(double change) {
  return rt::number_to_string(change);
}

void placeChangeText(const vesk::TextPtr& text, const std::shared_ptr<ui::FillBar>& main,
                     double target) {
  const double current = main->get_fillPercentage();
  // For example, a bar at x 70 with maxWidth 137, current 0.5 and target 0.7 gives 70 + 137 * 0.6
  // = 152.2.
  const double x =
      main->get_pos()->x + main->get_maxWidth() * (current + (target - current) * 0.5);
  text->set_pos(calvane::Vector::create(x, text->get_pos()->y));
}

}  // namespace components::opinion
