/*
 * Makes a sprite act as a dismissible prompt: a show event makes it visible, and a mouse press on
 * its entity hides it. `init` attaches the mouse hook, and `onadded` records the owning sprite
 * weakly and subscribes to show. onremoved and ondestroy detach the hook by building an equal
 * handler; engineHook makes that work by giving both handlers the same identity.
 */
#include "game/components/MessagePrompt.h"

#include "engine/core/Ev.h"
#include "engine/scene/Entity.h"
#include "game/components/EngineHook.h"
#include "game/components/Listen.h"
#include "game/utility/GameEvents.h"
#include "runtime/Reflect.h"

namespace components {

MessagePrompt::MessagePrompt() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void MessagePrompt::init() {
  if (auto entity = get_entity())
    entity->_listen(vesk::Ev::mousedown,
                    engineHook<&MessagePrompt::onmousedown, vesk::MouseEvent>(*this));
}

void MessagePrompt::onadded() {
  // Held weakly, so the prompt does not keep its sprite alive. If the entity is not a Sprite, the
  // pointer is empty and show, hide and presses do nothing.
  m_sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  listen(*this, GameEvents::SHOW, &MessagePrompt::show);
}

void MessagePrompt::disconnect() {
  if (auto entity = get_entity())
    entity->_unlisten(vesk::Ev::mousedown,
                      engineHook<&MessagePrompt::onmousedown, vesk::MouseEvent>(*this));
}

void MessagePrompt::onremoved() {
  disconnect();
}

void MessagePrompt::ondestroy() {
  disconnect();
}

void MessagePrompt::onmousedown(const std::shared_ptr<vesk::MouseEvent>&) {
  auto sprite = m_sprite.lock();
  // A press changes the sprite only while it is visible; presses on an already hidden prompt leave
  // it as it is.
  if (sprite && sprite->visible) sprite->set_visible(false);
}

void MessagePrompt::show(const rt::Value&) {
  if (auto sprite = m_sprite.lock()) sprite->set_visible(true);
}

// hide is not subscribed to any event here; it is reached through the reflected "hide" method.
void MessagePrompt::hide(const rt::Value&) {
  if (auto sprite = m_sprite.lock()) sprite->set_visible(false);
}

const rt::TypeInfo& MessagePrompt::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<MessagePrompt>("components.MessagePrompt", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<MessagePrompt>(); })
          .field("m_sprite", [](const MessagePrompt& c) { return rt::Value(c.m_sprite.lock()); },
                 [](MessagePrompt& c, const rt::Value& v) { c.m_sprite = v.object_as<vesk::Sprite>(); })
          .method("show", [](MessagePrompt& c, const rt::Args& a) { c.show(a.empty() ? rt::Value() : a[0]); })
          .method("hide", [](MessagePrompt& c, const rt::Args& a) { c.hide(a.empty() ? rt::Value() : a[0]); })
          .build();
  return info;
}

const rt::TypeInfo& MessagePrompt::type_info() const {
  return classInfo();
}

}  // namespace components
