#include "game/components/ObjectIdentifier.h"

#include "engine/visuals/Visual.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/utility/EntityEvents.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

// What a drag of each kind does: the cursor picture it selects, and how the dragged object
// gets out of the way (compared exactly; kinds not listed do nothing).
struct DragRow {
  const char* id;
  const char* cursorEvent;
  bool makeInvisible;
  bool makeInactive;
  bool hide;
};

constexpr DragRow DRAG_ROWS[] = {
    {"paper", "cursor.paper", false, false, true},
    {"handbook", "cursor.handbook", false, true, true},
    {"report", "cursor.report", true, true, true},
    {"checkbook", "cursor.checkbook", true, true, true},
    {"layout_page", "cursor.paper", false, false, false},
    {"employees", "cursor.employees", false, true, true},
    {"letter", "cursor.letter", false, false, true},
    {"letter_propaganda", "cursor.propaganda", false, false, true},
    {"letter_rebel", "cursor.rebel", false, false, true},
    {"letter_loyalist", "cursor.loyalist", false, false, true},
    {"letter_industry", "cursor.industry", false, false, true},
    {"letter_note", "cursor.note", false, false, true},
    {"paper_page", "cursor.paper", false, false, false},
};

}  // namespace

ObjectIdentifier::ObjectIdentifier(std::string id)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_id(std::move(id)) {}

void ObjectIdentifier::init() {
  listen(*this, "mouse.on_drag", &ObjectIdentifier::onDrag);
  listen(*this, "mouse.on_release", &ObjectIdentifier::onRelease);
}

std::string ObjectIdentifier::get_ID() const {
  return m_id;
}

std::string ObjectIdentifier::set_ID(const std::string& value) {
  return m_id = value;
}

void ObjectIdentifier::onDrag(const rt::Value&) {
  for (const DragRow& row : DRAG_ROWS) {
    if (m_id != row.id) continue;
    fireOn("cursor", row.cursorEvent);
    auto dragged = get_entity();
    if (!dragged) return;
    if (row.makeInvisible)
      if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(dragged)) visual->set_visible(false);
    if (row.makeInactive) dragged->set_active(false);
    if (row.hide) utility::fire(dragged, "hide");
    return;
  }
}

void ObjectIdentifier::onRelease(const rt::Value&) {
  fireOn("cursor", "cursor.hide");
}

const rt::TypeInfo& ObjectIdentifier::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ObjectIdentifier>("components.ObjectIdentifier",
                                        &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<ObjectIdentifier>(rt::Convert<std::string>::from(rt::arg(a, 0)));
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
