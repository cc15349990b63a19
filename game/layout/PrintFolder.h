#pragma once
// A send-to-print folder: what is dropped on it goes back where it belongs, and the finished
// layout paper dropped on it starts a new week (the global event "on_new_week").
//
// What the screen provides: a MouseEvents on the folder's entity (so drops reach it) and, by
// name in the default scene, whichever of these the dropped objects stand for: "handbook",
// "report", "checkbook", "layout_paper", "deskmat" (DeskMat), "layout_paper_picked_up"
// (LayoutPaper), "cursor", and the desk papers "paper_" + n. A missing one is logged once and
// the drop does nothing.
#include "engine/scene/Component.h"
#include "game/components/DeskDrop.h"

namespace components {

class PrintFolder : public vesk::Component, public DeskDropTarget {
 public:
  static constexpr const char* NAME = "PrintFolder";

  PrintFolder();

  void init() override;
  void onremoved() override {}
  void ondestroy() override {}

  // "mouse.on_drop" of the entity: the dispatcher's {from, to} record.
  virtual void onDrop(const rt::Value& data);

  // A desk paper (or the open article, for the paper it shows) is made active and visible.
  void onDropPaper(const EntityPtr& from, const EntityPtr& to) override;
  // A page dragged off the layout paper gives its article's desk paper back.
  void onDropLayoutPage(const EntityPtr& from, const EntityPtr& to) override;
  void onDropHandbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropReport(const EntityPtr& from, const EntityPtr& to) override;
  void onDropCheckbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) override;
  // The folder takes no letters and no staff book.
  void onDropLetter(const EntityPtr&, const EntityPtr&) override {}
  void onDropEmployees(const EntityPtr&, const EntityPtr&) override {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
