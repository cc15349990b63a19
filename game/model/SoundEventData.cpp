/*
 * Builds SoundEventData's by-name table once: a no-argument factory plus the sound and volume
 * fields bound to their members.
 */
#include "game/model/SoundEventData.h"

#include "runtime/Reflect.h"

const rt::TypeInfo& SoundEventData::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<SoundEventData>("SoundEventData")
          .factory([](const rt::Args&) { return std::make_shared<SoundEventData>(); })
          .field("sound", &SoundEventData::sound)
          .field("volume", &SoundEventData::volume)
          .build();
  return info;
}
