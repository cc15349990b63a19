/*
 * Registers HorizontalSliderSkin with the runtime's reflection as "ui.HorizontalSliderSkin",
 * exposing the bar's and the knob's textures and frames and the repeat flag by field name.
 */
#include "game/ui/HorizontalSliderSkin.h"

#include "renderer/core/Texture.h"
#include "runtime/Reflect.h"

namespace ui {

const rt::TypeInfo& HorizontalSliderSkin::classInfo() {
  using S = HorizontalSliderSkin;
  static const rt::TypeInfo info =
      rt::TypeBuilder<S>("ui.HorizontalSliderSkin")
          .factory([](const rt::Args&) { return std::make_shared<S>(); })
          .field("fillBarTexture", &S::fillBarTexture)
          .field("fillBarStart", &S::fillBarStart)
          .field("fillBarMid", &S::fillBarMid)
          .field("fillBarEnd", &S::fillBarEnd)
          .field("fillBarRepeat", &S::fillBarRepeat)
          .field("sliderTexture", &S::sliderTexture)
          .field("slider", &S::slider)
          .build();
  return info;
}

const rt::TypeInfo& HorizontalSliderSkin::type_info() const {
  return classInfo();
}

}  // namespace ui
