#pragma once
#include <string>

// One named sound event: the sound's name and the volume it plays at.
struct SoundEventData {
  std::string sound;
  double volume = 0.0;
};
