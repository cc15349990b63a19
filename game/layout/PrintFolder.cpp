/*
 * Handles drops on the print folder: init hooks the mouse drop event, and onDrop hands the event
 * to the shared dispatcher, which calls the handler for what was dropped. A desk paper comes back
 * active and visible; the handbook, report, checkbook and layout paper are sent the show event and
 * made active and visible again. The layout paper also fires the global new-week event.
 */
#include "game/layout/PrintFolder.h"

#include "engine/core/Events.h"
#include "engine/core/Vesk.h"
#include "engine/visuals/Visual.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

// A fixed desk object comes back: told first, then made active and visible.
void returnObject(const std::string& name) {
  // A name not found in the scene makes the drop do nothing.
  auto entity = sceneEntity(name);
  if (!entity) return;
  utility::fire(entity, GameEvents::SHOW);
  entity->set_active(true);
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity)) visual->set_visible(true);
}

}  // namespace

PrintFolder::PrintFolder() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void PrintFolder::init() {
  listen(*this, GameEvents::MOUSE_DROP, &PrintFolder::onDrop);
}

void PrintFolder::onDrop(const rt::Value& data) {
  dispatchDrop(data);
}

void PrintFolder::onDropPaper(const EntityPtr& from, const EntityPtr&) {
  // When the dropped entity maps to no desk paper, nothing changes.
  auto paper = paperOfDropped(from);
  if (!paper) return;
  paper->set_active(true);
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(paper)) visual->set_visible(true);
}

void PrintFolder::onDropLayoutPage(const EntityPtr&, const EntityPtr& to) {
  // When no paper comes back for the dragged page, the drop is ignored.
  if (auto paper = takeCurrentLayoutPageArticle()) onDropPaper(paper, to);
}

void PrintFolder::onDropHandbook(const EntityPtr&, const EntityPtr&) {
  returnObject("handbook");
}
void PrintFolder::onDropReport(const EntityPtr&, const EntityPtr&) {
  returnObject("report");
}
void PrintFolder::onDropCheckbook(const EntityPtr&, const EntityPtr&) {
  returnObject("checkbook");
}
void PrintFolder::onDropLayoutPaper(const EntityPtr&, const EntityPtr&) {
  returnObject("layout_paper");
  // The week starts only after the layout paper is back; without an events service the paper still
  // returns but no week starts.
  if (vesk::Vesk::events) vesk::Vesk::events->fire(GameEvents::ON_NEW_WEEK);
}

const rt::TypeInfo& PrintFolder::classInfo() {
  // Only onDrop is reflected; init subscribes it to drop events directly.
  static const rt::TypeInfo info =
      rt::TypeBuilder<PrintFolder>("components.PrintFolder", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<PrintFolder>(); })
          .method("onDrop", [](PrintFolder& c, const rt::Args& a) { c.onDrop(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& PrintFolder::type_info() const {
  return classInfo();
}

}  // namespace components
