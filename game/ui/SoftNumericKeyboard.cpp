/*
 * Keeps one on-screen number pad and builds or tears down its sprites on demand. The statics all
 * go through `Instance`, which makes the keypad with `make_shared` on first use; this lets
 * `create` take a weak reference to it through `shared_from_this`. `show` calls `create`, which
 * checks the atlas and every frame before building anything, then lays out a background sprite and
 * twelve SpriteButtons parented to it. When a key is released, its number is read back from its
 * name and passed through `pressedButton` to `onInput`. `hide` destroys the sprites and clears
 * `onInput`.
 */
#include "game/ui/SoftNumericKeyboard.h"

#include <string>

#include "engine/resources/JSONResource.h"
#include "engine/resources/TexturePackerJSON.h"
#include "game/model/ParcelManager.h"
#include "game/ui/BarSprites.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Resolution.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

namespace texturepacker = vesk::importers::texturepacker;

std::shared_ptr<SoftNumericKeyboard> SoftNumericKeyboard::m_instance;

namespace {
// Pixel art stays sharp.
constexpr int32_t GL_NEAREST = 9728;
constexpr double BG_DEPTH = 999;
constexpr double KEY_DEPTH = 1000;
}  // namespace

SoftNumericKeyboard& SoftNumericKeyboard::Instance() {
  // The keypad is made lazily; `Drop` resets the pointer, so the next call makes a fresh one.
  if (!m_instance) m_instance = std::make_shared<SoftNumericKeyboard>();
  return *m_instance;
}

void SoftNumericKeyboard::Show() {
  Instance().show();
}

void SoftNumericKeyboard::Hide() {
  Instance().hide();
}

bool SoftNumericKeyboard::IsInside(const calvane::Vector& p) {
  return Instance().isInside(p);
}

bool SoftNumericKeyboard::IsVisible() {
  return Instance().isVisible();
}

void SoftNumericKeyboard::Drop() {
  // The keypad is hidden first so its sprites are destroyed before the pointer is let go.
  if (m_instance) m_instance->hide();
  m_instance = nullptr;
}

bool SoftNumericKeyboard::create() {
  auto json = ParcelManager::findJson(ATLAS_JSON);
  auto texture = ParcelManager::findTexture(ATLAS_TEXTURE);
  // The failure is reported once, so repeated `show` calls while the atlas is missing do not flood
  // the log.
  if (!json || !json->asset || !texture) {
    utility::reportOnce(std::string("soft keyboard: the desk atlas ") + ATLAS_JSON +
                        " is not loaded");
    return false;
  }
  auto data = texturepacker::TexturePackerJSON::parse(json->asset->json);
  auto frame = [&data](const std::string& name) {
    // With unparsable data every frame is null, and the check below reports this as a missing
    // "bg".
    return data ? frameRecord(data->frame(name)) : nullptr;
  };
  auto bgFrame = frame("bg");
  auto firstKey = frame("1");
  // All thirteen frames are checked before the texture or any sprite is touched, so a failure
  // leaves nothing built. The message names "bg" when it is missing, and otherwise the first
  // missing key.
  for (int i = 1; i <= KEY_COUNT; ++i) {
    if (!bgFrame || !frame(std::to_string(i))) {
      utility::reportOnce(std::string("soft keyboard: the desk atlas ") + ATLAS_JSON +
                          " lacks the frame \"" + (bgFrame ? std::to_string(i) : "bg") + "\"");
      return false;
    }
  }
  texture->set_filter_min(GL_NEAREST);
  texture->set_filter_mag(GL_NEAREST);

  // The previous show's buttons were already destroyed by `hide`; clearing here leaves only this
  // build's keys.
  m_buttons.clear();
  const AtlasFrame bg = readFrame(bgFrame);
  auto ratio = utility::Resolution::get_ratio();
  auto bgOptions = barSpriteOptions("soft_keyboard_bg", texture, bgFrame,
                                utility::Resolution::PercentageToPos(100, 100),
                                calvane::Vector::create(bg.width, bg.height), BG_DEPTH);
  bgOptions->set("name_unique", false);
  // The background is scaled by the resolution ratio, and `H` is read from its size once the
  // sprite exists.
  bgOptions->set("scale", calvane::Vector::create(ratio->x, ratio->y));
  bgOptions->set("color", calvane::Color::create(1, 1, 1, 1));
  m_bg = vesk::Entity::create<vesk::Sprite>(bgOptions);

  // The width of key "1" is the column unit for the two function keys.
  const double w1 = readFrame(firstKey).width;
  const double H = m_bg->size->y;
  // Held weakly so the keys' callbacks do not keep the keypad alive.
  std::weak_ptr<SoftNumericKeyboard> self =
      std::static_pointer_cast<SoftNumericKeyboard>(shared_from_this());
  for (int i = 1; i <= KEY_COUNT; ++i) {
    auto keyFrame = frame(std::to_string(i));
    const AtlasFrame key = readFrame(keyFrame);
    double x = 0, y = 0;
    // Layout traced with keys 40 wide and 30 high: keys 1 to 5 sit at x 0, 40, 80, 120 and 160
    // with y offset -30; keys 6 to 10 use the same columns at offset 0; key 11 is at x 40 and key
    // 12 at x 120, both at -60. Each offset is added to `H`.
    if (i <= 5) {
      x = key.width * (i - 1);
      y = -key.height;
    } else if (i <= 10) {
      x = key.width * (i - 6);
    } else {
      x = (i == 11 ? 1 : 3) * w1;
      y = -2 * key.height;
    }
    auto options =
        barSpriteOptions(std::to_string(i), texture, keyFrame, calvane::Vector::create(x, H + y),
                     calvane::Vector::create(0, key.height), KEY_DEPTH);
    options->set("name_unique", false);
    options->set("color", calvane::Color::create(1, 1, 1, 1));
    auto button = vesk::Entity::create<SpriteButton>(options);
    button->transform->set_parent(m_bg->transform);
    button->set_onDown([](const std::shared_ptr<SpriteButton>& pressed) {
      pressed->set_color(calvane::Color::create(0.5, 0.5, 0.5, 1));
    });
    std::weak_ptr<SpriteButton> weakButton = button;
    button->set_onUp([self, weakButton](const std::shared_ptr<SpriteButton>& released) {
      // The colour is restored before the checks below, so a key never stays dimmed after release.
      released->set_color(calvane::Color::create(1, 1, 1, 1));
      auto keypad = self.lock();
      auto key = weakButton.lock();
      if (!keypad || !key) return;
      const auto index = rt::parse_leading_int(key->get_name());
      // A name with no leading number gives index 0.
      keypad->pressedButton(index ? *index : 0);
    });
    m_buttons.push_back(button);
  }
  return true;
}

