/*
 * Builds and drives a centred yes/no picture sprite with two child sprite buttons, all taken from
 * the "desk" texture pack. build creates the picture and then both buttons through makeButton,
 * which parents each button to the prompt's transform and wires its hover colours and press
 * handler; startHidden then silences everything. show and hide both go through setShown, which
 * toggles the visibility of all three sprites, sends the matching activation event to every
 * entity, and then turns only the two buttons on or off. A press hides the prompt before it runs
 * the matching answer callback.
 */
#include "game/layout/YesNoPrompt.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Scene.h"
#include "game/desk/SceneBroadcast.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace components::desk {

namespace {

using vesk::importers::texturepacker::TexturePackerFramePtr;

// Cuts the origin toward zero after centring, e.g. an origin of (50.5, 20.5) becomes (50, 20); a
// sprite with no origin is left as it is.
void truncateOrigin(vesk::Sprite& sprite) {
  auto origin = sprite.get_origin();
  if (!origin) return;
  sprite.set_origin(calvane::Vector::create(std::trunc(origin->x), std::trunc(origin->y)));
}

}  // namespace

// Each colour is created once, on the first call, and the same pointer is returned after that, so
// the enter and exit handlers share one object.
const calvane::ColorPtr& YesNoPrompt::normalColor() {
  static const calvane::ColorPtr color = calvane::Color::create(66.0 / 255, 63.0 / 255, 51.0 / 255, 1);
  return color;
}

const calvane::ColorPtr& YesNoPrompt::hoverColor() {
  static const calvane::ColorPtr color = calvane::Color::create(0, 0, 0, 1);
  return color;
}

void YesNoPrompt::build(const Design& design) {
  auto bundle = ParcelManager::findTexturePackerBundle("desk");
  // Reports an error naming the design's class and the frame when the pack, its data or the frame
  // is absent.
  auto frameOf = [&](const char* name) {
    TexturePackerFramePtr frame = bundle && bundle->packData ? bundle->packData->frame(name)
                                                             : nullptr;
    if (!frame) ui::controlError(design.className, std::string("the desk pack has no frame \"") +
                                                       name + "\"");
    return frame;
  };
  auto picture = frameOf(design.pictureFrame);
  // These two lookups exist only to report a missing frame here; makeButton fetches the frames
  // again.
  frameOf("not_every_employee_prompt/no");
  frameOf("not_every_employee_prompt/yes");

  // The picture is scaled by the resolution ratio, with 1 on each axis when no ratio is set, and
  // placed at the screen centre; with no screen the centre falls to (0, 0).
  auto ratio = utility::Resolution::get_ratio();
  auto screen = vesk::Vesk::get_screen();
  const int w = screen ? static_cast<int>(screen->width) : 0;
  const int h = screen ? static_cast<int>(screen->height) : 0;
  Sprite::construct(rt::Record::make({
      {"name", design.entityName},
      {"texture", bundle->texture},
      {"uv", calvane::Rectangle::create(picture->uv->x, picture->uv->y, picture->uv->w,
                                        picture->uv->h)},
      {"size", calvane::Vector::create(picture->size->x, picture->size->y)},
      {"centered", true},
      {"depth", 500},
      {"scale", calvane::Vector::create(ratio ? ratio->x : 1, ratio ? ratio->y : 1)},
      {"pos", calvane::Vector::create(w * 0.5, h * 0.5)},
  }));
  truncateOrigin(*this);
  // The buttons are made after Sprite::construct because makeButton reads this sprite's depth and
  // transform; each button sits one depth level above the picture.
  m_noBtn = makeButton(design, "no_btn", "not_every_employee_prompt/no", design.noX, design.noY,
                       &YesNoPrompt::onNo);
  m_yesBtn = makeButton(design, "yes_btn", "not_every_employee_prompt/yes", design.yesX,
                        design.yesY, &YesNoPrompt::onYes);
}

std::shared_ptr<ui::SpriteButton> YesNoPrompt::makeButton(const Design&, const char* name,
                                                          const char* frameName, double x,
                                                          double y, Answer YesNoPrompt::*answer) {
  auto bundle = ParcelManager::findTexturePackerBundle("desk");
  auto frame = bundle->packData->frame(frameName);
  auto button = vesk::Entity::create<ui::SpriteButton>(rt::Record::make({
      {"name", name},
      {"name_unique", true},
      {"texture", bundle->texture},
      {"pos", calvane::Vector::create(x, y)},
      {"uv", calvane::Rectangle::create(frame->uv->x, frame->uv->y, frame->uv->w, frame->uv->h)},
      {"size", calvane::Vector::create(frame->size->x, frame->size->y)},
      {"centered", true},
      {"color", normalColor()},
      {"depth", depth + 1},
  }));
  button->transform->set_parent(transform);
  truncateOrigin(*button);
  button->set_onEnter([](const std::shared_ptr<ui::SpriteButton>& b) { b->set_color(hoverColor()); });
  button->set_onExit([](const std::shared_ptr<ui::SpriteButton>& b) { b->set_color(normalColor()); });
  // shared_from_this needs the prompt to be owned by a shared_ptr already. The handler keeps only
  // a weak pointer, so a button never keeps its prompt alive, and a press after the prompt is gone
  // does nothing.
  std::weak_ptr<YesNoPrompt> self = std::static_pointer_cast<YesNoPrompt>(shared_from_this());
  // `answer` points at either onNo or onYes and is read at press time, so a callback assigned
  // after build is still the one called.
  button->set_onUp([self, answer](const std::shared_ptr<ui::SpriteButton>&) {
    auto prompt = self.lock();
    if (!prompt) return;
    // Hiding comes first so that the scene has its input back before the answer runs.
    prompt->hide();
    // Copied first: the answer may replace the prompt's callbacks.
    Answer call = (*prompt).*answer;
    if (call) call();
  });
  return button;
}

void YesNoPrompt::setButtonsListening(bool listening) {
  // Null buttons are skipped, so this also runs on a prompt whose buttons are not made yet.
  for (const auto& button : {m_noBtn, m_yesBtn}) {
    if (!button) continue;
    button->set_active(listening);
    utility::fire(button, listening ? GameEvents::ACTIVATE : GameEvents::INACTIVATE);
  }
}

// Only the prompt's own sprites change here; unlike hide, no event goes to the rest of the scene.
void YesNoPrompt::startHidden() {
  set_visible(false);
  m_noBtn->set_visible(false);
  m_yesBtn->set_visible(false);
  setButtonsListening(false);
}

void YesNoPrompt::show() {
  setShown(true);
}

void YesNoPrompt::hide() {
  setShown(false);
}

void YesNoPrompt::setShown(bool shown) {
  set_visible(shown);
  m_noBtn->set_visible(shown);
  m_yesBtn->set_visible(shown);
  // Shown, the prompt takes the pointer from every entity; hidden, it gives it back to all.
  fireOnEveryEntity(shown ? GameEvents::INACTIVATE : GameEvents::ACTIVATE);
  // The scene-wide event above reaches the buttons too, so this call must come after it to leave
  // both buttons in the state that matches `shown`.
  setButtonsListening(shown);
  if (shown) {
    // Two prompts share the button names; the prompt's own name tells them apart.
    utility::BoundsReport::reportAs(get_name() + "_yes", m_yesBtn);
    utility::BoundsReport::reportAs(get_name() + "_no", m_noBtn);
  }
}

}  // namespace components::desk
