#pragma once
// A bench screen showing the week's-end opinion window with fixed values, outside the week
// cycle; reached from the menu only when the tuning file asks for it. It has no way out.
#include <memory>

#include "game/screens/ScreenState.h"

namespace vesk {
class Entity;
}
namespace components::opinion {
class OpinionWindow;
}

namespace screenstates {

class TestState : public ScreenState {
 public:
  static constexpr double REBEL_DELTA = 100;
  static constexpr double LOYALIST_DELTA = 200;
  static constexpr double POPULARITY_FILL = 0;
  static constexpr double OPINION_FILL = 0.3215;

  // `options` carries the screens' `machine`.
  explicit TestState(const rt::RecordPtr& options);

  rt::Value m_stateTransitionData;
  std::shared_ptr<vesk::Entity> m_parent;
  std::shared_ptr<components::opinion::OpinionWindow> m_opinionWindow;

  void onenter(const rt::Value& payload) override;
  virtual void onCompleteLoad(const rt::Value& payload);
  // The window's completion: the bench has nothing to go on to.
  virtual void dummyFunction() {}
};

}  // namespace screenstates
