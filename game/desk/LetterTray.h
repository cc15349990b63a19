#pragma once
// The tray on which the player puts article papers aside. A paper (or the open article view)
// dropped on it is stacked there; dragging the tray shows a paper under the pointer, and the
// target it is let go over (the mat, a folder, the tray itself) takes the top paper off.
// Other desk objects dropped on it are put back in their places, letters back into the bundle.
//
// The desk screen provides: the tray sprite "letter_tray" (frame "letter_tray_empty" of the
// "desk" pack, which must also hold "letter_tray") carrying a MouseEvents on the polygon
// "assets/polygons/mailbox.txt" and this component; "cursor"; "deskmat" with its "DeskMat";
// "layout_paper_picked_up" with its "LayoutPaper"; the desk sprites "handbook", "report",
// "checkbook", "layout_paper" and "employees"; the papers "paper_<article index>".
// The desk pack and its two frames are checked when the component is added.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/components/DeskDrop.h"
#include "game/components/DropParties.h"

namespace calvane {
class Rectangle;
}
namespace components {
class ReturnToOriginDrop;
}

namespace components::desk {

class LetterTray : public vesk::Component,
                   public components::DeskDropTarget,
                   public components::LetterTrayQueue {
 public:
  static constexpr const char* NAME = "LetterTray";
  using EntityPtr = components::DeskDropTarget::EntityPtr;

  LetterTray();

  // Used as a stack: the last paper pushed is the top one.
  std::vector<EntityPtr> m_paperQueue;

  // Raises std::runtime_error naming the pack or frame when the desk pack lacks
  // "letter_tray" or "letter_tray_empty".
  void onadded() override;
  void init() override;
  void onremoved() override {}
  void ondestroy() override {}

  virtual void push(const EntityPtr& paper);
  EntityPtr pop() override;
  bool isEmpty() override;
  // "mouse.on_drag" of the tray; the payload is not read.
  virtual void onDrag(const rt::Value& event);
  // "mouse.on_drop" of the tray: `event` is the dispatcher's {from, to} record.
  virtual void onDrop(const rt::Value& event);
  // None of the handlers reads `to`.
  void onDropLayoutPage(const EntityPtr& page, const EntityPtr& to) override;
  void onDropPaper(const EntityPtr& paper, const EntityPtr& to) override;
  void onDropLetter(const EntityPtr& letter, const EntityPtr& to) override;
  void onDropHandbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropReport(const EntityPtr& from, const EntityPtr& to) override;
  void onDropCheckbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) override;
  void onDropEmployees(const EntityPtr& from, const EntityPtr& to) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  // Objects that are not papers go back where they came from, as on any desk surface that
  // accepts nothing.
  std::shared_ptr<components::ReturnToOriginDrop> m_putBack;
  std::shared_ptr<calvane::Rectangle> m_fullUv;
  std::shared_ptr<calvane::Rectangle> m_emptyUv;
  void showFrame(const std::shared_ptr<calvane::Rectangle>& uv);
};

}  // namespace components::desk
