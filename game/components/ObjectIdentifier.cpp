/*
 * Implements the desk-object kind. The constructor stores the kind, and init subscribes to the
 * entity's drag and release events. onDrag looks the kind up in a fixed table to choose the cursor
 * picture and how to take the dragged object out of view, while the release handler only hides the
 * drag cursor. classInfo makes the kind readable and writable as the ID property.
 */
#include "game/components/ObjectIdentifier.h"

#include "engine/visuals/Visual.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

// What a drag of each kind does: the cursor picture it selects, and how the dragged object
// gets out of the way (compared exactly; kinds not listed do nothing).
struct DragRow {
  const char* id;
  const char* cursorEvent;
  // Applied only when the entity is a Visual; makeInactive deactivates the entity, and hide fires
  // the hide event on it.
  bool makeInvisible;
  bool makeInactive;
  bool hide;
};

// Several kinds share a cursor picture: "layout_page" and "paper_page" pick the paper cursor like
// "paper" but leave the page in place. Each id appears once, so the first match is the only one.
constexpr DragRow DRAG_ROWS[] = {
    {"paper", GameEvents::CURSOR_PAPER, false, false, true},
    {"handbook", GameEvents::CURSOR_HANDBOOK, false, true, true},
    {"report", GameEvents::CURSOR_REPORT, true, true, true},
    {"checkbook", GameEvents::CURSOR_CHECKBOOK, true, true, true},
    {"layout_page", GameEvents::CURSOR_PAPER, false, false, false},
    {"employees", GameEvents::CURSOR_EMPLOYEES, false, true, true},
    {"letter", GameEvents::CURSOR_LETTER, false, false, true},
    {"letter_propaganda", GameEvents::CURSOR_PROPAGANDA, false, false, true},
    {"letter_rebel", GameEvents::CURSOR_REBEL, false, false, true},
    {"letter_loyalist", GameEvents::CURSOR_LOYALIST, false, false, true},
    {"letter_industry", GameEvents::CURSOR_INDUSTRY, false, false, true},
    {"letter_note", GameEvents::CURSOR_NOTE, false, false, true},
    {"paper_page", GameEvents::CURSOR_PAPER, false, false, false},
};

}  // namespace

ObjectIdentifier::ObjectIdentifier(std::string id)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_id(std::move(id)) {}

void ObjectIdentifier::init() {
  listen(*this, GameEvents::MOUSE_DRAG, &ObjectIdentifier::onDrag);
  listen(*this, GameEvents::MOUSE_RELEASE, &ObjectIdentifier::onRelease);
}

std::string ObjectIdentifier::get_ID() const {
  return m_id;
}

std::string ObjectIdentifier::set_ID(const std::string& value) {
  return m_id = value;
}

void ObjectIdentifier::onDrag(const rt::Value&) {
  for (const DragRow& row : DRAG_ROWS) {
    // An unknown kind runs through the whole table and changes neither the cursor nor the object.
    if (m_id != row.id) continue;
    // The cursor changes before the entity check, so a drag with no entity still switches the
    // picture.
    fireOn(GameEvents::CURSOR_ENTITY, row.cursorEvent);
    auto dragged = get_entity();
    if (!dragged) return;
    if (row.makeInvisible)
      if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(dragged))
        visual->set_visible(false);
    if (row.makeInactive) dragged->set_active(false);
    // For "report" all three apply: the object is made invisible, made inactive and sent the hide
    // event.
    if (row.hide) utility::fire(dragged, GameEvents::HIDE);
    return;
  }
}

void ObjectIdentifier::onRelease(const rt::Value&) {
  fireOn(GameEvents::CURSOR_ENTITY, GameEvents::CURSOR_HIDE);
}

const rt::TypeInfo& ObjectIdentifier::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ObjectIdentifier>("components.ObjectIdentifier",
                                        &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<ObjectIdentifier>(
                rt::Convert<std::string>::from(rt::arg(a, 0)));
          })
          .field("m_id", &ObjectIdentifier::m_id)
          .property("ID", &ObjectIdentifier::get_ID, &ObjectIdentifier::set_ID)
          .build();
  return info;
}

const rt::TypeInfo& ObjectIdentifier::type_info() const {
  return classInfo();
}

}  // namespace components
