#pragma once
// The game's picture button: a sprite that takes part in the mouse dispatcher's hit testing
// (its own quad is the hit area and its depth ranks it) instead of testing bounds itself, and
// turns the dispatcher's entity events into four callbacks: entering, leaving, press and
// release. It is also a drop target that sends desk objects dropped on it back where they came
// from. Like every mouse target it is switched off and on by the entity events "inactivate"
// and "activate"; an inactive button (`set_active(false)`) calls none of its callbacks.
//
// Made with `vesk::Entity::create<ui::SpriteButton>(options)`, the sprite's options. Hover,
// press and drag state live in the dispatcher: a release after a press that began on the
// button calls `onUp` wherever it ends, as long as some target is under the pointer.
#include "engine/visuals/Sprite.h"
#include "game/ui/ControlCallback.h"

namespace ui {

class SpriteButton : public vesk::Sprite {
 public:
  using Callback = ControlCallback<SpriteButton>;

  Callback m_onEnter;
  Callback m_onExit;
  Callback m_onDown;
  Callback m_onUp;
  // Kept for by-name readers; the button's behaviour does not read them.
  bool m_inside = false;
  bool m_pressedOn = false;

  void construct(const rt::RecordPtr& options) override;
  void init() override;

  virtual Callback get_onEnter() const { return m_onEnter; }
  virtual Callback set_onEnter(Callback value) { return m_onEnter = std::move(value); }
  virtual Callback get_onExit() const { return m_onExit; }
  virtual Callback set_onExit(Callback value) { return m_onExit = std::move(value); }
  virtual Callback get_onDown() const { return m_onDown; }
  virtual Callback set_onDown(Callback value) { return m_onDown = std::move(value); }
  virtual Callback get_onUp() const { return m_onUp; }
  virtual Callback set_onUp(Callback value) { return m_onUp = std::move(value); }

  // The dispatcher's events; the payload is not read.
  virtual void onEventEnter(const rt::Value& event);
  virtual void onEventExit(const rt::Value& event);
  virtual void onEventDrag(const rt::Value& event) {}
  virtual void onEventPress(const rt::Value& event);
  virtual void onEventRelease(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void notify(const Callback& callback);
  // Registers `method` on the button's own bus for `event`, holding the button weakly.
  void listenTo(const char* event, void (SpriteButton::*method)(const rt::Value&));
};

}  // namespace ui
