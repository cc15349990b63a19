/*
 * The main menu's behaviour in code. onenter reads the tuning variables, resets mouse handling and
 * restarts the "menu" playlist. It then builds, from the "menu" atlas, a background, a paper
 * carrying the sprite buttons, and an options entity holding the resolution text button, and wires
 * their hover and press callbacks. New game looks GlobalVars::START_STATE up in a fixed table,
 * resets the profile and hands over to the target with its bundle and payload. The resolution
 * button steps through the sizes that fit the display and resizes the window; each window resize
 * moves the window, fits the camera and, once the menu is built, rescales it.
 */
#include "game/screens/MenuState.h"

#include "engine/core/Core.h"
#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Sprite.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Text.h"
#include "renderer/core/BitmapFont.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/TextButton.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/GameLog.h"
#include "game/utility/Jukebox.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "game/utility/ScreenUtils.h"
#include "game/utility/Sounds.h"
#include "platform/Zerv.h"
#include "platform/windowing/Window.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace screenstates {

// onPressResolution finds a size by comparing the shown text with these labels, so each label must
// be unique; offeredResolutions keeps this order.
const MenuResolution MenuState::RESOLUTIONS[4] = {
    {480, 270, "Resolution: 480x270 (1x)"},
    {960, 540, "Resolution: 960x540 (2x)"},
    {1440, 810, "Resolution: 1440x810 (3x)"},
    {1920, 1080, "Resolution: 1920x1080 (4x)"},
};

namespace {

// Where a new game starts, by the tuning variable "state".
struct StartScreen {
  const char* state;
  const char* to_load;
  // A pointer to ParcelManager's bundle variable, so the bundle is read when new game is pressed,
  // not when this table is initialised.
  BundlePtr* bundle;
  // Whether the story ids from the tuning variables are pushed into the fresh profile.
  bool pushIds;
  // -1: entered without a payload; else the payload's `new_game`.
  int newGame;
};

// "end" enters with new_game false, and "test" enters TestState on the desk bundle without ids or
// payload.
const StartScreen START_SCREENS[] = {
    {"intro", "IntroState", &ParcelManager::INTRO_BUNDLE, true, 1},
    {"desk", "DeskState", &ParcelManager::DESK_BUNDLE, true, 1},
    {"coffee", "CoffeeState", &ParcelManager::COFFEE_BREAK_BUNDLE, true, 1},
    {"end", "EndState", &ParcelManager::END_BUNDLE, true, 0},
    {"test", "TestState", &ParcelManager::DESK_BUNDLE, false, -1},
};

// A linear search returning the first match. "menu" has no entry, so it yields nullptr like any
// unknown name.
const StartScreen* startScreen(const std::string& state) {
  for (const auto& screen : START_SCREENS)
    if (state == screen.state) return &screen;
  return nullptr;
}

std::shared_ptr<zerv::system::window::Window> gameWindow() {
  auto core = vesk::Vesk::core;
  // Null when the core or its app is missing; callers then skip every window change.
  return core && core->app ? core->app->window : nullptr;
}

rt::Value ratioVector() {
  auto ratio = utility::Resolution::get_ratio();
  return rt::Value(calvane::Vector::create(ratio->x, ratio->y));
}

void setAlpha(const calvane::ColorPtr& color, double alpha) {
  if (color) color->a = alpha;
}

}  // namespace

MenuState::MenuState(const rt::RecordPtr& options) : ScreenState(named(options, "MenuState")) {}

