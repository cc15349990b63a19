/*
 * Plays the intro slideshow. onenter resets the action list and builds the scene, which starts the
 * projector playlist, shows picture "1" and queues one action per remaining picture. update runs
 * three separate timers: random noise frames, a jitter of the picture and blinking of the dark
 * frame. It also runs down the mouse cooldown. Each accepted click advances one picture, and a
 * click after the last one fades out and hands over to the desk as a new game.
 */
#include "game/screens/IntroState.h"

#include <cmath>
#include <string>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/visuals/Sprite.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/Jukebox.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Vector.h"
#include "runtime/Random.h"

namespace screenstates {

IntroState::IntroState(const rt::RecordPtr& options) : ScreenState(named(options, "IntroState")) {}

void IntroState::onenter(const rt::Value& payload) {
  Jukebox::StopPlaylist();
  m_stateTransitionData = payload;
  m_actionList = action::ActionList();
  onCompleteLoad(payload);
}

void IntroState::onCompleteLoad(const rt::Value& payload) {
  m_atlas = screenAtlas("intro");
  // The playlist is registered only once across entries. Whatever is playing is stopped before the
  // intro playlist starts, with the projector at half volume.
  if (!Jukebox::Exists("intro")) Jukebox::AddPlaylist("intro", {"projector"});
  Jukebox::StopPlaylist();
  if (vesk::Vesk::audio) vesk::Vesk::audio->volume("projector", 0.5);
  Jukebox::PlayPlaylist("intro");

  auto ratio = utility::Resolution::get_ratio();
  m_root = vesk::Entity::create(rt::Record::make({
      {"name", "root"},
      {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 50))},
      {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
  }));
  auto [w, h] = screenSize();
  auto at = [](double x, double y) { return rt::Value(calvane::Vector::create(x, y)); };
  m_introSprite = frameSprite(m_atlas, "1", rt::Record::make({
      {"name", "intro_sprite"},
      {"pos", at(0, 0)},
      {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
      {"depth", 0},
  }));
  // The intro picture is not parented to the root; it is placed at the screen centre in screen
  // units, so shakeIntroSprite can offset it from there.
  m_introSprite->set_pos(calvane::Vector::create(w * 0.5, h * 0.5));
  m_noiseSprite = frameSprite(m_atlas, "noise/0", rt::Record::make({
      {"name", "noise_sprite"}, {"pos", at(0, 0)}, {"depth", 1}, {"parent", rt::Value(m_root)}}));
  m_darkFrame = frameSprite(m_atlas, "dark_frame", rt::Record::make({
      {"name", "dark_frame"}, {"pos", at(0, 0)}, {"depth", 0.5}, {"parent", rt::Value(m_root)}}));
  m_fadeSprite = makeFadeSprite();
  fade(m_fadeSprite, 0);

  // The first picture is already shown, so PICTURES - 1 actions are queued. With PICTURES = 5 they
  // would show frames "2" to "5" in turn.
  m_picture = 1;
  for (int i = 1; i < PICTURES; ++i)
    m_actionList.pushAction([this] {
      ++m_picture;
      showFrame(m_introSprite, m_atlas, std::to_string(m_picture));
    });
}

void IntroState::update(double dt) {
  m_currentNoiseCooldown -= dt;
  if (m_currentNoiseCooldown <= 0) {
    m_currentNoiseCooldown = m_noiseCooldown;
    int draw;
    // Redrawn until it differs from the previous draw. A draw of 3 or less shows noise frame
    // "noise/<draw>" at an x offset of half a second draw, truncated; any other draw hides the
    // noise.
    do draw = generateRandomValue(15, 0);
    while (draw == m_lastNoiseIndex);
    m_lastNoiseIndex = draw;
    if (m_noiseSprite) {
      if (draw <= 3) {
        m_noiseSprite->set_visible(true);
        m_noiseSprite->get_pos()->set_x(std::trunc(generateRandomValue(39, 0) * 0.5));
        showFrame(m_noiseSprite, m_atlas, "noise/" + std::to_string(draw));
      } else {
        m_noiseSprite->set_visible(false);
      }
    }
  }
  m_currentShakeCooldown -= dt;
  if (m_currentShakeCooldown <= 0) {
    m_currentShakeCooldown = m_shakeCooldown;
    shakeIntroSprite();
  }
  m_currentDarkFrameTime -= dt;
  if (m_currentDarkFrameTime <= 0) {
    m_currentDarkFrameTime = m_darkFrameTime;
    if (m_darkFrame) m_darkFrame->set_visible(!m_darkFrame->visible);
  }
  // The mouse cooldown only runs down here; acceptPress is given it on each press.
  m_currentMouseCooldown -= dt;
}

void IntroState::shakeIntroSprite() {
  int x, y;
  do {
    // The shift of 2 subtracts 2 from each draw. An x of -1, or a repeat of the last offset pair,
    // is drawn again.
    x = generateRandomValue(4, 2);
    y = generateRandomValue(4, 2);
  } while (x == -1 || (x == m_lastShakeX && y == m_lastShakeY));
  m_lastShakeX = x;
  m_lastShakeY = y;
  auto [w, h] = screenSize();
  if (m_introSprite) m_introSprite->set_pos(calvane::Vector::create(w * 0.5 + x, h * 0.5 + y));
}

int IntroState::generateRandomValue(int max, int shift) {
  return rt::Random::instance().next_int(max + 1) - shift;
}

void IntroState::onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) {
  if (isF12(event)) handOverToMenu();
}

void IntroState::onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) {
  acceptPress(event, m_currentMouseCooldown, m_mouseDown);
}

void IntroState::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!acceptRelease(event, m_mouseDown)) return;
  // While pictures remain, each accepted release advances one picture and restarts the mouse
  // cooldown.
  if (m_actionList.get_size() != 0) {
    m_actionList.triggerNextAction();
    m_currentMouseCooldown = m_mouseCooldown;
    return;
  }
  // A repeat replaces the running fade; only the last one hands over.
  fade(m_fadeSprite, 1, [this] { endWeek(); });
}

void IntroState::endWeek() {
  // The desk is entered as a new game with the loading band hidden.
  handOver(HandOver::make("DeskState", ParcelManager::DESK_BUNDLE, false,
                          EnterWith::make(rt::Value(), true)));
}

}  // namespace screenstates
