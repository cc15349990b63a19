/*
 * Describes TweenTimer to the runtime: it is built by name from one numeric argument that becomes
 * its starting progress, and progress is its only listed field.
 */
#include "engine/tween/TweenTimer.h"

#include "runtime/Reflect.h"

namespace vesk::tween {

const rt::TypeInfo& TweenTimer::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TweenTimer>("vesk.tween.TweenTimer")
          .factory([](const rt::Args& a) {
            return std::make_shared<TweenTimer>(rt::arg(a, 0).to_number());
          })
          .field("progress", &TweenTimer::progress)
          .listed({"progress"})
          .build();
  return info;
}

}  // namespace vesk::tween
