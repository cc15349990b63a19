// The district rows of the distribution view and their shared information sheet: a row's
// share, label and bars, the owner's hearing of a slider jump before the label moves, the
// hover that opens the sheet, and the sheet's counted show and hide.
#include "DistributionTestSupport.h"
#include "engine/core/Events.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/DistrictInfo.h"
#include "game/model/Profile.h"
#include "game/ui/HorizontalSlider.h"

using components::distribution::DistrictDistribution;
using components::distribution::DistrictInfo;
using distribution_support::ICON_H;
using distribution_support::ICON_W;

namespace {

// The fixture's sheet is placed at the origin. Making a sheet already shows it once.
class DistrictInfoTest : public DistributionTest {
 public:
  std::shared_ptr<DistrictInfo> sheet;
  void SetUp() override {
    DistributionTest::SetUp();
    // The second argument, 100, is one below the pointer depth of 101 checked below.
    sheet = DistrictInfo::make(calvane::Vector::create(0, 0), 100);
  }
};

TEST_F(DistrictInfoTest, ANewSheetShowsTheNorthWithThePointerAt200) {
  EXPECT_TRUE(sheet->visible);
  EXPECT_EQ(sheet->m_showCount, 1);
  EXPECT_EQ(sheet->m_name->get_text(), "The Northern Suburbs");
  EXPECT_EQ(sheet->m_population->get_text(), "- About 75 000");
  EXPECT_DOUBLE_EQ(sheet->get_pointer()->get_pos()->y, 200);
  EXPECT_DOUBLE_EQ(sheet->get_pointer()->get_origin()->x, 9);
  EXPECT_DOUBLE_EQ(sheet->get_pointer()->depth, 101);
  EXPECT_EQ(sheet->m_background->transform->get_parent(), sheet->transform);
  sheet->hide();
  EXPECT_FALSE(sheet->visible);
  EXPECT_FALSE(sheet->get_pointer()->visible);
  EXPECT_FALSE(sheet->m_name->visible);
  // Hiding lowers the show count to 0 and hides the pointer and texts together with the sheet.
  EXPECT_EQ(sheet->m_showCount, 0);
}

TEST_F(DistrictInfoTest, OverlappingShowsKeepTheSheetUpWithTheLastDistrict) {
  sheet->hide();
  // Two shows raise the count to 2. One hide leaves it at 1, so the sheet stays up with the last
  // district shown.
  sheet->show(2);
  sheet->show(3);
  sheet->hide();
  EXPECT_TRUE(sheet->visible);
  EXPECT_EQ(sheet->m_name->get_text(), "The Southern Docks");
  EXPECT_EQ(sheet->m_mainIndustries->get_text(), "- Shipping and Logistics\n- Fishing");
  sheet->hide();
  EXPECT_FALSE(sheet->visible);
}

TEST_F(DistrictInfoTest, ExtraHidesNeverLeaveTheCountBelowZero) {
  // Hides at a count of 0 keep it at 0, so a single show is enough to make the sheet visible
  // again.
  sheet->hide();
  sheet->hide();
  EXPECT_EQ(sheet->m_showCount, 0);
  sheet->show(1);
  EXPECT_TRUE(sheet->visible);
  EXPECT_EQ(sheet->m_articlePreferences->get_text(), "- Crime news\n- Celebrity news");
}

TEST_F(DistrictInfoTest, OnlyTheBackgroundIsWrapped) {
  sheet->show(3);
  const std::string wrapped = sheet->m_background->get_text();
  // Only the background text carries line breaks. Replacing them with spaces must give back the
  // stored text exactly.
  EXPECT_NE(wrapped.find('\n'), std::string::npos);
  std::string joined = wrapped;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_EQ(joined, sheet->m_districtsInfo[3].background);
  EXPECT_EQ(sheet->m_population->get_text(), "- About 300 000");
}

class DistrictPanelTest : public DistrictInfoTest {
 public:
  std::shared_ptr<DistrictDistribution> panel;
  std::vector<std::string> heard;
  void SetUp() override {
    DistrictInfoTest::SetUp();
    // Hiding the sheet first brings its show count to 0 before the panel uses it.
    sheet->hide();
    Profile::Reset(true);
    Profile::SetDistrictOpinion(1, 0.25);
    Profile::SetDistrictPopularity(1, 1.7);  // more than the bar can show
    // District 1 at depth 30. The container sits one above, at 29.
    panel = DistrictDistribution::make(1, 30, sheet);
    start();
  }
  void TearDown() override {
    Profile::Reset(true);
    DistrictInfoTest::TearDown();
  }
  // A drag of the knob to `x` on the screen, as the slider sees it once the knob was pressed.
  void dragTo(double x) {
    // These fields fake a knob that is already pressed with no grab offset, so the move places the
    // knob edge at x. The move's y is 5.
    panel->m_slider->m_draggingKnob = true;
    panel->m_slider->m_dragDiff = 0;
    move(x, 5);
  }
  // The track starts one unit left of the icon's width, at ICON_W - 1.
  double trackStart() const { return panel->m_slider->get_pos()->x; }
};

TEST_F(DistrictPanelTest, ANewPanelShowsZeroAtTheTrackStartAndTheProfilesBars) {
  EXPECT_EQ(panel->name, "district_distribution1");
  EXPECT_EQ(panel->m_text->get_text(), "0%");
  EXPECT_DOUBLE_EQ(panel->m_text->get_pos()->x, ICON_W);
  EXPECT_DOUBLE_EQ(panel->m_text->get_pos()->y, 15);
  EXPECT_DOUBLE_EQ(panel->get_cap()->get_fillPercentage(), 0);
  // The bar is 79 wide, and 79 * 0.25 = 19.75 truncates to 19.
  EXPECT_EQ(panel->m_opinionFillbar->get_currentWidth(), int(79 * 0.25));
  // A popularity above 1 fills the bar and no further.
  EXPECT_EQ(panel->m_popularityFillbar->get_currentWidth(), 79);
  EXPECT_DOUBLE_EQ(panel->m_slider->get_pos()->x, ICON_W - 1);
  EXPECT_DOUBLE_EQ(panel->m_districtContainer->get_pos()->x, ICON_W - 2);
  EXPECT_DOUBLE_EQ(panel->m_districtContainer->depth, 29);
}

TEST_F(DistrictPanelTest, ADragReachesTheOwnerFirstThenTheLabelFollowsTheFill) {
  std::vector<double> seen;
  panel->set_onSliderChange([&](const std::shared_ptr<ui::HorizontalSlider>& s) {
    seen.push_back(s->get_fillPercentage());
    // The owner runs before the label is updated, so it still sees the old "0%".
    EXPECT_EQ(panel->m_text->get_text(), "0%") << "the label moves after the owner";
  });
  const double travel = panel->m_slider->get_maxWidth();
  // A drag 0.4 of the way along the track gives a fill of 0.4. The label becomes "40%" and is
  // centred over the filled part.
  dragTo(trackStart() + 0.4 * travel);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_DOUBLE_EQ(seen[0], 0.4);
  EXPECT_EQ(panel->m_text->get_text(), "40%");
  EXPECT_DOUBLE_EQ(panel->m_text->get_pos()->x,
                   ICON_W + panel->m_slider->get_currentWidth() * 0.5);
}

TEST_F(DistrictPanelTest, AnOwnerCappingOneLargeJumpSeesTheJumpAndTheLabelShowsTheCap) {
  // The owner holds this district to what the others leave: 60 %.
  panel->set_onSliderChange([](const std::shared_ptr<ui::HorizontalSlider>& s) {
    // The owner cuts the jump to 60% inside the callback, and the label is then drawn from the
    // capped value.
    if (s->get_fillPercentage() > 0.6) s->set_fillPercentage(0.6);
  });
  dragTo(trackStart() + panel->m_slider->get_maxWidth());
  EXPECT_DOUBLE_EQ(panel->get_distributionValue(), 0.6);
  EXPECT_EQ(panel->m_text->get_text(), "60%");
  EXPECT_DOUBLE_EQ(panel->m_text->get_pos()->x,
                   ICON_W + panel->m_slider->get_currentWidth() * 0.5);
}

TEST_F(DistrictPanelTest, SettingTheShareRoundsTheDrawingButKeepsTheValue) {
  struct Case {
    double value;
    const char* label;
  } cases[] = {{0.29667, "30%"}, {0, "0%"}, {1, "100%"}, {0.125, "13%"}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(panel->set_distributionValue(c.value), c.value);
    EXPECT_DOUBLE_EQ(panel->get_distributionValue(), c.value);
    EXPECT_EQ(panel->m_text->get_text(), c.label);
  }
}

TEST_F(DistrictPanelTest, HoverOpensTheSheetOnceAndLeavingTheIconForTheContainerClosesIt) {
  std::vector<std::string> events;
  panel->events->listen("on_enter_sprite", [&](const rt::Value&) { events.push_back("enter"); });
  panel->events->listen("on_exit_sprite", [&](const rt::Value&) { events.push_back("exit"); });
  move(10, 10);
  // A second move inside the icon adds no second enter event.
  move(12, 14);
  EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
  EXPECT_TRUE(sheet->visible);
  EXPECT_EQ(sheet->m_name->get_text(), "The Western Districts");
  // The sheet shows district 1, with its pointer at half the icon's height.
  EXPECT_DOUBLE_EQ(sheet->get_pointer()->get_pos()->y, ICON_H * 0.5);
  // Onto the container: still inside the panel, but out of the icon.
  move(ICON_W + 20, 20);
  EXPECT_TRUE(panel->pointInside(calvane::Vector(ICON_W + 20, 20)));
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_FALSE(sheet->visible);
}

TEST_F(DistrictPanelTest, AHiddenPanelIgnoresTheMouseAndReportsTheExitWhenShownAgain) {
  move(10, 10);
  panel->hide();
  EXPECT_FALSE(panel->visible);
  // While the panel is hidden, this move changes nothing: the panel still counts the mouse as
  // inside, and the sheet stays up.
  move(300, 200);
  EXPECT_TRUE(panel->m_inside);
  EXPECT_TRUE(sheet->visible);
  panel->show();
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(panel->m_districtContainer->get_scene(), scene);
  // Once shown again, the same move reports the exit and closes the sheet.
  move(300, 200);
  EXPECT_FALSE(panel->m_inside);
  EXPECT_FALSE(sheet->visible);
}

}  // namespace
