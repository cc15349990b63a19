#pragma once
// The on-screen number pad: a background pinned by its bottom-right corner to the window's and
// twelve keys on it, ten digits and two function keys. A press dims a key; its release
// restores it and hands the key's code to `onInput`: 1 to 9 for keys "1" to "9", 0 for key
// "10", and 11 (leave edit mode) and 12 (delete the last character) for the function keys, as
// NumField::softKeyboardInput takes them.
//
// One keypad, made on first use behind the statics. Its sprites exist only while it is shown:
// each `show` builds them from the desk atlas ("assets/textures/packs/desk.json" and
// "assets/textures/packs/desk.png", which must be loaded) and `hide` destroys them and clears
// `onInput`. A missing atlas or frame is logged once and nothing is shown.
#include <functional>
#include <memory>
#include <vector>

#include "engine/visuals/Sprite.h"
#include "game/ui/SpriteButton.h"
#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace ui {

class SoftNumericKeyboard : public rt::Object {
 public:
  using InputCallback = std::function<void(int)>;

  static constexpr const char* ATLAS_JSON = "assets/textures/packs/desk.json";
  static constexpr const char* ATLAS_TEXTURE = "assets/textures/packs/desk.png";
  static constexpr int KEY_COUNT = 12;

  // The keys made by the latest build, in key order 1 to 12 (destroyed ones until the next).
  std::vector<std::shared_ptr<SpriteButton>> m_buttons;
  vesk::SpritePtr m_bg;
  InputCallback m_onInput;
  bool m_isVisible = false;

  static SoftNumericKeyboard& Instance();
  static void Show();
  static void Hide();
  static bool IsInside(const calvane::Vector& p);
  static bool IsVisible();
  // Forgets the keypad (tests); its sprites are destroyed first.
  static void Drop();

  virtual InputCallback get_onInput() const { return m_onInput; }
  virtual InputCallback set_onInput(InputCallback value) { return m_onInput = std::move(value); }
  // Builds the sprites; returns false (and builds nothing) when the atlas is not there.
  virtual bool create();
  // Key index 10 is the zero key.
  virtual void pressedButton(int n);
  virtual void show();
  virtual void hide();
  virtual bool isInside(const calvane::Vector& p);
  virtual bool isVisible() const { return m_isVisible; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  static std::shared_ptr<SoftNumericKeyboard> m_instance;
};

}  // namespace ui
