#pragma once
#include <string>

#include "runtime/Object.h"

// One named sound event: the sound's name and the volume it plays at.
struct SoundEventData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  std::string sound;
  double volume = 0.0;
};
