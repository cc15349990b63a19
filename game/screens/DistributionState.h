#pragma once
// The printing room: a layout tab (the paper being laid out beside a miniature of each article
// a journalist took this week) and a district tab (the city map with the paper amounts, the
// district standings and the print button). Print checks that a page is filled and a paper is
// distributed, then goes to the coffee break through the loading screen. The screen computes
// no week results. The week in play ends on the desk's own distribution view; this screen is
// reached only from the printing hand-over, which play does not make. F12 leaves for the menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/visuals/Sprite.h"
#include "game/model/ParcelManager.h"
#include "game/screens/ScreenState.h"

namespace ui {
class SpriteButton;
}

namespace screenstates {

class DistributionState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit DistributionState(const rt::RecordPtr& options);

  // Shown on the district tab: the print button, the map entity, the district tab's entity.
  std::vector<std::shared_ptr<vesk::Entity>> m_distributionElements;
  // Shown on the layout tab: the layout backdrop and the layout paper.
  std::vector<std::shared_ptr<vesk::Entity>> m_layoutelements;
  // The page miniatures, in the order of the journalists holding their articles.
  std::vector<std::shared_ptr<vesk::Sprite>> m_layoutPages;
  std::shared_ptr<ui::SpriteButton> m_distributionTabBtn;
  std::shared_ptr<ui::SpriteButton> m_layoutTabBtn;
  std::shared_ptr<vesk::Sprite> m_noPapersPrompt;
  std::shared_ptr<vesk::Sprite> m_noDistributionPrompt;

  void onenter(const rt::Value& payload) override;
  void onleave(const rt::Value& payload) override;
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void update(double) override {}

  // Builds the screen; needs the "print" atlas and the layout paper's outline.
  virtual void onCompleteLoad(const rt::Value& payload);
  virtual void constructWeekEnd();
  // Off to the coffee break, carrying no data.
  virtual void tweenWeekEndScreen();
  virtual void constructLayoutPages(const AtlasBundlePtr& pack,
                                    const std::shared_ptr<calvane::Transform>& parent);
  virtual std::shared_ptr<vesk::Sprite> createLayoutPage(
      const AtlasBundlePtr& pack, const std::shared_ptr<calvane::Transform>& parent,
      const std::string& name, double x, double y, int articleIndex);
  virtual void showLayout();
  virtual void showDistrictOpinion();
  virtual void clear();
  // Print: a filled page and a distributed paper, else the matching prompt.
  virtual void tryEndTurn();

 private:
  AtlasBundlePtr m_pack;
  void switchTabs(bool layout);
  void handOverToCoffee();
};

}  // namespace screenstates
