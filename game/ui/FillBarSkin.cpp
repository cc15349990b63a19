/*
 * Registers FillBarSkin with the runtime's reflection as "ui.FillBarSkin", so skins can be created
 * and filled in by field name.
 */
#include "game/ui/FillBarSkin.h"

#include "renderer/core/Texture.h"
#include "runtime/Reflect.h"

namespace ui {

const rt::TypeInfo& FillBarSkin::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<FillBarSkin>("ui.FillBarSkin")
          .factory([](const rt::Args&) { return std::make_shared<FillBarSkin>(); })
          .field("texture", &FillBarSkin::texture)
          .field("start", &FillBarSkin::start)
          .field("mid", &FillBarSkin::mid)
          .field("end", &FillBarSkin::end)
          .field("repeat", &FillBarSkin::repeat)
          .build();
  return info;
}

const rt::TypeInfo& FillBarSkin::type_info() const {
  return classInfo();
}

}  // namespace ui
