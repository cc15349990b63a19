#pragma once
// The one drop dispatch of the desk's drop targets (article folder, journalists' folders, desk
// mat, letter tray, print folder ...). A dropped entity that carries an ObjectIdentifier goes
// to the handler its kind names; one without that carries a non-empty letter tray gives up its
// top paper to onDropPaper, and the drag cursor is hidden. Each target only writes what it
// does with a paper, a letter, a book ...
#include <memory>
#include <string>

#include "runtime/Value.h"

namespace vesk {
class Entity;
}

namespace components {

class DeskDropTarget {
 public:
  using EntityPtr = std::shared_ptr<vesk::Entity>;

  virtual ~DeskDropTarget() = default;

  // `from` is the dragged entity, `to` the one under the pointer.
  virtual void onDropPaper(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropLetter(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropLayoutPage(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropHandbook(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropReport(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropCheckbook(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) = 0;
  virtual void onDropEmployees(const EntityPtr& from, const EntityPtr& to) = 0;

  enum class DropKind { Ignored, Identified, FromTray };
  struct DropResult {
    DropKind kind = DropKind::Ignored;
    // The identifier that matched (Identified only).
    std::string id;
  };

  // Identifiers in table order: "paper", "handbook", "report", "checkbook", "layout_paper",
  // "layout_page", "employees", then the six letter kinds. An identifier outside the table, a
  // tray that is empty and anything else are ignored.
  DropResult dispatchDrop(const EntityPtr& from, const EntityPtr& to);
  // The same from the dispatcher's {from, to} package of "mouse.on_drop".
  DropResult dispatchDrop(const rt::Value& package);
};

// The desk paper a dropped entity stands for: the open article view ("article") stands for
// "paper_" + the desk mat's LastArticleIndex; anything else for itself. Null when the mat or
// that paper is missing (logged once).
std::shared_ptr<vesk::Entity> paperOfDropped(const std::shared_ptr<vesk::Entity>& from);

// A page dragged off the picked-up layout paper gives its article back: the paper
// "paper_" + the article index of the current page. Everything is looked up before the page
// is emptied, so an empty page (index -1), a missing layout paper or a missing paper entity
// changes nothing and gives null; otherwise the current page is cleared and its paper given.
std::shared_ptr<vesk::Entity> takeCurrentLayoutPageArticle();

}  // namespace components
