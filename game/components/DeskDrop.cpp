/*
 * Routes a drop onto a desk target to one of its handlers. `dispatchDrop` reads the dragged
 * entity's ObjectIdentifier, looks its ID up in DESK_DROP_ROWS and calls the matching member
 * function on this target. Without an identifier, it falls back to a letter tray carried by the
 * dragged entity. The package overload unpacks from/to and then does the same. Two free helpers
 * resolve which desk paper entity a dropped object or layout page stands for.
 */
#include "game/components/DeskDrop.h"

#include "engine/scene/Entity.h"
#include "game/components/DropParties.h"
#include "game/components/Lookup.h"
#include "game/components/ObjectIdentifier.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"

namespace components {

namespace {

using EntityPtr = DeskDropTarget::EntityPtr;
using Handler = void (DeskDropTarget::*)(const EntityPtr&, const EntityPtr&);

struct DropRow {
  const char* id;
  Handler handler;
};

// Searched in order, with the first exact match winning. The six letter rows all share
// onDropLetter, so the returned id is what tells them apart.
const DropRow DESK_DROP_ROWS[] = {
    {"paper", &DeskDropTarget::onDropPaper},
    {"handbook", &DeskDropTarget::onDropHandbook},
    {"report", &DeskDropTarget::onDropReport},
    {"checkbook", &DeskDropTarget::onDropCheckbook},
    {"layout_paper", &DeskDropTarget::onDropLayoutPaper},
    {"layout_page", &DeskDropTarget::onDropLayoutPage},
    {"employees", &DeskDropTarget::onDropEmployees},
    {"letter", &DeskDropTarget::onDropLetter},
    {"letter_propaganda", &DeskDropTarget::onDropLetter},
    {"letter_loyalist", &DeskDropTarget::onDropLetter},
    {"letter_rebel", &DeskDropTarget::onDropLetter},
    {"letter_industry", &DeskDropTarget::onDropLetter},
    {"letter_note", &DeskDropTarget::onDropLetter},
};

// A dragged object carries one of several components; not finding one is an answer.
template <typename T>
std::shared_ptr<T> carried(const EntityPtr& entity, const std::string& name) {
  return entity ? std::dynamic_pointer_cast<T>(entity->get(name)) : nullptr;
}

}  // namespace

DeskDropTarget::DropResult DeskDropTarget::dispatchDrop(const EntityPtr& from,
                                                        const EntityPtr& to) {
  // A null dragged entity is Ignored, with an empty id.
  if (!from) return {};
  if (auto identifier = carried<ObjectIdentifier>(from, ObjectIdentifier::NAME)) {
    const std::string id = identifier->get_ID();
    for (const DropRow& row : DESK_DROP_ROWS)
      if (id == row.id) {
        (this->*row.handler)(from, to);
        return {DropKind::Identified, id};
      }
    // An identified object whose ID is not in the table is ignored, and the tray is not tried even
    // if the entity also carries one.
    return {};
  }
  auto tray = carried<LetterTrayQueue>(from, "LetterTray");
  if (!tray || tray->isEmpty()) return {};
  // pop comes after the emptiness check, so onDropPaper always gets the tray's last paper; the
  // cursor entity is then told to hide.
  onDropPaper(tray->pop(), to);
  fireOn(GameEvents::CURSOR_ENTITY, GameEvents::CURSOR_HIDE);
  return {DropKind::FromTray, {}};
}

DeskDropTarget::DropResult DeskDropTarget::dispatchDrop(const rt::Value& package) {
  return dispatchDrop(MouseEventHandler::PackageFrom(package),
                      MouseEventHandler::PackageTo(package));
}

std::shared_ptr<vesk::Entity> paperOfDropped(const std::shared_ptr<vesk::Entity>& from) {
  // Null passes through unchanged, as does any entity not named "article".
  if (!from || from->name != "article") return from;
  auto mat = sceneComponent<ArticleDeskMat>("deskmat", "DeskMat");
  if (!mat) return nullptr;
  // With LastArticleIndex 3, this gives the scene entity "paper_3", or null if the scene has none.
  return sceneEntity("paper_" + std::to_string(mat->get_LastArticleIndex()));
}

std::shared_ptr<vesk::Entity> takeCurrentLayoutPageArticle() {
  auto layout = sceneComponent<LayoutPages>("layout_paper_picked_up", "LayoutPaper");
  if (!layout) return nullptr;
  // currentPage is 1-based while pageArticleIndex takes a 0-based entry, so page 2 reads entry 1.
  const int index = layout->pageArticleIndex(layout->get_currentPage() - 1);
  if (index < 0) return nullptr;
  auto paper = sceneEntity("paper_" + std::to_string(index));
  if (!paper) return nullptr;
  // The page is cleared only after its paper entity is found, so a failed lookup leaves the page
  // intact.
  layout->clearCurrentPageData();
  return paper;
}

}  // namespace components
