#pragma once
// The opening slide show before the first week: five pictures of the "intro" atlas shown as if
// by an old projector (the picture trembles every 0.1 s, a dark frame blinks every 0.05 s,
// scratch noise flickers at random). Each accepted left click shows the next picture; a click
// on the last fades to dark and starts the first desk week. F12 leaves for the menu.
#include <memory>

#include "game/model/ParcelManager.h"
#include "game/screens/ScreenState.h"
#include "game/utility/ActionList.h"

namespace vesk {
class Entity;
class Sprite;
}

namespace screenstates {

class IntroState : public ScreenState {
 public:
  static constexpr int PICTURES = 5;

  // `options` carries the screens' `machine`.
  explicit IntroState(const rt::RecordPtr& options);

  std::shared_ptr<vesk::Entity> m_root;
  rt::Value m_stateTransitionData;
  bool m_mouseDown = false;
  double m_mouseCooldown = 0.7;
  double m_currentMouseCooldown = 0.7;
  double m_currentNoiseCooldown = 0.1;
  double m_noiseCooldown = 0.1;
  int m_lastNoiseIndex = -1;
  double m_currentShakeCooldown = 0.1;
  double m_shakeCooldown = 0.1;
  int m_lastShakeX = -1;
  int m_lastShakeY = -1;
  action::ActionList m_actionList;
  std::shared_ptr<vesk::Sprite> m_introSprite;
  std::shared_ptr<vesk::Sprite> m_noiseSprite;
  std::shared_ptr<vesk::Sprite> m_darkFrame;
  double m_currentDarkFrameTime = 0.05;
  double m_darkFrameTime = 0.05;
  AtlasBundlePtr m_atlas;
  std::shared_ptr<vesk::Sprite> m_fadeSprite;
  // The picture shown, 1 to 5.
  int m_picture = 1;

  void onenter(const rt::Value& payload) override;
  virtual void onCompleteLoad(const rt::Value& payload);
  void update(double dt) override;
  virtual void shakeIntroSprite();
  // A uniform integer from 0 to `max` inclusive, minus `shift`.
  virtual int generateRandomValue(int max, int shift);
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  // The hand-over to the first desk week.
  virtual void endWeek();
};

}  // namespace screenstates