void SoftNumericKeyboard::pressedButton(int n) {
  // Key 10 is the zero key, so 10 becomes 0 and other indices pass unchanged; with no `onInput`
  // set, nothing happens.
  if (m_onInput) m_onInput(n == 10 ? 0 : n);
}

void SoftNumericKeyboard::show() {
  if (m_isVisible) return;
  // If `create` fails the keypad stays hidden, so the next `show` tries again.
  if (create()) m_isVisible = true;
}

void SoftNumericKeyboard::hide() {
  if (!m_isVisible) return;
  // `onInput` is cleared on every hide, so an owner must set it again after each `show`.
  set_onInput(nullptr);
  if (m_bg) m_bg->destroy(false);
  m_bg = nullptr;
  // `m_buttons` keeps the destroyed keys; `create` clears it on the next build.
  for (const auto& button : m_buttons) button->destroy(false);
  m_isVisible = false;
}

bool SoftNumericKeyboard::isInside(const calvane::Vector& p) {
  // A hidden keypad covers no point, even while `m_buttons` still holds destroyed keys.
  if (!m_isVisible) return false;
  if (m_bg && m_bg->point_inside(p)) return true;
  for (const auto& button : m_buttons)
    if (button->point_inside(p)) return true;
  return false;
}

const rt::TypeInfo& SoftNumericKeyboard::classInfo() {
  using K = SoftNumericKeyboard;
  static const rt::TypeInfo info =
      rt::TypeBuilder<K>("ui.SoftNumericKeyboard")
          .field("m_bg", &K::m_bg)
          .field("m_isVisible", &K::m_isVisible)
          .property("onInput", GetFn<K>([](K& k) {
                      // The getter wraps the C++ callback as a runtime function and returns an
                      // empty value when none is set.
                      if (!k.m_onInput) return rt::Value();
                      auto cb = k.m_onInput;
                      return rt::Value(rt::Function([cb](const rt::Args& a) {
                        cb(rt::to_int32_nan_min(rt::arg(a, 0).to_number()));
                        return rt::Value();
                      }));
                    }),
                    SetFn<K>([](K& k, const rt::Value& v) {
                      // A value that is not a function clears the callback; a function is called
                      // with the key code.
                      if (!v.is_function()) return void(k.set_onInput(nullptr));
                      k.set_onInput([v](int n) { v.call({rt::Value(n)}); });
                    }))
          .method("show", [](K& k, const rt::Args&) { k.show(); })
          .method("hide", [](K& k, const rt::Args&) { k.hide(); })
          .method("isVisible", [](K& k, const rt::Args&) { return rt::Value(k.isVisible()); })
          .method("pressedButton",
                  [](K& k, const rt::Args& a) {
                    k.pressedButton(rt::to_int32_nan_min(rt::arg(a, 0).to_number()));
                  })
          .static_fn("Show", [](const rt::Args&) { K::Show(); })
          .static_fn("Hide", [](const rt::Args&) { K::Hide(); })
          .static_fn("IsVisible", [](const rt::Args&) { return rt::Value(K::IsVisible()); })
          .build();
  return info;
}

const rt::TypeInfo& SoftNumericKeyboard::type_info() const {
  return classInfo();
}

}  // namespace ui
