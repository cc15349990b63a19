#pragma once
// The target of a plain timer: one progress value running from 0 to 1.
#include "runtime/Object.h"

namespace vesk::tween {

class TweenTimer : public rt::Object {
 public:
  double progress;
  explicit TweenTimer(double progress) : progress(progress) {}
  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::tween
