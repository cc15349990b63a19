/*
 * Implements the drag cursor. init binds one handler per cursor event and then hides the sprite,
 * and update copies the screen pointer's position onto the sprite every frame. Each activate
 * handler shows the sprite with its frame from the texture pack through setSprite, which sets uv,
 * size and a centred origin together so the pointer sits on the middle of the picture. Events only
 * switch the frame and visibility, while the position follows the pointer whether the sprite is
 * shown or hidden.
 */
#include "game/components/SpriteCursor.h"

#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/ReportOnce.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

using vesk::importers::texturepacker::TexturePackerData;

SpriteCursor::SpriteCursor(PackPtr texturePack)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_texturePack(std::move(texturePack)) {}

void SpriteCursor::init() {
  // There are twelve events: eleven pick a frame and CURSOR_HIDE hides the sprite.
  listen(*this, GameEvents::CURSOR_PAPER, &SpriteCursor::activatePaperCursor);
  listen(*this, GameEvents::CURSOR_HANDBOOK, &SpriteCursor::activateHandbookCursor);
  listen(*this, GameEvents::CURSOR_CHECKBOOK, &SpriteCursor::activateCheckbookCursor);
  listen(*this, GameEvents::CURSOR_REPORT, &SpriteCursor::activateReportCursor);
  listen(*this, GameEvents::CURSOR_EMPLOYEES, &SpriteCursor::activateEmployeesCursor);
  listen(*this, GameEvents::CURSOR_HIDE, &SpriteCursor::deactivateCursor);
  listen(*this, GameEvents::CURSOR_LETTER, &SpriteCursor::activateLetterCursor);
  listen(*this, GameEvents::CURSOR_LOYALIST, &SpriteCursor::activateLoyalistLetterCursor);
  listen(*this, GameEvents::CURSOR_REBEL, &SpriteCursor::activateRebelLetterCursor);
  listen(*this, GameEvents::CURSOR_PROPAGANDA, &SpriteCursor::activatePropagandaLetterCursor);
  listen(*this, GameEvents::CURSOR_INDUSTRY, &SpriteCursor::activateIndustryLetterCursor);
  listen(*this, GameEvents::CURSOR_NOTE, &SpriteCursor::activateNoteLetterCursor);
  // This is fired after the listeners are bound, so this component's own deactivateCursor receives
  // it and the sprite starts hidden.
  utility::fire(get_entity(), GameEvents::CURSOR_HIDE);
}

void SpriteCursor::update(double) {
  auto screen = vesk::Vesk::get_screen();
  // With no screen, no cursor or no pointer position, the sprite stays where it is for that frame.
  auto pointer = screen && screen->cursor ? screen->cursor->get_pos() : nullptr;
  auto pos = get_pos();
  // The sprite keeps its own position vector: sharing the engine cursor's would let every move
  // of the sprite (a tween, a parent's change) move the pointer's recorded position too.
  if (pointer && pos) pos->set_xy(pointer->x, pointer->y);
}

void SpriteCursor::show(const char* frameName) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  // An entity that is not a sprite ignores every cursor event.
  if (!sprite) return;
  // The sprite is made visible before the frame is set, so when the frame is missing the sprite
  // shows with the frame it already had.
  sprite->set_visible(true);
  setSprite(*sprite, frameName);
}

void SpriteCursor::activateLetterCursor(const rt::Value&) {
  show("letter_cursor");
}
void SpriteCursor::activateLoyalistLetterCursor(const rt::Value&) {
  show("loyalist_letter_cursor");
}
void SpriteCursor::activateRebelLetterCursor(const rt::Value&) {
  show("rebel_letter_cursor");
}
void SpriteCursor::activatePropagandaLetterCursor(const rt::Value&) {
  // Frame names do not always follow the handler name: propaganda uses "propaganda_cursor", note
  // uses "note_cursor" and paper uses "article_cursor".
  show("propaganda_cursor");
}
void SpriteCursor::activateIndustryLetterCursor(const rt::Value&) {
  show("industry_letter_cursor");
}
void SpriteCursor::activateNoteLetterCursor(const rt::Value&) {
  show("note_cursor");
}
void SpriteCursor::activatePaperCursor(const rt::Value&) {
  show("article_cursor");
}
void SpriteCursor::activateHandbookCursor(const rt::Value&) {
  show("handbook_cursor");
}
void SpriteCursor::activateCheckbookCursor(const rt::Value&) {
  show("checkbook_cursor");
}
void SpriteCursor::activateReportCursor(const rt::Value&) {
  show("report_cursor");
}
void SpriteCursor::activateEmployeesCursor(const rt::Value&) {
  show("employees_cursor");
}

void SpriteCursor::deactivateCursor(const rt::Value&) {
  if (auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity()))
    sprite->set_visible(false);
}

void SpriteCursor::setSprite(vesk::Sprite& sprite, const std::string& frameName) {
  // A null pack is treated like a missing frame.
  auto frame = m_texturePack ? m_texturePack->frame(frameName) : nullptr;
  if (!frame) {
    utility::reportOnce("cursor atlas has no frame \"" + frameName + "\"");
    return;
  }
  sprite.set_uv(frame->uv);
  sprite.set_size(frame->size);
  // Example: a 40 by 60 frame gets origin (20, 30), its centre, and a frame without a size gets
  // origin (0, 0).
  double w = frame->size ? frame->size->x : 0, h = frame->size ? frame->size->y : 0;
  sprite.set_origin(calvane::Vector::create(w * 0.5, h * 0.5));
}

const rt::TypeInfo& SpriteCursor::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<SpriteCursor>("components.SpriteCursor", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<SpriteCursor>(rt::arg(a, 0).object_as<TexturePackerData>());
          })
          .field("m_texturePack", &SpriteCursor::m_texturePack)
          .build();
  return info;
}

const rt::TypeInfo& SpriteCursor::type_info() const {
  return classInfo();
}

}  // namespace components
