/*
 * Shows three pictures centred on the window with a fade sprite over them, and drives the picture
 * changes with an action list. Entry queues the first cross-fade, and `advance` triggers whatever
 * is queued. Each cross-fade's end queues the next step, so a change can start only after the one
 * before it finished. After the second change, `advance` starts the fade to dark, and its end
 * hands over to the menu. `update` counts down the auto-advance time and the click cooldown.
 */
#include "game/screens/SplashState.h"

#include "engine/scene/Entity.h"
#include "engine/visuals/Sprite.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"

namespace screenstates {

SplashState::SplashState(const rt::RecordPtr& options) : ScreenState(named(options, "SplashState")) {}

void SplashState::onenter(const rt::Value& payload) {
  m_stateTransitionData = payload;
  // A fresh list, so an entry starts with only the first change queued.
  m_actionList = action::ActionList();
  onCompleteLoad(payload);
}

void SplashState::onCompleteLoad(const rt::Value& payload) {
  m_atlas = screenAtlas("splash");
  auto ratio = utility::Resolution::get_ratio();
  m_root = vesk::Entity::create(rt::Record::make({
      {"name", "root"},
      {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 50))},
      {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
  }));
  auto [w, h] = screenSize();
  auto picture = [&](const char* name, const char* frame, double alpha) {
    auto options = rt::Record::make({
        {"name", name},
        {"pos", rt::Value(calvane::Vector::create(0, 0))},
        {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
        {"color", rt::Value(calvane::Color::create(1, 1, 1, alpha))},
        {"depth", 0},
    });
    auto sprite = frameSprite(m_atlas, frame, options);
    // The position is set after creation to the window centre in pixels, replacing the (0, 0) of
    // the options.
    sprite->get_pos()->set_x(w * 0.5);
    sprite->get_pos()->set_y(h * 0.5);
    return sprite;
  };
  m_introSprite = picture("intro_sprite", "1", 1);
  m_secondSprite = picture("second_sprite", "2", 0);
  m_thirdSprite = picture("third_sprite", "3", 0);
  m_fadeSprite = makeFadeSprite();
  // The fade sprite starts opaque and fades to clear, revealing the first picture.
  fade(m_fadeSprite, 0);
  m_actionList.pushAction([this] {
    crossFade(m_introSprite, m_secondSprite, [this] {
      crossFade(m_secondSprite, m_thirdSprite, [] {});
    });
  });
}

void SplashState::crossFade(const std::shared_ptr<vesk::Sprite>& out,
                            const std::shared_ptr<vesk::Sprite>& in,
                            action::ActionList::Action next) {
  // `in` and `next` are captured by value, so they live until the tweens end.
  fade(out, 0, [this, in, next] {
    fade(in, 1, [this, next] { m_actionList.pushAction(next); });
  });
}

bool SplashState::advance() {
  // For example, the first advance triggers the queued change (count 1). Until its cross-fade ends
  // the list is empty and the count is below 2, so advances do nothing. The second advance
  // triggers the next change (count 2). From then on, an empty list starts the fade to dark. If
  // the no-op queued by the last cross-fade is still pending, it is triggered first.
  if (m_actionList.get_size() != 0 || numActionList < 2) {
    if (m_actionList.get_size() <= 0) return false;
    ++numActionList;
    m_actionList.triggerNextAction();
    // The cooldown and the auto-advance time restart only when a change is actually triggered.
    m_currentMouseCooldown = m_mouseCooldown;
    m_switchTime = AUTO_ADVANCE;
    return false;
  }
  // A repeat replaces the running fade from its current alpha; only the last one hands over.
  fade(m_fadeSprite, 1, [this] { endWeek(); });
  return true;
}

void SplashState::update(double dt) {
  m_currentMouseCooldown -= dt;
  m_switchTime -= dt;
  // When `advance` finds nothing queued, `m_switchTime` stays at or below 0, so `advance` is tried
  // again every frame until the running cross-fade queues its step.
  if (m_switchTime > 0) return;
  if (advance()) m_switchTime = AFTER_LAST;
}

// Any key's release advances, with no cooldown.
void SplashState::onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) { advance(); }

void SplashState::onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) {
  acceptPress(event, m_currentMouseCooldown, m_mouseDown);
}

void SplashState::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (acceptRelease(event, m_mouseDown)) advance();
}

void SplashState::endWeek() {
  // Unlike `handOverToMenu`, this also passes an `EnterWith` record.
  handOver(HandOver::make("MenuState", ParcelManager::MENU_BUNDLE, std::nullopt,
                          EnterWith::make(rt::Value(), true)));
}

}  // namespace screenstates
