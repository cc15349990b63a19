/*
 * Builds and toggles the parts shared by desk notes that name a journalist. makeLabel and
 * makeButton create entities one depth above the note and parent them to its transform, so they
 * move with it. show and hide move input between the whole desk and the note's buttons: show fires
 * INACTIVATE on every entity and then ACTIVATE on each button, and hide fires ACTIVATE on every
 * entity and then INACTIVATE on each button. Each pair must run in that order, because the global
 * event would otherwise undo the per-button one.
 */
#include "game/desk/JournalistNote.h"

#include <stdexcept>

#include "engine/scene/Entity.h"
#include "engine/visuals/Text.h"
#include "game/desk/DeskSupport.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace components::desk {

namespace {

// Looks the font up on every call and throws with the caller's name in the message, so a missing
// font points at the note that asked for it.
std::shared_ptr<calvane::BitmapFont> pageNumberFont(const std::string& owner) {
  auto font = ParcelManager::findFont("pagenumber");
  if (!font) throw std::runtime_error(owner + ": the font \"assets/fonts/pagenumber.fnt\" is not loaded");
  return font;
}

}  // namespace

calvane::ColorPtr JournalistNote::NAME_LBL_COLOR() {
  return calvane::Color::create(203 / 255.0, 200 / 255.0, 188 / 255.0, 1);
}
calvane::ColorPtr JournalistNote::BTN_NORMAL_COLOR() {
  return calvane::Color::create(66 / 255.0, 63 / 255.0, 51 / 255.0, 1);
}
calvane::ColorPtr JournalistNote::BTN_HOVER_COLOR() { return calvane::Color::create(0, 0, 0, 1); }

AtlasBundlePtr JournalistNote::deskPack(const std::string& owner) {
  return requirePack("desk", owner);
}

std::shared_ptr<vesk::Text> JournalistNote::makeLabel(const std::shared_ptr<vesk::Entity>& note,
                                                      double noteDepth,
                                                      const std::string& owner) {
  // "Frank:" is only a placeholder, because show replaces it with the journalist's name. The label
  // sits at depth noteDepth + 1 so it draws above the note.
  auto label = vesk::Entity::create<vesk::Text>(
      rt::Record::make({{"name", "journalist_name_lbl"},
                        {"name_unique", true},
                        {"color", NAME_LBL_COLOR()},
                        {"text", "Frank:"},
                        {"align", calvane::TextAlign::left},
                        {"align_vertical", calvane::TextAlign::top},
                        {"point_size", 8},
                        {"depth", noteDepth + 1},
                        {"font", rt::Value(pageNumberFont(owner))},
                        {"pos", calvane::Vector::create(14, 3)}}));
  // After this parenting, the position (14, 3) is relative to the note.
  label->transform->set_parent(note->transform);
  return label;
}

std::shared_ptr<ui::SpriteButton> JournalistNote::makeButton(
    const std::shared_ptr<vesk::Entity>& note, double noteDepth, const std::string& name,
    const std::string& frame, double x, double y, std::function<void()> onUp,
    const std::string& owner) {
  // Throws naming `owner` if the "desk" pack is not there, before any option is built.
  auto pack = deskPack(owner);
  auto options = rt::Record::make({{"name", name},
                                   {"name_unique", true},
                                   {"texture", rt::Value(pack->texture)},
                                   {"pos", calvane::Vector::create(x, y)},
                                   {"centered", true},
                                   {"color", BTN_NORMAL_COLOR()},
                                   {"depth", noteDepth + 1}});
  // The frame's data goes into the options before creation. requireFrame throws naming `owner`
  // when the pack lacks the frame.
  putFrame(options, requireFrame(pack, frame, owner));
  auto button = vesk::Entity::create<ui::SpriteButton>(options);
  button->transform->set_parent(note->transform);
  // Hover only swaps the colour between the two button colours. Leaving restores the normal one.
  button->set_onEnter([](const std::shared_ptr<ui::SpriteButton>& b) {
    b->set_color(BTN_HOVER_COLOR());
  });
  button->set_onExit([](const std::shared_ptr<ui::SpriteButton>& b) {
    b->set_color(BTN_NORMAL_COLOR());
  });
  // `onUp` is moved into the handler. An empty std::function is skipped, so a button without an
  // action does nothing on release.
  button->set_onUp([onUp = std::move(onUp)](const std::shared_ptr<ui::SpriteButton>&) {
    if (onUp) onUp();
  });
  return button;
}

void JournalistNote::show(const std::shared_ptr<vesk::Entity>& note,
                          const std::shared_ptr<vesk::Text>& label,
                          const std::vector<std::shared_ptr<ui::SpriteButton>>& buttons,
                          int index, const std::string& missing) {
  // Passes the note's own active flag through, so this call changes only its visibility.
  setShown(note, true, note->get_active());
  label->set_visible(true);
  // The lookup happens before any INACTIVATE is fired. An index without a journalist therefore
  // throws with the caller's `missing` message and leaves input on the desk untouched.
  auto journalist = JournalistManager::Get(index);
  if (!journalist) throw std::runtime_error(missing);
  label->set_text(journalist->get_name() + ":");
  for (const auto& button : buttons) setShown(button, true, true);
  // Every entity loses input first, then only the buttons regain it. Reversing these two lines
  // would leave the buttons inactive too.
  fireOnEveryEntity(GameEvents::INACTIVATE);
  for (const auto& button : buttons) utility::fire(button, GameEvents::ACTIVATE);
  // Reports the buttons' bounds once they are visible and active.
  utility::BoundsReport::report({buttons.begin(), buttons.end()});
}

void JournalistNote::hide(const std::shared_ptr<vesk::Entity>& note,
                          const std::shared_ptr<vesk::Text>& label,
                          const std::vector<std::shared_ptr<ui::SpriteButton>>& buttons) {
  setShown(note, false, note->get_active());
  label->set_visible(false);
  for (const auto& button : buttons) setShown(button, false, false);
  // Input goes back to every entity first, then the hidden buttons lose it, so they can't be
  // clicked while invisible.
  fireOnEveryEntity(GameEvents::ACTIVATE);
  for (const auto& button : buttons) utility::fire(button, GameEvents::INACTIVATE);
}

}  // namespace components::desk
