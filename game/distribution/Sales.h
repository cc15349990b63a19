#pragma once
// Last week's sales board, shown at the start of a continued desk week: it slides up, animates
// each district's row, then waits for the player's clicks on the desk's week-start action list.
#include <functional>
#include <memory>

#include "runtime/Object.h"

namespace action {
class ActionList;
}

namespace components::distribution {

class Sales : public rt::Object {
 public:
  // The desk gives depth 100 and its week-start action list, on which the board queues the
  // steps that wait for a click.
  Sales(double depth, const std::shared_ptr<action::ActionList>& actions);

  // Starts the display; `onComplete` runs once, after the board has slid out.
  virtual void tween(std::function<void()> onComplete);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  std::shared_ptr<action::ActionList> m_actions;
};

}  // namespace components::distribution
