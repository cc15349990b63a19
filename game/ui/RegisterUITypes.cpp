/*
 * Adds the type info of thirteen UI controls to the runtime's class registry under their dotted
 * names. Each `classInfo` builds its info once, on first call, and returns that same object
 * afterwards.
 */
#include "game/ui/RegisterUITypes.h"

#include "game/ui/FillBar.h"
#include "game/ui/FillBarSkin.h"
#include "game/ui/GeomButton.h"
#include "game/ui/HorizontalSlider.h"
#include "game/ui/HorizontalSliderSkin.h"
#include "game/ui/NumField.h"
#include "game/ui/Separator.h"
#include "game/ui/SoftNumericKeyboard.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/TextButton.h"
#include "game/ui/UIControl.h"
#include "game/ui/VerticalFillBar.h"
#include "game/ui/Window.h"
#include "runtime/Reflect.h"

void registerUITypes() {
  auto& registry = rt::ClassRegistry::instance();
  // Calling each `classInfo` here builds any type info that has not been built yet.
  for (const rt::TypeInfo* info :
       {&ui::UIControl::classInfo(), &ui::GeomButton::classInfo(), &ui::Separator::classInfo(),
        &ui::Window::classInfo(), &ui::SpriteButton::classInfo(), &ui::FillBarSkin::classInfo(),
        &ui::FillBar::classInfo(), &ui::VerticalFillBar::classInfo(),
        &ui::HorizontalSliderSkin::classInfo(), &ui::HorizontalSlider::classInfo(),
        &ui::TextButton::classInfo(), &ui::NumField::classInfo(),
        &ui::SoftNumericKeyboard::classInfo()})
    registry.add(*info);
}
