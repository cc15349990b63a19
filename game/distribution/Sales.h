#pragma once
// Last week's sales board, shown at the start of a continued desk week: it slides up, animates
// each district's row, then waits for the player's clicks on the desk's week-start action list.
// In the second week the clicks first walk through a short explanation of the board.
#include <functional>
#include <memory>
#include <vector>

#include "engine/visuals/Sprite.h"
#include "runtime/Object.h"

namespace action {
class ActionList;
}

namespace components::distribution {

class SalesDistrict;

class Sales : public rt::Object {
 public:
  using Done = std::function<void()>;

  // The desk gives depth 100 and its week-start action list, on which the board queues the
  // steps that wait for a click. Needs the "desk" atlas; a frame missing from it is an error
  // naming the frame.
  Sales(double depth, const std::shared_ptr<action::ActionList>& actions);

  // Starts the display; `onComplete` runs once, after the board has slid out. A second call
  // while the display runs (or after it ran) is ignored, so no row is animated twice and no
  // step is queued twice.
  virtual void tween(Done onComplete);
  virtual void synchPos();
  // Goes on after row `index` (-1: before the first row): the next row, or the waiting steps.
  virtual void nextTween(int index, Done onComplete);
  virtual void tweenDistrict(int index, Done onComplete);
  // Queues the click steps: the explanation in week 1, then the slide-out.
  virtual void endTween(Done onComplete);

  vesk::SpritePtr m_bg;
  std::vector<std::shared_ptr<SalesDistrict>> m_salesDistricts;
  // The explanation's callouts and their pointers; built only in week 1.
  vesk::SpritePtr m_tutorialPopularity, m_tutorialPopularityPointer;
  vesk::SpritePtr m_tutorialOpinion, m_tutorialOpinionPointer;
  vesk::SpritePtr m_tutorialSales, m_tutorialSalesPointer;
  vesk::SpritePtr m_tutorialContainer, m_tutorialContainerPointer;
  vesk::SpritePtr m_tutorialLightBar, m_tutorialLightBarPointer;
  vesk::SpritePtr m_tutorialRedBar, m_tutorialRedBarPointer;

  // The sold and distributed shares as the rows show them: a district sent more papers than it
  // has people would otherwise draw a bar longer than its row.
  static double heldToRow(double share);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  // Builds nothing: for a stand-in that only plays the board's part in the week's order.
  struct Unbuilt {};
  explicit Sales(Unbuilt) {}

  std::shared_ptr<action::ActionList> m_actions;

 private:
  bool m_started = false;
  void buildTutorial();
  void runTutorialStep(int step);
  void leave(const Done& onComplete);
};

}  // namespace components::distribution
