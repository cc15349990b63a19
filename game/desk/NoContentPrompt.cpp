/*
 * Builds the no-content note as a sprite from the desk pack and leaves showing and hiding to
 * JournalistNote. create makes the sprite, then its journalist label and OK button as children at
 * the same depth, 500. show fills the label for a journalist index and hide puts the note away;
 * both pass the label and the one-button list to JournalistNote.
 */
#include "game/desk/NoContentPrompt.h"

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/visuals/Text.h"
#include "game/desk/DeskSupport.h"
#include "game/desk/JournalistNote.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/Resolution.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::desk {

std::shared_ptr<NoContentPrompt> NoContentPrompt::create() {
  auto pack = JournalistNote::deskPack("NoContentPrompt");
  auto frame = requireFrame(pack, "no_content_prompt/no_content_prompt", "NoContentPrompt");
  int w = 0, h = 0;
  // Without a core or screen, w and h stay 0 and the note is centred at (0, 0). Otherwise the
  // integer halves are used, so a 1365-wide screen gives x 682.
  if (vesk::Vesk::core && vesk::Vesk::core->screen) {
    w = vesk::Vesk::core->screen->get_w();
    h = vesk::Vesk::core->screen->get_h();
  }
  auto ratio = utility::Resolution::get_ratio();
  auto options = rt::Record::make({{"name", NAME},
                                   {"texture", rt::Value(pack->texture)},
                                   {"centered", true},
                                   {"depth", 500},
                                   {"scale", calvane::Vector::create(ratio->x, ratio->y)},
                                   {"pos", calvane::Vector::create(w / 2, h / 2)}});
  // The frame is applied to the options before the sprite exists, so the sprite is built with that
  // frame.
  putFrame(options, frame);
  auto prompt = vesk::Entity::create<NoContentPrompt>(options);
  prompt->m_journalistName = JournalistNote::makeLabel(prompt, 500, "NoContentPrompt");
  // The button's callback holds the prompt weakly. The prompt keeps the button, so a strong
  // capture would make a cycle.
  std::weak_ptr<NoContentPrompt> weak = prompt;
  prompt->m_okBtn = JournalistNote::makeButton(
      prompt, 500, "ok_btn", "no_content_prompt/OK", 84, 50,
      [weak] {
        if (auto self = weak.lock()) self->hide();
      },
      "NoContentPrompt");
  return prompt;
}

void NoContentPrompt::show(int journalist) {
  auto self = std::static_pointer_cast<vesk::Entity>(shared_from_this());
  JournalistNote::show(self, m_journalistName, {m_okBtn}, journalist,
                       "Could not find journalist");
}

void NoContentPrompt::hide() {
  auto self = std::static_pointer_cast<vesk::Entity>(shared_from_this());
  JournalistNote::hide(self, m_journalistName, {m_okBtn});
}

const rt::TypeInfo& NoContentPrompt::type_info() const { return classInfo(); }

const rt::TypeInfo& NoContentPrompt::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<NoContentPrompt>("components.desk.NoContentPrompt",
                                       &vesk::Sprite::type_table())
          .factory([](const rt::Args&) { return NoContentPrompt::create(); })
          .method("show",
                  [](NoContentPrompt& p, const rt::Args& a) {
                    // The first argument is converted to the journalist index.
                    p.show(rt::Convert<int>::from(rt::arg(a, 0)));
                    return rt::Value();
                  })
          .method("hide",
                  [](NoContentPrompt& p, const rt::Args&) {
                    p.hide();
                    return rt::Value();
                  })
          .build();
  return info;
}

}  // namespace components::desk
