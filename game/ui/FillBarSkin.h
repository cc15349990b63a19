#pragma once
// The look of a fill bar (horizontal or vertical): one atlas texture and three of its frames,
// the start cap, the middle piece and the end cap, each an atlas frame record (see
// ControlSupport.h). A new skin has nothing set and does not tile; the creator fills it in.
#include "renderer/core/Texture.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace ui {

class FillBarSkin : public rt::Object {
 public:
  calvane::TexturePtr texture;
  rt::Value start;
  rt::Value mid;
  rt::Value end;
  // True: the middle piece tiles its frame across its drawn length; false: it stretches it.
  bool repeat = false;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace ui
