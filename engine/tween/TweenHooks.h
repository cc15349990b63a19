#pragma once
// Connects the lower layers' tween slots to this engine: colours (and their HSV/HSL views)
// animate themselves through Actuate. The engine core calls install() when it starts.

namespace vesk::tween {

class TweenHooks {
 public:
  static void install();
  static void uninstall();
};

}  // namespace vesk::tween
