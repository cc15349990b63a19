/*
 * Connects a sprite button to the mouse dispatcher. `construct` attaches the mouse-events and
 * return-to-origin-drop components, and `init` subscribes to the dispatcher's five events on the
 * button's own event bus. Each event runs one onEvent method, which fetches the matching callback
 * through its virtual getter and, through `notify`, calls it only while the button is active.
 * `classInfo` exposes the callbacks, the flags and the event methods to the runtime.
 */
#include "game/ui/SpriteButton.h"

#include "engine/core/Events.h"
#include "game/components/MouseEvents.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "runtime/Reflect.h"

namespace ui {

void SpriteButton::construct(const rt::RecordPtr& options) {
  m_inside = false;
  m_pressedOn = false;
  vesk::Sprite::construct(options);
  // The components are added in `construct`, before `init` registers the listeners.
  add(std::make_shared<components::MouseEvents>());
  add(std::make_shared<components::ReturnToOriginDrop>());
}

void SpriteButton::listenTo(const char* event, void (SpriteButton::*method)(const rt::Value&)) {
  // The bus outlives nothing it should not: a listener of a freed button does nothing.
  std::weak_ptr<SpriteButton> self = std::static_pointer_cast<SpriteButton>(shared_from_this());
  // The method pointer is called on the locked button, so a subclass's overrides apply.
  events->listen(event, [self, method](const rt::Value& data) {
    if (auto b = self.lock()) ((*b).*method)(data);
  });
}

void SpriteButton::init() {
  // Drag is registered even though it does nothing here, so a subclass that overrides
  // `onEventDrag` receives it.
  listenTo(GameEvents::MOUSE_DRAG, &SpriteButton::onEventDrag);
  listenTo(GameEvents::MOUSE_ENTER, &SpriteButton::onEventEnter);
  listenTo(GameEvents::MOUSE_EXIT, &SpriteButton::onEventExit);
  listenTo(GameEvents::MOUSE_PRESS, &SpriteButton::onEventPress);
  listenTo(GameEvents::MOUSE_RELEASE, &SpriteButton::onEventRelease);
}

void SpriteButton::notify(const Callback& callback) {
  // With no callback set, or an inactive button, nothing happens; otherwise the callback receives
  // the button itself.
  if (callback && get_active())
    callback(std::static_pointer_cast<SpriteButton>(shared_from_this()));
}

void SpriteButton::onEventEnter(const rt::Value&) {
  // The callback is read through the getter, so an override of `get_onEnter` decides what runs.
  notify(get_onEnter());
}

void SpriteButton::onEventExit(const rt::Value&) {
  notify(get_onExit());
}

void SpriteButton::onEventPress(const rt::Value&) {
  notify(get_onDown());
}

void SpriteButton::onEventRelease(const rt::Value&) {
  notify(get_onUp());
}

const rt::TypeInfo& SpriteButton::classInfo() {
  // The info is built inside a lambda because `addCallbackMembers` takes the builder between the
  // chained calls.
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<SpriteButton> b("ui.SpriteButton", &vesk::Sprite::type_table());
    b.factory([](const rt::Args& a) {
       return vesk::Entity::create<SpriteButton>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
     })
        .field("m_inside", &SpriteButton::m_inside)
        .field("m_pressedOn", &SpriteButton::m_pressedOn);
    // Adds the four callbacks as members that can be reached by name.
    addCallbackMembers<SpriteButton, SpriteButton>(b);
    b.method("onEventEnter",
             [](SpriteButton& s, const rt::Args& a) { s.onEventEnter(rt::arg(a, 0)); })
        .method("onEventExit",
                [](SpriteButton& s, const rt::Args& a) { s.onEventExit(rt::arg(a, 0)); })
        .method("onEventDrag",
                [](SpriteButton& s, const rt::Args& a) { s.onEventDrag(rt::arg(a, 0)); })
        .method("onEventPress",
                [](SpriteButton& s, const rt::Args& a) { s.onEventPress(rt::arg(a, 0)); })
        .method("onEventRelease",
                [](SpriteButton& s, const rt::Args& a) { s.onEventRelease(rt::arg(a, 0)); });
    return b.build();
  }();
  return info;
}

const rt::TypeInfo& SpriteButton::type_info() const {
  return classInfo();
}

}  // namespace ui
