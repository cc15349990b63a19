#pragma once
// The ending of a game: five full-screen pictures of the "end" atlas are built hidden, one is
// chosen from the calendar and the player's two scores and fades in, and after two seconds any
// mouse button release returns to the menu.
#include <optional>
#include <string>

#include "game/screens/ScreenState.h"

namespace screenstates {

class EndState : public ScreenState {
 public:
  static constexpr double FREEZE = 2.0;
  static constexpr double REBEL_THRESHOLD = 190;
  static constexpr double LOYALIST_THRESHOLD = 199;

  // `options` carries the screens' `machine`.
  explicit EndState(const rt::RecordPtr& options);

  rt::Value m_stateTransitionData;
  double m_freezeTime = FREEZE;

  void onenter(const rt::Value& payload) override;
  virtual void onCompleteLoad(const rt::Value& payload);
  // Shows the chosen ending; false when none is chosen (nothing is shown then).
  virtual bool checkWinConditions();
  void update(double dt) override { m_freezeTime -= dt; }
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;

  // The ending for `weeksLeft` and the two scores (a NaN score never reaches its threshold);
  // none when weeks are left and the loyalist score falls short.
  static std::optional<std::string> chooseEnding(int weeksLeft, double loyalistScore,
                                                 double rebelScore);
};

}  // namespace screenstates
