#pragma once
// What several controls share: reading an atlas frame given as an untyped value, making such a
// value from a parsed atlas frame, and the up-to-date world placement of a transform.
#include <memory>
#include <string>

#include "engine/resources/TexturePackerData.h"
#include "renderer/math/Forward.h"
#include "renderer/spatial/Spatial.h"
#include "runtime/Value.h"

namespace ui {

// An atlas frame as the controls read it: its rectangle in the texture (texture pixels) and
// its size in pixels; a missing `uv` or `size`, or a component of them, reads as 0.
struct AtlasFrame {
  double x = 0, y = 0, w = 0, h = 0;
  double width = 0, height = 0;
};
AtlasFrame readFrame(const rt::Value& frame);

// The record { uv, size } the controls take for an atlas frame (null for a null frame).
rt::RecordPtr frameRecord(const vesk::importers::texturepacker::TexturePackerFramePtr& frame);

// The transform's world placement, cleaned after a dirty parent and decomposed into position,
// rotation and scale.
calvane::SpatialPtr worldOf(const calvane::TransformPtr& transform);

// The error of a misused control: "Class:: problem".
[[noreturn]] void controlError(const std::string& className, const std::string& problem);

}  // namespace ui
