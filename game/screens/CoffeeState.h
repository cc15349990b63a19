#pragma once
// The coffee break between two weeks: the journalists still at work sit in the staff room with
// their cups while one dialog runs over the scene, a line at a time (a click, or the line's
// own time, shows the next). When the dialog has no line left the week ends: the calendar
// moves on, each journalist at work has the week's article judged, and the desk follows.
#include <memory>
#include <string>

#include "game/model/DialogData.h"
#include "game/model/ParcelManager.h"
#include "game/screens/ScreenState.h"

namespace vesk {
class Entity;
class Text;
}
namespace zerv::api {
class Timer;
}

namespace screenstates {

class CoffeeState : public ScreenState {
 public:
  // The speaker of a line none of whose actors is at work; no actor letter gives it.
  static constexpr const char* NOBODY = "<nobody>";
  static constexpr double LINE_WIDTH = 280;

  // `options` carries the screens' `machine`.
  explicit CoffeeState(const rt::RecordPtr& options);

  std::shared_ptr<vesk::Entity> m_root;
  std::shared_ptr<DialogData> m_dialogs;
  std::shared_ptr<vesk::Text> m_dialogText;
  std::shared_ptr<vesk::Text> m_nameText;
  // Seconds of automatic display per character of a line.
  double m_dialogTimeScalar = 100;
  rt::Value m_stateTransitionData;
  bool m_started = false;
  bool m_mouseDown = false;
  double m_mouseCooldown = 0.7;
  double m_currentMouseTime = 0.7;
  std::shared_ptr<zerv::api::Timer> timer;

  void onenter(const rt::Value& payload) override;
  virtual void onCompleteLoad(const rt::Value& payload);
  // Chooses the first dialog whose every line can be spoken and shows its first line; with
  // none left the break ends.
  virtual void constructDialog();
  // Shows the next line that can be spoken, recording skipped ones; ends the break when none
  // is left.
  virtual void nextDialog();
  virtual bool checkDialogLineRequirements(const DialogLineData& line);
  // The first listed actor at work, by name; NOBODY when none is.
  virtual std::string getActorFromString(const std::string& actors);
  virtual void dialogDone();
  virtual void endWeek();
  void update(double dt) override;
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;

  // Whether journalist `index` (0 Anne, 1 Frank, 2 Phil, 3 Julie) is at work this week.
  static bool available(int index);

 private:
  void stopTimer();
  void buildScene(const AtlasBundlePtr& atlas);
};

}  // namespace screenstates
