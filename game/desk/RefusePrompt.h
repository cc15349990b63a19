#pragma once
// The note a journalist gives when refusing an article: it names the journalist and offers to
// force the article on them or to give in. While it is up only its two buttons take input.
//
// The desk screen must provide: a sprite entity named "refuse_prompt" made from the "desk"
// pack's frame "refuse_prompt" (centred on the screen, depth 30) carrying this component, and
// then call `hide` at once. The "desk" pack must hold the frames "force" and "give_in"; the
// font "pagenumber" must be loaded. The staff book finds it by entity and component name.
#include <functional>
#include <memory>

#include "engine/scene/Component.h"

namespace vesk {
class Text;
}
namespace ui {
class SpriteButton;
}

namespace components::desk {

class RefusePrompt : public vesk::Component {
 public:
  static constexpr const char* NAME = "RefusePrompt";

  RefusePrompt();

  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  // Shows the note for the journalist of that index; throws "Could not find journalist!" for
  // an index without one, before anything is inactivated.
  virtual void show(int journalist);
  virtual void hide();

  // Set by the caller before each showing; kept afterwards.
  std::function<void()> onForce;
  std::function<void()> onGiveIn;

  std::shared_ptr<vesk::Text> label() const { return m_journalistName; }
  std::shared_ptr<ui::SpriteButton> forceButton() const { return m_forceBtn; }
  std::shared_ptr<ui::SpriteButton> giveInButton() const { return m_giveInBtn; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void choose(bool force);

  std::shared_ptr<vesk::Text> m_journalistName;
  std::shared_ptr<ui::SpriteButton> m_forceBtn;
  std::shared_ptr<ui::SpriteButton> m_giveInBtn;
};

}  // namespace components::desk
