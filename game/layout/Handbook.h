#pragma once
// The open handbook: three pages on the picked-up handbook sprite, turned by a release on the
// top-right (next) or top-left (previous) corner of the page, slid into the middle of the screen
// on "show" and below it on "hide". In the first week a picture and a swinging pointer teach
// the page turning until the player first turns to the next page.
//
// What the screen provides: the sprite "handbook_picked_up" (hidden and inactive) with a
// MouseEvents, an ObjectIdentifier "handbook" and a ReturnToOriginDrop; this component is
// given the desk pack's atlas data (its TexturePackerData, or the bundle record holding it).
// The desk pack must hold "handbook/page_1" to "handbook/page_3", "tutorials/tutorial_turn_page"
// and "tutorials/tutorial_pointer"; a missing frame is an error naming it when `init` runs.
// Sounds: "open_handbook", "close_handbook" and the game sound "turn_page".
#include <memory>
#include <vector>

#include "engine/core/InputEvents.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Component.h"
#include "engine/tween/Actuate.h"
#include "runtime/Value.h"

namespace calvane::geometry {
class Geometry;
}
namespace vesk {
class Sprite;
}

namespace components {

class Handbook : public vesk::Component {
 public:
  static constexpr const char* NAME = "Handbook";
  // The corner areas: 20 pixels wide and 17 high at the top of the page.
  static constexpr double CORNER_WIDTH = 20;
  static constexpr double CORNER_HEIGHT = 17;
  // How long after the slide-in the first week's tutorial waits before it shows.
  static constexpr double TUTORIAL_WAIT_SECONDS = 2;

  // `data`: the desk pack's atlas data, whose frames the pages are cut from.
  explicit Handbook(rt::Value data);

  void init() override;
  void onremoved() override;
  void ondestroy() override;

  // The payload is not read.
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);
  virtual void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event);

  int get_currentPage() const { return m_currentPage; }
  bool get_isShowing() const { return m_isShowing; }
  bool get_pressedNext() const { return m_pressedNext; }
  const std::shared_ptr<vesk::Sprite>& get_tutorialHandbook() const { return m_tutorialHandbook; }
  const std::shared_ptr<vesk::Sprite>& get_tutorialHandbookPointer() const {
    return m_tutorialHandbookPointer;
  }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  std::shared_ptr<calvane::geometry::Geometry> m_nextPageGeom;
  std::shared_ptr<calvane::geometry::Geometry> m_previousPageGeom;
  int m_currentPage = 0;
  std::vector<vesk::importers::texturepacker::TexturePackerFramePtr> m_pages;
  rt::Value m_data;
  std::shared_ptr<vesk::Sprite> m_tutorialHandbook;
  std::shared_ptr<vesk::Sprite> m_tutorialHandbookPointer;
  bool m_pressedNext = false;
  bool m_isShowing = false;

 private:
  void turnTo(int page);
  void hideTutorial();
  void startTutorialWait();
  void disconnect();
  // The tutorial's wait still running, stopped by a new one so that only the last one counts.
  vesk::tween::IGenericActuatorPtr m_tutorialWait;
};

}  // namespace components
