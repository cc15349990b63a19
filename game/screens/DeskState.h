#pragma once
// The weekly desk: it builds the desk objects (articles, folders, letters, handbook, mat, the
// send-to-print button, the opinion corner) and runs the week on them: the week captions, the
// start of play (the handbook opened on a new game; last week's sales and the opinion window
// on a continued one), the end-of-game check, and sending the paper to print.
//
// Everything a visit keeps (the week-start steps, the distribution overlay, the flags) is made
// anew on every entry, so nothing of last week runs at this week's first click. Every pack,
// frame, font and outline file the desk names is checked before anything is built: a missing
// one is an error naming it at entry, never a failure in the middle of play.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/ParcelManager.h"
#include "game/screens/ScreenState.h"

namespace action {
class ActionList;
}
namespace components::distribution {
class DistributionOverlay;
class Sales;
}
namespace components::desk {
class LetterDeskBundle;
}
namespace vesk {
class Entity;
class Sprite;
class Text;
}
namespace ui {
class SpriteButton;
}

namespace screenstates {

class DeskState : public ScreenState {
 public:
  // The flags of one visit.
  struct Flags {
    bool logoDone = false;
    bool allowPlay = false;
    bool musicStarted = false;
    bool gameEnded = false;
  };

  static constexpr double SENSATION_GROWTH = 0.2;
  static constexpr int LOYALIST_ENDING = 199;
  static constexpr int NEW_GAME_WEEKS = 6;
  static constexpr double NEW_GAME_CURRENCY = 100000;

  // `options` carries the screens' `machine`.
  explicit DeskState(const rt::RecordPtr& options);

  Flags m_options;
  bool m_newGame = false;
  double m_tweenScale = 0.3;
  std::shared_ptr<action::ActionList> m_weekStartActionList;
  std::shared_ptr<components::distribution::DistributionOverlay> m_distributionOverlay;
  std::shared_ptr<components::distribution::Sales> m_lastWeekSales;
  std::shared_ptr<components::desk::LetterDeskBundle> m_letterDeskBundle;
  std::shared_ptr<vesk::Sprite> m_logo;
  std::shared_ptr<vesk::Sprite> m_fadeSprite;
  std::shared_ptr<vesk::Text> m_weekText;
  std::shared_ptr<vesk::Text> m_weekSubText;
  std::shared_ptr<vesk::Text> m_weekSubSubText;
  std::shared_ptr<ui::SpriteButton> m_sendButton;
  bool m_sendPressed = false;

  void init() override;
  void onenter(const rt::Value& payload) override;
  void onleave(const rt::Value& payload) override;
  void update(double dt) override {}
  void onkeydown(const std::shared_ptr<vesk::KeyEvent>& event) override {}
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override {}
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;

  // The new-game reset of the model: calendar of six weeks, four journalists, fresh scores on
  // the profile kept as it is.
  static void resetModelForNewGame();
  // The score update that starts every continued week.
  virtual void calculateScore(const rt::Value& data);
  virtual void playInkAndCigarettes();
  virtual void playCheapBourbon();
  virtual void playDunmarra_3();
  virtual void newGame();
  virtual void notNewGame(const rt::Value& payload);
  // The week's model steps, then `buildDesk`.
  virtual void onCompleteLoad();
  virtual void initWeekData();
  virtual void animateIntro(const std::shared_ptr<vesk::Sprite>& logo);
  virtual void tweenWeek();
  virtual void tweenOpinionWindow();
  virtual void tweenInDistributionAndMap();
  virtual void tryTriggerNewWeek();
  virtual void triggerNewWeek();
  virtual void onNewWeek();
  virtual bool checkWinConditions();
  // Pressing send to print: asks first when a journalist at work holds no article.
  virtual void onSendToPrint();
  // Makes the distribution overlay, once per visit.
  virtual void sendToPrint();
  // Makes the week's overlay (depth 200, the screens' machine).
  virtual std::shared_ptr<components::distribution::DistributionOverlay> makeDistributionOverlay();
  // Start of play, once the captions are done.
  virtual void startPlay();

  // The names of every pack, frame, font and outline file the desk needs that is not loaded,
  // each as "<kind> <name>"; empty when all are there.
  static std::vector<std::string> missingAssets();
  // A score as the opinion bars show it (score out of 200).
  static double barFraction(double score) { return score * 0.5 / 100; }

 protected:
  // The desk pack once the desk is built; null before.
  AtlasBundlePtr m_atlas;
  // Builds the desk's objects in the default scene; raises std::runtime_error naming every
  // missing asset first.
  virtual void buildDesk();
  // The entities the end-to-end tests locate (OSTREVEL_BOUNDS=1).
  virtual void reportBounds();

 private:
  void initReadables(const AtlasBundlePtr& atlas);
  void initReputationBar(const AtlasBundlePtr& atlas);
  void makeWeekCaptions();
  void makeSendToPrint(const AtlasBundlePtr& atlas);
  void slideInCornerAndButton();
  // A tween of `visual`'s alpha owned by the screen, calling `done` at its end.
  void alphaTo(const std::shared_ptr<vesk::Visual>& visual, double alpha, double duration,
               std::function<void()> done = {});
  void moveXTo(const std::shared_ptr<vesk::Entity>& entity, double x, double duration,
               std::function<void()> done = {});
  double m_sendRestX = 0;
};

}  // namespace screenstates