void MenuState::onenter(const rt::Value& payload) {
  // The variables are read on each entry, before anything else, so START_STATE and the balance are
  // current when new game is pressed.
  loadVariables();
  MouseEventHandler::Reset();
  // The playlist is registered only on the first entry; stopping before playing restarts the menu
  // music on every entry.
  if (!Jukebox::Exists("menu")) Jukebox::AddPlaylist("menu", {"menu_music"});
  Jukebox::StopPlaylist();
  Jukebox::PlayPlaylist("menu");
  try {
    // A failure here is logged once and the menu is still built; later sounds go through
    // playSound, which reports its own failures.
    Sounds::Instance();
  } catch (const std::exception& e) {
    GameLog::warn(std::string("menu: ") + e.what() + "; the menu plays no sounds");
  }

  auto atlas = screenAtlas("menu");
  const rt::Value ratio = ratioVector();
  m_background = frameSprite(atlas, "background", rt::Record::make({
      {"name", "background"},
      {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 50))},
      {"scale", ratio},
      {"color", rt::Value(calvane::Color::create(1, 1, 1, 1))},
      {"depth", 0},
  }));
  // The paper hangs from its bottom-left corner at the window's bottom-left corner.
  const double paperHeight = atlas && atlas->packData &&
                                     atlas->packData->frame("paper") &&
                                     atlas->packData->frame("paper")->size
                                 ? atlas->packData->frame("paper")->size->y
                                 : 0;
  m_paper = frameSprite(atlas, "paper", rt::Record::make({
      {"name", "paper"},
      {"pos", rt::Value(utility::Resolution::PercentageToPos(0, 100))},
      {"origin", rt::Value(calvane::Vector::create(0, paperHeight))},
      {"scale", ratio},
      {"color", rt::Value(calvane::Color::create(1, 1, 1, 1))},
      {"depth", 1},
  }));
  // Buttons are drawn one depth step above the paper.
  const double buttonDepth = m_paper->depth + 1;
  // Buttons are parented to the paper's transform, so their positions, such as (25, 95), are in
  // paper space and follow its scale; their own scale stays 1.
  auto paperButton = [&](const char* name, const char* frame, double x, double y) {
    auto options = rt::Record::make({
        {"name", name},
        {"pos", rt::Value(calvane::Vector::create(x, y))},
        {"origin", rt::Value(calvane::Vector::create(0, 0))},
        {"scale", rt::Value(calvane::Vector::create(1, 1))},
        {"color", rt::Value(calvane::Color::create(1, 1, 1, 0.5))},
        {"depth", buttonDepth},
    });
    // Every button starts at half alpha; hovering raises it to 1 and leaving lowers it back.
    auto button = frameSprite<ui::SpriteButton>(atlas, frame, options);
    button->transform->set_parent(m_paper->transform);
    return button;
  };
  m_newGame = paperButton("newgame", "new_game", 25, 95);
  // The load and options buttons get no callbacks, so pressing them does nothing.
  paperButton("load", "load_game", 32, 148);
  paperButton("options", "options", 40, 207);
  // The options entity carries the ratio scale, and the resolution button is parented to it so it
  // rescales along with it.
  m_options = vesk::Entity::create(rt::Record::make({
      {"name", "options_menu"},
      {"name_unique", true},
      {"scale", ratio},
  }));
  m_resolutionBtn = vesk::Entity::create<ui::TextButton>(rt::Record::make({
      {"name", "resolution_btn"},
      {"name_unique", true},
      {"pos", rt::Value(calvane::Vector::create(280, 100))},
      {"color", rt::Value(calvane::Color::create(203 / 255.0, 200 / 255.0, 188 / 255.0, 0.5))},
      {"depth", 300},
      {"text", RESOLUTIONS[FIRST_LABEL].label},
      {"point_size", 16},
      {"font", rt::Value(ParcelManager::findFont("dunmarra_2"))},
  }));
  m_resolutionBtn->transform->set_parent(m_options->transform);
  m_quit = paperButton("quit", "quit_game", 155, 187);

  auto self = [this] { return this; };
  m_newGame->set_onEnter([self](auto button) { self()->onButtonEnter(button); });
  m_newGame->set_onExit([self](auto button) { self()->onButtonExit(button); });
  m_newGame->set_onUp([self](auto) { self()->onNewGame(); });
  m_quit->set_onEnter([self](auto button) { self()->onButtonEnter(button); });
  m_quit->set_onExit([self](auto button) { self()->onButtonExit(button); });
  m_quit->set_onUp([self](auto) { self()->onQuit(); });
  m_resolutionBtn->set_onUp([self](auto button) {
    self()->onPressResolution(std::static_pointer_cast<ui::TextButton>(button));
  });
  m_resolutionBtn->set_onEnter([self](auto button) {
    self()->onTextButtonEnter(std::static_pointer_cast<ui::TextButton>(button));
  });
  m_resolutionBtn->set_onExit([self](auto button) {
    self()->onTextButtonLeave(std::static_pointer_cast<ui::TextButton>(button));
  });
  // Recomputed on each entry, so the offered sizes follow the current display.
  m_resolutions = offeredResolutions();
  // Bounds are refreshed before they are reported.
  m_resolutionBtn->updateBounds();
  reportBounds();
}

void MenuState::loadVariables() {
  auto document = ParcelManager::findJson(VARIABLES);
  if (!document || !document->asset) {
    GameLog::warn(std::string(VARIABLES) + ": not loaded; the tuning values stay as they were");
    return;
  }
  try {
    GlobalVars::applyVariables(document->asset->json, VARIABLES);
  } catch (const GlobalVars::VariablesError& e) {
    GameLog::warn(std::string(e.what()) + "; the tuning values stay as they were");
    return;
  }
  // "menu" escapes this warning, but startScreen finds no entry for it, so new game reports it
  // instead.
  if (GlobalVars::START_STATE != "menu" && !startScreen(GlobalVars::START_STATE))
    GameLog::warn(std::string(VARIABLES) + ": unknown start screen \"" +
                  GlobalVars::START_STATE + "\"; the menu stays");
}

void MenuState::onButtonEnter(const std::shared_ptr<ui::SpriteButton>& button) {
  if (button) setAlpha(button->color, 1);
  playSound(Sounds::HOVER_BUTTON);
}

void MenuState::onButtonExit(const std::shared_ptr<ui::SpriteButton>& button) {
  if (button) setAlpha(button->color, 0.5);
}

void MenuState::onTextButtonEnter(const std::shared_ptr<ui::TextButton>& button) {
  if (button && button->text) setAlpha(button->text->color, 1);
}

void MenuState::onTextButtonLeave(const std::shared_ptr<ui::TextButton>& button) {
  if (button && button->text) setAlpha(button->text->color, 0.5);
}

