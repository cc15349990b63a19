#pragma once
// A one-shot message picture: the sprite appears on "show" and goes away at the next mouse
// press anywhere while its entity takes input. It hears the engine's own mouse-down of its
// entity, not the game's mouse dispatcher, so a press needs no target under the pointer.
#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"

namespace components {

class MessagePrompt : public vesk::Component {
 public:
  static constexpr const char* NAME = "MessagePrompt";

  MessagePrompt();

  // The owning entity as a sprite; null when it is not one (then show and hide do nothing).
  // Held weakly: the entity holds its components.
  std::weak_ptr<vesk::Sprite> m_sprite;

  void init() override;
  void onadded() override;
  void onremoved() override;
  void ondestroy() override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& e) override;

  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void disconnect();
};

}  // namespace components
