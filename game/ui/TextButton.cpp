/*
 * Puts a text entity at a control's origin and keeps the control's bounds rectangle sized to that
 * text. Both update methods call `measure`, which takes the text's world position, measures the
 * label with its bitmap font and scales the size by the resolution ratio. `construct` measures
 * once and also scales the position; `updateBounds` measures again later without scaling the
 * position.
 */
#include "game/ui/TextButton.h"

#include "game/ui/ControlSupport.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

void TextButton::construct(const rt::RecordPtr& options) {
  UIControl::construct(options);
  // The text is built from the same options as the control and parented to it, so it moves with
  // the button.
  text = vesk::Entity::create<vesk::Text>(options);
  text->transform->set_parent(transform);
  text->set_pos(calvane::Vector::create(0, 0));
  updateBoundsFirst();
}

void TextButton::updateBoundsFirst() {
  measure(true);
}

void TextButton::updateBounds() {
  measure(false);
}

void TextButton::measure(bool scalePosition) {
  worldOf(transform);
  calvane::VectorPtr position = worldOf(text->transform)->pos;
  const std::string label = text->get_text();
  double width = 0, height = 0;
  // Without a font or font info, the bounds get a zero size.
  if (auto font = text->get_font(); font && font->info) {
    width = font->width_of_line(label, text->get_point_size(), text->get_letter_spacing());
    // Example: the label "A\nB" counts 2 lines; with font line height 18, line spacing 2, font
    // point size 16 and text point size 32, the height is 2 * 20 * 2 = 80 before the ratio. A font
    // point size of 0 gives a height of 0.
    const double lines = static_cast<double>(rt::split(label, "\n").size());
    const double pointRatio =
        font->info->point_size != 0 ? text->get_point_size() / font->info->point_size : 0;
    height = lines * (font->info->line_height + text->get_line_spacing()) * pointRatio;
  }
  auto ratio = utility::Resolution::get_ratio();
  // Only the first measure, from `construct`, scales the position by the ratio.
  m_bounds->set_x(scalePosition ? ratio->x * position->x : position->x);
  m_bounds->set_y(scalePosition ? ratio->y * position->y : position->y);
  m_bounds->set_w(ratio->x * width);
  m_bounds->set_h(ratio->y * height);
}

const rt::TypeInfo& TextButton::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TextButton>("ui.TextButton", &UIControl::classInfo())
          .factory([](const rt::Args& a) {
            return vesk::Entity::create<TextButton>(
                rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("text", &TextButton::text)
          .field("m_rectangle", &TextButton::m_rectangle)
          .method("updateBoundsFirst",
                  [](TextButton& b, const rt::Args&) { b.updateBoundsFirst(); })
          .method("updateBounds", [](TextButton& b, const rt::Args&) { b.updateBounds(); })
          .build();
  return info;
}

const rt::TypeInfo& TextButton::type_info() const {
  return classInfo();
}

}  // namespace ui
