#pragma once
// The screen of the opening pictures: three pictures of the "splash" atlas, each change fading
// the current one out and the next in, then a fade to dark and the hand-over to the menu. The
// pictures advance every five seconds, or at once on a key release or an accepted left click.
#include <memory>

#include "game/model/ParcelManager.h"
#include "game/screens/ScreenState.h"
#include "game/utility/ActionList.h"

namespace vesk {
class Entity;
class Sprite;
}

namespace screenstates {

class SplashState : public ScreenState {
 public:
  static constexpr double AUTO_ADVANCE = 5.0;
  // The timer after the fade to the menu began from it, so it never fires again.
  static constexpr double AFTER_LAST = 500.0;

  // `options` carries the screens' `machine`.
  explicit SplashState(const rt::RecordPtr& options);

  std::shared_ptr<vesk::Entity> m_root;
  rt::Value m_stateTransitionData;
  bool m_mouseDown = false;
  double m_mouseCooldown = 0.7;
  double m_currentMouseCooldown = 0.7;
  action::ActionList m_actionList;
  std::shared_ptr<vesk::Sprite> m_introSprite;
  std::shared_ptr<vesk::Sprite> m_secondSprite;
  std::shared_ptr<vesk::Sprite> m_thirdSprite;
  AtlasBundlePtr m_atlas;
  std::shared_ptr<vesk::Sprite> m_fadeSprite;
  double m_switchTime = AUTO_ADVANCE;
  int numActionList = 0;

  void onenter(const rt::Value& payload) override;
  virtual void onCompleteLoad(const rt::Value& payload);
  void update(double dt) override;
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  // The hand-over to the menu.
  virtual void endWeek();

 private:
  // Runs the pending picture change, or after the second change the fade to the menu; true
  // when it started that fade.
  bool advance();
  // Fades `out` away, then `in` up, then queues `next`.
  void crossFade(const std::shared_ptr<vesk::Sprite>& out, const std::shared_ptr<vesk::Sprite>& in,
                 action::ActionList::Action next);
};

}  // namespace screenstates
