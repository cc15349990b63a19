#pragma once
// The article tray and the distribution overlay on the headless core: the layout fixture
// (fonts, bar texture, recorded sounds) plus a desk pack holding every frame the two build,
// the slider and bar packs of the district panels, a sound table of their events and the
// staff of four journalists. The pack also holds last week's sales board, for whole weeks.
// Frame sizes are picked to make positions easy to check by hand.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/InputEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/model/JournalistManager.h"
#include "game/utility/EntityEvents.h"
#include "runtime/Clock.h"
#include "game/model/WeekManager.h"
#include "tests/game/DistributionTestSupport.h"
#include "tests/game/LayoutTestSupport.h"

namespace flow_test {

// The tray: 400 x 60; a miniature 40 x 50.
constexpr double TRAY_W = 400;
constexpr double TRAY_H = 60;
constexpr double MINI_H = 50;

inline void fullDeskPack() {
  using distribution_support::fakePack;
  fakePack("desk", {{"articles_container", TRAY_W, TRAY_H},
                    {"article_small", 40, MINI_H},
                    {"fake_text", 1, 3},
                    {"name_tags/tag_anne", 30, 8},
                    {"name_tags/tag_frank", 30, 8},
                    {"name_tags/tag_phil", 30, 8},
                    {"name_tags/tag_julie", 30, 8},
                    {"name_tags/tag_", 30, 8},
                    {"tutorials/tutorial_articles", 60, 20},
                    {"tutorials/tutorial_pointer", 10, 10},
                    {"tutorials/tutorial_pointer_down", 10, 10},
                    {"tutorials/tutorial_slider", 60, 20},
                    {"tutorials/tutorial_layout_put_in_article", 60, 20},
                    {"tutorials/tutorial_layout_turn_page", 60, 20},
                    {"tutorials/tutorial_layout_turn_page_back", 60, 20},
                    {"tutorials/tutorial_districts", 60, 20},
                    {"tutorials/tutorial_distribution_button", 60, 20},
                    {"tutorials/tutorial_paper_orientation", 60, 40},
                    {"article_cursor", 10, 10},
                    {"distribution_background", 480, 270},
                    {"map_small", 150, 100},
                    {"layout_paper_picked_up_p1", 200, 300},
                    {"layout_paper_picked_up_p2", 190, 290},
                    {"distribution_button", 60, 30},
                    {"send_to_stores", 80, 40},
                    {"layout_button", 60, 30},
                    {"orientation", 150, 100},
                    {"north_icon", 40, 30},
                    {"west_icon", 40, 30},
                    {"east_icon", 40, 30},
                    {"south_icon", 40, 30},
                    {"district_container", 300, 60},
                    {"knob", 8, 12},
                    {"infosheet", 200, 180},
                    {"infosheet_pointer", 10, 8},
                    {"layout_paper_not_full/layout_paper_not_full", 200, 120},
                    {"not_every_employee_prompt/no", 30, 20},
                    {"not_every_employee_prompt/yes", 30, 20},
                    // Last week's sales board, which a continued desk week starts with.
                    {"sales_bg", 300, 260},
                    {"non_distributed_bar", 200, 30},
                    {"distributed_bar", 200, 30},
                    {"sold_bar", 200, 30},
                    {"bar_edge", 2, 30},
                    {"sold", 12, 10},
                    {"distributed", 14, 10},
                    {"tutorials/tutorial_popularity", 60, 20},
                    {"tutorials/tutorial_opinion", 60, 20},
                    {"tutorials/tutorial_sales", 60, 20},
                    {"tutorials/tutorial_container", 60, 20},
                    {"tutorials/tutorial_light_bar", 60, 20},
                    {"tutorials/tutorial_red_bar", 60, 20}});
  for (const char* bar : {"slider_district", "slider_district_cap", "bar_small_normal",
                          "bar_article_type"})
    fakePack(bar, {{"start", 2, 8}, {"mid", 4, 8}, {"end", 2, 8},
                   {"bar_start", 2, 8}, {"bar_mid", 4, 8}, {"bar_end", 2, 8}});
}

class FlowTest : public layout_test::LayoutTest {
 public:
  std::shared_ptr<vesk::Core> core;
  double now = 0;

  void SetUp() override {
    LayoutTest::SetUp();
    rt::Clock::set_override([this] { return now; });
    resetModel();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    core = vesk::Core::create(nullptr, nullptr);
    core->screen = vesk::Screen::create(core.get(), 480, 270);
    vesk::Vesk::core = core;
    utility::Resolution::initialize(calvane::Vector::create(480, 270),
                                    calvane::Vector::create(480, 270));
    documents.text(JournalistManager::DOCUMENT,
                   "Name;Alignment;Suspicion;Perks\nAnne;0;0;a\nFrank;0;0;f\nPhil;0;0;p\n"
                   "Julie;0;0;j\n");
    documents.text(ArticleManager::DOCUMENT, "");
    documents.text(Sounds::DOCUMENT,
                   "Event;Sound;Volume\nturn_page;page_turn;1\narticle_drawer_open;drawer_open;1\n"
                   "article_drawer_close;drawer_close;1\nslide_slider;slide;1\n"
                   "hover_district;hover;1\npaper-sound;paper;1\n");
    Sounds::Drop();
    ArticleManager::getActiveArticleArray().clear();
    fullDeskPack();
  }
  void TearDown() override {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    scene->empty();
    GlobalPool::Reset();
    resetModel();
    vesk::Vesk::core = nullptr;
    core = nullptr;
    rt::Clock::reset();
    LayoutTest::TearDown();
  }

  // Gives journalist `j` the week's article `index` (an article with one line is added).
  void giveArticle(int journalist, int index) {
    auto& list = ArticleManager::getActiveArticleArray();
    while (static_cast<int>(list.size()) <= index)
      addArticle(layout_test::article({{"Head", false}, {"body", false}}));
    JournalistManager::Get(journalist)->set_articleIndex(index);
    JournalistManager::Get(journalist)->set_article(list[static_cast<size_t>(index)]);
  }
  void pointerAt(double x, double y) { core->screen->cursor->pos = calvane::Vector::create(x, y); }
  // Moves the clock and the tweens `seconds` on in frames of 0.05 s.
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.05) {
      now += 0.05;
      vesk::tween::actuators::SimpleActuator::on_internal_update(0.05);
    }
  }
  // A left click at (x, y) through the mouse dispatcher, as the desk's pointer gives it.
  void clickAt(double x, double y) {
    core->screen->cursor->set_internal(calvane::Vector::create(x, y));
    MouseEventHandler::OnUpdate(1.0 / 60);
    auto event = std::make_shared<vesk::MouseEvent>();
    event->button = vesk::MouseButton::left;
    event->x = static_cast<int>(x);
    event->y = static_cast<int>(y);
    event->pos = calvane::Vector::create(x, y);
    MouseEventHandler::OnMouseDown(event);
    MouseEventHandler::OnMouseUp(event);
  }
  // Which week the model is in (0 the first).
  static void week(int number) {
    for (int i = 0; i < number; ++i) WeekManager::endWeek();
  }
};

}  // namespace flow_test
