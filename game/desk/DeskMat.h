#pragma once
// The open surface of the desk: whatever is dragged from elsewhere and let go over it is put
// down on the desk and opened (an article paper as the large article view, a letter as its
// large sheet, the books, layout paper and staff file as their picked-up views), and every
// other entity then stops taking input until the open view hands it back.
//
// The desk screen provides: the mat sprite "deskmat" (frame "desk_mat" of the "desk" pack)
// carrying a MouseEvents and this component; the article view "article" (an entity taking
// "show" and "fill_article"); the papers "paper_<article index>"; "article_folder" with its
// "ArticleDeskFolder"; "cursor" (the drag cursor); the picked-up views "handbook_picked_up",
// "reportbook_picked_up", "checkbook_picked_up", "layout_paper_picked_up" (with its
// "LayoutPaper") and "employees_picked_up"; each letter's open sheet, named by its small sheet's
// name before the ":". A missing one is logged once and the drop does nothing.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/components/DeskDrop.h"
#include "game/components/DropParties.h"

namespace components::desk {

class DeskMat : public vesk::Component,
                public components::DeskDropTarget,
                public components::ArticleDeskMat {
 public:
  static constexpr const char* NAME = "DeskMat";
  using EntityPtr = components::DeskDropTarget::EntityPtr;

  DeskMat();

  // The article most recently opened on the desk; -1 until the first one.
  int m_lastArticleIndex = -1;

  void init() override;
  void onremoved() override {}
  void ondestroy() override {}

  int get_LastArticleIndex() override;
  // "mouse.on_drop" of the mat: `event` is the dispatcher's {from, to} record.
  virtual void onDrop(const rt::Value& event);
  // None of the handlers reads `to`.
  void onDropLetter(const EntityPtr& letter, const EntityPtr& to) override;
  void onDropPaper(const EntityPtr& paper, const EntityPtr& to) override;
  void onDropLayoutPage(const EntityPtr& page, const EntityPtr& to) override;
  void onDropHandbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropReport(const EntityPtr& from, const EntityPtr& to) override;
  void onDropCheckbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) override;
  void onDropEmployees(const EntityPtr& from, const EntityPtr& to) override;
  // "inactivate" on every entity of the scene but `entity` (the mat's own included).
  virtual void disableAllBut(const EntityPtr& entity);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void openView(const std::string& viewName);
};

}  // namespace components::desk
