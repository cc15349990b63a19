#pragma once
// The base of every screen of the game: a state of the screens' machine that also hears of
// every window size change, whether it is showing or not.
#include <memory>

#include "engine/core/State.h"

namespace vesk {
class States;
}

namespace screenstates {

class ScreenState : public vesk::State {
 public:
  // `options` carries `name` and the screens' `machine`.
  explicit ScreenState(const rt::RecordPtr& options);

  virtual void onWindowSized(const rt::RecordPtr& event) {}

 protected:
  // The machine from the options' `machine`, held weakly: the machine holds its screens.
  std::weak_ptr<vesk::States> m_machine;
};

}  // namespace screenstates
