#pragma once
// The look of a horizontal slider: the fill bar's texture and its three frames (start cap,
// middle, end cap), whether the middle tiles, and the knob's texture and frame. Frames are atlas
// frame records (see ControlSupport.h). A new skin has nothing set and does not tile.
#include "renderer/core/Texture.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace ui {

class HorizontalSliderSkin : public rt::Object {
 public:
  calvane::TexturePtr fillBarTexture;
  rt::Value fillBarStart;
  rt::Value fillBarMid;
  rt::Value fillBarEnd;
  bool fillBarRepeat = false;
  calvane::TexturePtr sliderTexture;
  rt::Value slider;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace ui