int MenuState::nextResolution(int current, int count) {
  if (count <= 0) return -1;
  const int next = current + 1;
  // Worked example: current 1 of 3 gives 2; current 2 of 3 gives 0. A negative successor, such as
  // from -5, also gives 0.
  return next >= count || next < 0 ? 0 : next;
}

void MenuState::onPressResolution(const std::shared_ptr<ui::TextButton>& button) {
  const int next = nextResolution(m_currResolution, static_cast<int>(m_resolutions.size()));
  // m_currResolution changes only when a label is actually shown.
  if (next >= 0 && button && button->text) {
    m_currResolution = next;
    button->text->set_text(m_resolutions[next]);
    const std::string shown = button->text->get_text();
    // A shown label that matches no table entry leaves the window as it is.
    for (const auto& size : RESOLUTIONS) {
      if (shown != size.label) continue;
      if (auto window = gameWindow()) {
        // The window is borderless exactly when the chosen size equals the system size.
        window->set_bordered(!utility::ScreenUtils::IsSysSize(size.width, size.height));
        window->set_size(size.width, size.height);
      }
      break;
    }
  }
  // The press sound plays even when nothing changed.
  playSound(Sounds::PRESS_BUTTON);
}

void MenuState::onNewGame() {
  playSound(Sounds::PRESS_BUTTON);
  // The name is read at press time, so the variables loaded on the latest entry apply.
  const StartScreen* start = startScreen(GlobalVars::START_STATE);
  if (!start) {
    // The buttons stay with the dispatcher, so the player can still quit.
    GameLog::warn("menu: unknown start screen \"" + GlobalVars::START_STATE +
                  "\"; no game starts");
    return;
  }
  MouseEventHandler::Reset();
  // A game started earlier in this run leaves nothing behind: scores, district opinions,
  // paper stock and recorded ids start again from the tuning values just read.
  Profile::Reset(true);
  if (start->pushIds)
    for (const auto& id : GlobalVars::storyIds()) Profile::PushID(id);
  rt::Value enterWith;
  // A newGame of -1 leaves the payload empty; otherwise the payload's first value is empty and
  // new_game is true only for 1.
  if (start->newGame >= 0) enterWith = EnterWith::make(rt::Value(), start->newGame == 1);
  handOver(HandOver::make(start->to_load, *start->bundle, std::nullopt, enterWith));
}

void MenuState::onQuit() {
  playSound(Sounds::PRESS_BUTTON);
  vesk::Vesk::shutdown();
}

void MenuState::onWindowSized(const rt::RecordPtr& event) {
  // The new size arrives as the record under "event", with fields x and y.
  const rt::Value size = event ? event->get("event") : rt::Value();
  const rt::Value x = size.is_record() ? size.as_record()->get("x") : rt::Value();
  const rt::Value y = size.is_record() ? size.as_record()->get("y") : rt::Value();
  if (auto window = gameWindow()) {
    // Only a numeric width below 1920 counts as narrow and places the window at (100, 100);
    // anything else, including a missing width, places it at (0, 0). Example: a width of 1440
    // gives (100, 100).
    const bool wide = !(x.is_number() && x.to_number() < 1920);
    window->set_x(wide ? 0 : 100);
    window->set_y(wide ? 0 : 100);
  }
  if (vesk::Vesk::camera)
    vesk::Vesk::camera->set_viewport(calvane::Rectangle::create(0, 0, x.to_number(), y.to_number()));
  // Before the menu's first entry there is nothing of it to rescale.
  if (built()) onResolutionChange();
}

bool MenuState::built() const {
  // True only after an onenter has created all four pieces.
  return m_background && m_paper && m_options && m_resolutionBtn;
}

void MenuState::onResolutionChange() {
  if (!built()) return;
  auto ratio = utility::Resolution::get_ratio();
  // Only the three roots are rescaled; the buttons follow through their parents.
  for (const auto& entity : {std::static_pointer_cast<vesk::Entity>(m_background),
                             std::static_pointer_cast<vesk::Entity>(m_paper), m_options})
    entity->set_scale(calvane::Vector::create(ratio->x, ratio->y));
  adjustToNewResolution();
}

void MenuState::adjustToNewResolution() {
  if (!built()) return;
  m_background->set_pos(utility::Resolution::PercentageToPos(50, 50));
  m_paper->set_pos(utility::Resolution::PercentageToPos(0, 100));
  m_resolutionBtn->updateBounds();
  // A destroyed background means the menu is no longer on screen, so nothing is reported.
  if (!m_background->destroyed) reportBounds();
}

std::vector<std::string> MenuState::offeredResolutions() {
  std::vector<std::string> labels;
  for (const auto& size : RESOLUTIONS)
    if (!utility::ScreenUtils::isLargerThanSysSize(size.width, size.height))
      labels.push_back(size.label);
  return labels;
}

void MenuState::reportBounds() {
  // Only new game, quit and the resolution button are listed; the load and options buttons are
  // not.
  utility::BoundsReport::report({m_newGame, m_quit, m_resolutionBtn});
}

}  // namespace screenstates
