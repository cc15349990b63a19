// Every game class that the screens, components and controls offer by name is found under its
// dotted name once the program has registered its types, and that name leads to the class
// itself: creating by name and reading by name both start from this lookup.
#include <gtest/gtest.h>

#include <string>

#include "game/Program.h"
#include "game/components/CityMap.h"
#include "game/components/DistributionAmount.h"
#include "game/components/MapNote.h"
#include "game/components/OpinionSmall.h"
#include "game/components/OpinionWindow.h"
#include "game/components/RepBar.h"
#include "game/components/ShowHideAudioPlayer.h"
#include "game/components/TokenStackHandler.h"
#include "game/components/Tooltip.h"
#include "game/components/TutorialOverlay.h"
#include "game/components/TweenMap.h"
#include "game/distribution/ArticleTray.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/DistributionTab.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/DistrictInfo.h"
#include "game/distribution/DistrictOpinionBars.h"
#include "game/distribution/PaperOrientation.h"
#include "game/distribution/PapersInStock.h"
#include "game/distribution/Sales.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "game/distribution/TokenStack.h"
#include "game/layout/Employees.h"
#include "game/layout/EmployeesDesk.h"
#include "game/layout/Handbook.h"
#include "game/layout/HandbookDesk.h"
#include "game/layout/LayoutNotFullPrompt.h"
#include "game/layout/NotEveryEmployeePrompt.h"
#include "game/layout/PrintFolder.h"
#include "game/ui/GeomButton.h"
#include "game/ui/Separator.h"
#include "game/ui/TextButton.h"
#include "game/ui/Window.h"
#include "runtime/Reflect.h"

namespace {

// One expected registration: the dotted name, the accessor for the class's own type record, and
// whether that record must carry a factory.
struct Registered {
  const char* dotted;
  // The record's address from this accessor is what the registry lookup below must return, not
  // just a record with the same name.
  const rt::TypeInfo& (*info)();
  // Plain helper objects are built by their owners and only read by name.
  bool madeByName = true;
};

// The test checks only the rows listed here, so a class offered by name but missing from this
// table goes unchecked.
const Registered REGISTERED[] = {
    {"components.Employees", &components::Employees::classInfo},
    {"components.Handbook", &components::Handbook::classInfo},
    {"components.MapNote", &components::MapNote::classInfo},
    {"components.PrintFolder", &components::PrintFolder::classInfo},
    {"components.RepBar", &components::RepBar::classInfo},
    {"components.ShowHideAudioPlayer", &components::ShowHideAudioPlayer::classInfo},
    {"components.TokenStackHandler", &components::TokenStackHandler::classInfo},
    {"components.Tooltip", &components::Tooltip::classInfo},
    {"components.TutorialOverlay", &components::TutorialOverlay::classInfo},
    {"components.TweenMap", &components::TweenMap::classInfo},
    {"components.desk.EmployeesDesk", &components::desk::EmployeesDesk::classInfo},
    {"components.desk.HandbookDesk", &components::desk::HandbookDesk::classInfo},
    {"components.desk.LayoutNotFullPrompt", &components::desk::LayoutNotFullPrompt::classInfo},
    {"components.desk.NotEveryEmployeePrompt",
     &components::desk::NotEveryEmployeePrompt::classInfo},
    {"components.desk.OpinionSmall", &components::desk::OpinionSmall::classInfo},
    {"components.distribution.ArticleTray", &components::distribution::ArticleTray::classInfo},
    {"components.distribution.DistributionOverlay",
     &components::distribution::DistributionOverlay::classInfo, false},
    {"components.distribution.DistributionTab",
     &components::distribution::DistributionTab::classInfo},
    {"components.distribution.DistrictDistribution",
     &components::distribution::DistrictDistribution::classInfo},
    {"components.distribution.DistrictInfo", &components::distribution::DistrictInfo::classInfo},
    {"components.distribution.DistrictOpinion",
     &components::distribution::DistrictOpinion::classInfo},
    {"components.distribution.OrientationBar",
     &components::distribution::OrientationBar::classInfo, false},
    {"components.distribution.PaperOrientation",
     &components::distribution::PaperOrientation::classInfo},
    {"components.distribution.PapersInStock",
     &components::distribution::PapersInStock::classInfo},
    {"components.distribution.Sales", &components::distribution::Sales::classInfo, false},
    {"components.distribution.SalesDistrict",
     &components::distribution::SalesDistrict::classInfo},
    {"components.distribution.TokenStack", &components::distribution::TokenStack::classInfo},
    {"components.map.DistributionAmount", &components::map::DistributionAmount::classInfo},
    {"components.map.Map", &components::map::Map::classInfo},
    {"components.opinion.OpinionWindow", &components::opinion::OpinionWindow::classInfo},
    {"ui.GeomButton", &ui::GeomButton::classInfo},
    {"ui.Separator", &ui::Separator::classInfo},
    {"ui.TextButton", &ui::TextButton::classInfo},
    {"ui.Window", &ui::Window::classInfo},
};

TEST(RegisteredNames, EveryOfferedGameClassIsFoundUnderItsDottedName) {
  // Registration must run before any lookup; the registry is reached through its shared instance,
  // so the lookups below see what this call added.
  Program::register_types();
  for (const Registered& r : REGISTERED) {
    // One loop covers every row, so each failure is tagged with the row's dotted name to show
    // which class broke.
    SCOPED_TRACE(r.dotted);
    const rt::TypeInfo& own = r.info();
    // The record's own name must equal the dotted string, so renaming either side alone fails
    // here.
    EXPECT_EQ(own.name, r.dotted);
    // Compares addresses rather than names: another class registered under the same dotted name
    // would fail this check, and the message tells that case apart from a name that finds nothing.
    EXPECT_EQ(rt::ClassRegistry::instance().find(r.dotted), &own)
        << "creation by name would find " << (rt::ClassRegistry::instance().find(r.dotted)
                                                  ? "another class"
                                                  : "nothing");
    // Rows marked false skip only the factory check; they must still be registered and found under
    // their own record.
    if (r.madeByName) {
      EXPECT_TRUE(own.factory) << "nothing to create it by name";
    }
  }
}

}  // namespace
