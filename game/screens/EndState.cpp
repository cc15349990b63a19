/*
 * Builds one hidden full-screen sprite per ending from the "end" atlas. checkWinConditions then
 * asks chooseEnding for a name and fades in the sprite found under that name in the scene. onenter
 * stores the payload, builds the sprites and resets the freeze timer, which update counts down.
 * Mouse releases are ignored until the timer reaches zero, and any later release goes to the menu.
 */
#include "game/screens/EndState.h"

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"

namespace screenstates {

namespace {

// Each ending and its frame; two endings have no picture of their own yet and share one.
const struct {
  // Sprite names must equal the strings chooseEnding returns, since the chosen ending is found by
  // name.
  const char* name;
  const char* frame;
} ENDINGS[] = {
    {"bankrupt_ending", "demo_end"}, {"good_ending_1", "demo_end"},
    {"good_ending_2", "good_ending_2"}, {"bad_ending_1", "demo_end"},
    {"bad_ending_2", "bad_ending_2"},
};

}  // namespace

EndState::EndState(const rt::RecordPtr& options) : ScreenState(named(options, "EndState")) {}

void EndState::onenter(const rt::Value& payload) {
  m_stateTransitionData = payload;
  onCompleteLoad(payload);
  m_freezeTime = FREEZE;
}

void EndState::onCompleteLoad(const rt::Value& payload) {
  auto atlas = screenAtlas("end");
  auto ratio = utility::Resolution::get_ratio();
  for (const auto& ending : ENDINGS) {
    auto sprite = frameSprite(atlas, ending.frame, rt::Record::make({
        {"name", ending.name},
        {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 50))},
        {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
        {"depth", 50},
    }));
    sprite->set_visible(false);
  }
  checkWinConditions();
}

std::optional<std::string> EndState::chooseEnding(int weeksLeft, double loyalistScore,
                                                  double rebelScore) {
  // Comparisons written so that NaN fails them.
  const bool rebels = rebelScore >= REBEL_THRESHOLD;
  // With no weeks left, the loyalist score is not consulted: rebel 200 gives good_ending_1 and
  // rebel 100 gives bad_ending_1. With weeks left, loyalist 150 gives none, and loyalist 199 with
  // rebel 100 gives bad_ending_2.
  if (weeksLeft <= 0) return rebels ? "good_ending_1" : "bad_ending_1";
  if (!(loyalistScore >= LOYALIST_THRESHOLD)) return std::nullopt;
  return rebels ? "good_ending_2" : "bad_ending_2";
}

bool EndState::checkWinConditions() {
  const auto& data = Profile::Instance()->profileData;
  auto ending = chooseEnding(WeekManager::getWeeksLeft(), data.loyalistScore, data.rebelScore);
  if (!ending) return false;
  auto scene = vesk::Vesk::scene;
  auto found = scene ? scene->get(*ending) : nullptr;
  auto picture = std::dynamic_pointer_cast<vesk::Visual>(found);
  if (!picture) return false;
  // Alpha is zeroed before the sprite is shown, so the fade to 1 starts from transparent.
  if (picture->color) picture->color->a = 0;
  picture->set_visible(true);
  fade(picture, 1);
  utility::BoundsReport::report({found});
  return true;
}

void EndState::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (m_freezeTime > 0) return;
  handOverToMenu();
}

}  // namespace screenstates
