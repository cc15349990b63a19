#pragma once
// Builds sprite-animation records from atlas frames, in the form an animation JSON file holds,
// for the sprite-animation component's loader: every frame of the atlas (`parse`) or the frames
// whose names carry a numbered sequence (`parse_by_sequence`).
#include <string>
#include <vector>

#include "engine/resources/TexturePackerData.h"
#include "runtime/Value.h"

namespace vesk::importers::texturepacker {

class TexturePackerSpriteAnimation {
 public:
  // {name: animation}. Raises the null assertion "json was null" without data.
  static rt::RecordPtr parse(const TexturePackerDataPtr& json, const std::string& name = "anim");
  // The animation of the frames whose names match the sequence followed by digits, "_digits"
  // or "-digits" ending at a word boundary (case-insensitive; the sequence is a pattern).
  static rt::RecordPtr parse_by_sequence(const TexturePackerDataPtr& json,
                                         const std::string& sequence);
  static rt::RecordPtr parse_by_sequences(const TexturePackerDataPtr& json,
                                          const std::vector<std::string>& sequences);
  // {pos, size, source} of one frame.
  static rt::RecordPtr parse_source(const TexturePackerFrame& frame);
};

}  // namespace vesk::importers::texturepacker
