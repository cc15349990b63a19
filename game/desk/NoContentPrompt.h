#pragma once
// The note shown when an article handed to a journalist has nothing left to print: it names
// the journalist and has one OK button. While it is up only that button takes input.
//
// The desk screen creates it with `NoContentPrompt::create()` (it builds itself into the
// default scene as "no_content_prompt") and calls `hide` at once. The "desk" pack must hold
// "no_content_prompt/no_content_prompt" and "no_content_prompt/OK"; the font "pagenumber" must
// be loaded.
#include <memory>

#include "engine/visuals/Sprite.h"

namespace vesk {
class Text;
}
namespace ui {
class SpriteButton;
}

namespace components::desk {

class NoContentPrompt : public vesk::Sprite {
 public:
  static constexpr const char* NAME = "no_content_prompt";

  // Builds the prompt from the desk pack in the middle of the screen, with its label and
  // button; throws naming a missing frame or font.
  static std::shared_ptr<NoContentPrompt> create();

  // Shows the prompt for the journalist of that index; throws "Could not find journalist" for
  // an index without one, before anything is inactivated.
  virtual void show(int journalist);
  virtual void hide();

  std::shared_ptr<vesk::Text> label() const { return m_journalistName; }
  std::shared_ptr<ui::SpriteButton> okButton() const { return m_okBtn; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  std::shared_ptr<vesk::Text> m_journalistName;
  std::shared_ptr<ui::SpriteButton> m_okBtn;
};

}  // namespace components::desk
