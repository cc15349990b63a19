#pragma once
// The open staff book: one page per journalist (anne, frank, phil, julie: journalists 0 to 3),
// each with the journalist's portrait, three gauges (happiness, political alignment, government
// suspicion), the perks as handwritten notes and a "formerly_employed" stamp for one who has
// resigned or is away this week. A tab per journalist turns to that page; "show" slides the
// book into the middle of the screen and "hide" below it.
//
// What a screen provides: a sprite (for the drop handlers, the scene entity "employees") that
// carries this component, made with the book's atlas bundle. That atlas must hold
// "<name>_active", "<name>_inactive" and "<name>_portrait" for each of the four names, and
// "formerly_employed"; the game's atlas "bar_small_normal" must hold "start", "mid" and "end";
// the font "handwritten_2" must be loaded. A missing one is an error naming it when `init` runs.
// The journalists 0 to 3 are read from JournalistManager when the book is built and at each page.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Actuate.h"
#include "game/model/ParcelManager.h"
#include "renderer/math/Color.h"

namespace vesk {
class Sprite;
class Text;
}  // namespace vesk
namespace ui {
class FillBar;
class SpriteButton;
}  // namespace ui

namespace components {

class Employees : public vesk::Component {
 public:
  static constexpr const char* NAME = "Employees";
  static constexpr int PAGES = 4;
  static constexpr const char* TAB_NAMES[PAGES] = {"anne", "frank", "phil", "julie"};

  static constexpr int FONT_SIZE = 16;
  static const calvane::ColorPtr& TEXT_COLOR();
  static constexpr int POLITICAL_ALIGNMENT_INDENTATION = 32;
  static constexpr int NOTES_INDENTATION = 173;
  static constexpr int NOTES_HEIGHT = 35;
  static constexpr int NOTES_WIDTH = 131;
  static constexpr int NOTES_OFFEST = 11;
  static constexpr int PORTRAIT_INDENTATION = 20;
  static constexpr int PORTRAIT_HEIGHT = 1;
  static constexpr int ROW_HEIGHT = 8;

  explicit Employees(AtlasBundlePtr employeesData);

  void init() override;
  void onremoved() override {}
  // Lets go of what it built; the elements themselves stay where they are.
  void ondestroy() override;

  // Builds the perk lines of page `index` (0 to 3) for the tab `name`.
  virtual void createTab(int index, const std::string& name);
  // Shows page `index` with its journalist's gauges and stamp, hides the other pages.
  virtual void showTab(int index);
  // Hides every page, the gauges and the stamp; the tabs stay as they are.
  virtual void hideAllTabs();
  // The payload is not read.
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  int get_currentTab() const { return m_currentTab; }
  const std::vector<std::shared_ptr<ui::SpriteButton>>& get_tabs() const { return m_tabs; }
  const std::array<std::vector<std::shared_ptr<vesk::Text>>, PAGES>& get_tabElems() const {
    return m_tabElems;
  }
  const std::vector<std::shared_ptr<vesk::Sprite>>& get_portraits() const { return m_portraits; }
  const std::shared_ptr<ui::FillBar>& get_happinessBar() const { return m_happinessBar; }
  const std::shared_ptr<ui::FillBar>& get_alignmentBar() const { return m_alignmentBar; }
  const std::shared_ptr<ui::FillBar>& get_suspicionBar() const { return m_suspicionBar; }
  const std::shared_ptr<vesk::Sprite>& get_formerlyEmployed() const { return m_formerlyEmployed; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  std::vector<std::shared_ptr<ui::SpriteButton>> m_tabs;
  std::array<std::vector<std::shared_ptr<vesk::Text>>, PAGES> m_tabElems;
  std::vector<std::shared_ptr<vesk::Sprite>> m_portraits;
  std::shared_ptr<ui::FillBar> m_happinessBar;
  std::shared_ptr<ui::FillBar> m_alignmentBar;
  std::shared_ptr<ui::FillBar> m_suspicionBar;
  std::shared_ptr<vesk::Sprite> m_formerlyEmployed;
  int m_currentTab = 0;
  AtlasBundlePtr m_employeesData;
  vesk::tween::IGenericActuatorPtr m_showTween;

 private:
  void selectTab(int index);
  void setTabsShown(bool shown);
  void closePages();
};

}  // namespace components
