#pragma once
// The layout and distribution of the week's paper, which the desk screen opens when the player
// sends the desk's work to print. A plain object, not an entity: it builds and keeps the
// entities of both views and hears the pointer only through the desk screen's two forwards.
//
// The layout view holds the picked-up paper, the article tray, the orientation bars and the
// distribution and send-to-stores buttons; the distribution view the city map, the four
// district panels with their sliders and shared information sheet, the orientation bars, the
// layout button and the send-to-stores button. "Send to stores" computes the week
// (WeekComputation.h) and hands over to the coffee break. In the first week a chain of hints
// leads the player through both views.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {
class States;
class Sprite;
}  // namespace vesk
namespace calvane {
class Vector;
}
namespace ui {
class SpriteButton;
class HorizontalSlider;
}  // namespace ui
namespace components::desk {
class LayoutNotFullPrompt;
}

namespace components::distribution {

class DistrictDistribution;
class DistrictInfo;
class PaperOrientation;
class ArticleTray;

class DistributionOverlay : public rt::Object {
 public:
  using SpritePtr = std::shared_ptr<vesk::Sprite>;
  using ButtonPtr = std::shared_ptr<ui::SpriteButton>;
  using VectorPtr = std::shared_ptr<calvane::Vector>;

  static constexpr double VIEW_SECONDS = 0.2;
  static constexpr double HOVER_SECONDS = 0.2;
  static constexpr double FADE_SECONDS = 2;

  // The desk gives depth 200 and the screens' machine; building empties the default scene.
  DistributionOverlay(double depth, const std::shared_ptr<vesk::States>& machine);
  ~DistributionOverlay() override;

  std::array<std::shared_ptr<DistrictDistribution>, 4> m_districts;
  VectorPtr m_districtsInPosition;
  VectorPtr m_districtsOutPosition;
  SpritePtr m_districtsMap;
  VectorPtr m_districtsMapInPosition;
  VectorPtr m_districtsMapOutPosition;
  SpritePtr m_background;
  std::shared_ptr<PaperOrientation> m_paperOrientation;
  std::shared_ptr<ArticleTray> m_articleTray;
  SpritePtr m_layoutPaperPickedUp;
  VectorPtr m_layoutPaperPickedUpInPosition;
  VectorPtr m_layoutPaperPickedUpOutPosition;
  ButtonPtr m_distributionBtn;
  VectorPtr m_distributionBtnOutPosition;
  VectorPtr m_distributionBtnInPosition;
  ButtonPtr m_sendToStoresBtn;
  VectorPtr m_sendToStoresBtnLayoutPosition;
  VectorPtr m_sendToStoresBtnDistributionPosition;
  ButtonPtr m_layoutBtn;
  VectorPtr m_layoutBtnOutPosition;
  VectorPtr m_layoutBtnInPosition;
  // First-week hints; all null in any other week.
  SpritePtr m_tutorialPointer, m_tutorialSlider, m_tutorialTurnPagePointer, m_putArticleTutorial,
      m_tutorialTurnPage, m_tutorialTurnPageBack, m_tutorialTurnPageBackPointer,
      m_tutorialDistrictHover, m_tutorialDistrictHoverPointer, m_tutorialDistributionBtn,
      m_tutorialDistributionBtnPointer, m_tutorialPaperOrientation,
      m_tutorialPaperOrientationPointer;
  std::shared_ptr<DistrictInfo> m_districtInfo;
  std::shared_ptr<desk::LayoutNotFullPrompt> m_layoutNotFullPrompt;
  int m_numArticles = 0;
  SpritePtr m_fadeSprite;
  SpritePtr m_cursor;
  bool m_hasShownPutArticleTutorial = false;
  int m_lastEnteredDistrict = -1;

  virtual void onSliderChange(const std::shared_ptr<ui::HorizontalSlider>& slider);
  virtual void show();
  virtual void onDragLayoutPage(const rt::Value& event);
  virtual void onPressedNext(const rt::Value& event);
  virtual void onPressedPrevious(const rt::Value& event);
  virtual void hide();
  virtual void showDistribution();
  virtual void showLayout();
  // The layout paper's change callback: the orientation bars follow the pages.
  virtual void calculatePaperOrientation();
  // Raises week::NoArticleInPaper when no page holds an article.
  virtual void calculateWeekData();
  virtual double calculateSalesFromOpinion(int district, double rebelLean);
  virtual void calculateNewDistrictOpinion(int district, double share, double total,
                                           double rebelChange);
  // The send-to-stores button: does nothing unless something is distributed and printed.
  virtual void tryEndTurn();
  virtual void appendArticleIDs(const rt::Value& article);
  // Forwarded by the desk screen: every pointer move while play is allowed (`event` is the
  // engine's mouse event; only its position is read).
  virtual void onmousemove(const rt::Value& event);
  virtual void onEnterDistrict(int district);
  virtual void showDistrictInfo() {}
  virtual void hideDistrictInfo() {}
  virtual void onEnterDistrictSprite(const rt::Value& event);
  // Forwarded by the desk screen: every left-button release while the overlay exists.
  virtual void onLeftMousePressed();
  virtual void onExitDistrictSprite(const rt::Value&) {}

  // The four districts' shares, north, west, east, south.
  std::array<double, 4> shares() const;
  // Each page's article index (-1 empty), in page order.
  std::vector<int> pageArticles() const;
  // Has the turn ended (the fade toward the coffee break started)?
  bool endingTurn() const { return m_endingTurn; }
  // Writes the bounds lines of the buttons, sliders and paper (when bounds are reported).
  void reportBounds() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  // Builds nothing: for a stand-in whose maker only needs to know one was made.
  struct Unbuilt {};
  explicit DistributionOverlay(Unbuilt) {}

  std::weak_ptr<vesk::States> m_machine;

 private:
  double m_depth = 0;
  bool m_endingTurn = false;
  // Held only by the overlay: handlers installed on entities reach the overlay through it and
  // do nothing once the overlay is gone.
  std::shared_ptr<DistributionOverlay*> m_self;

  // A handler that calls `method` on this overlay while it lives.
  std::function<void(const rt::Value&)> bound(void (DistributionOverlay::*method)(const rt::Value&));
  std::function<void()> bound(void (DistributionOverlay::*method)());
  void buildTutorialSlider();
  void buildTutorialPaper();
  void buildTutorialButtons();
  void slideViews(bool distribution);
};

}  // namespace components::distribution
