#pragma once
// The gain-or-loss animation the opinion views share. A main bar shows the old standing; a
// gain grows an overlay below it (in the gained skin) from the old fill to the new, a loss
// shrinks the main bar over an overlay left at the old fill (in the lost skin). The change in
// points is written below the middle of the changed stretch.
#include <functional>
#include <memory>
#include <string>

#include "engine/visuals/Text.h"
#include "game/ui/FillBar.h"
#include "game/ui/FillBarSkin.h"

namespace components::opinion {

// The skin of the atlas `bundleName`: its frames "start", "mid" and "end", stretched.
std::shared_ptr<ui::FillBarSkin> barSkin(const std::string& bundleName);

// Starts the animation of `main` from its fill toward `target` over `duration` seconds, with
// `onComplete` at its end; a running animation of the same bar's fill is replaced. Returns
// false, changing nothing and calling nothing, when the target is the fill already shown.
bool animateChange(const std::shared_ptr<ui::FillBar>& main,
                   const std::shared_ptr<ui::FillBar>& gained,
                   const std::shared_ptr<ui::FillBar>& lost, double target, double duration,
                   const std::function<void()>& onComplete);

// The change as the number's own text: "12", "-3", "0.5".
std::string changeText(double change);

// Moves the text below the middle of the stretch between the main bar's fill and the target;
// only its x changes.
void placeChangeText(const vesk::TextPtr& text, const std::shared_ptr<ui::FillBar>& main,
                     double target);

// A completion function for the tween engine calling `done` (nothing for an empty one).
rt::Value completion(const std::function<void()>& done);

}  // namespace components::opinion
