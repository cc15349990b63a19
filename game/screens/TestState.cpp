/*
 * Sets up a fixed week on entry. Four journalists each get the article of their own index, and the
 * weekly data's deltas are forced to the class constants, creating that data when the profile has
 * none. An opinion window with fixed fill values is then tweened in. Nothing here hands over to
 * another screen.
 */
#include "game/screens/TestState.h"

#include "engine/scene/Entity.h"
#include "game/components/OpinionWindow.h"
#include "game/model/ArticleManager.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/Profile.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Vector.h"

namespace screenstates {

namespace {
constexpr int JOURNALISTS = 4;
}

TestState::TestState(const rt::RecordPtr& options) : ScreenState(named(options, "TestState")) {}

void TestState::onenter(const rt::Value& payload) {
  m_stateTransitionData = payload;
  onCompleteLoad(payload);
}

void TestState::onCompleteLoad(const rt::Value&) {
  // A week in which every journalist holds the article of the same index.
  ArticleManager::randomizeActiveArticles(JOURNALISTS);
  // The journalists are reset after the articles are randomized, then fetched one by one. A null
  // journalist leaves that index without an article.
  JournalistManager::Reset(JOURNALISTS);
  for (int i = 0; i < JOURNALISTS; ++i)
    if (auto journalist = JournalistManager::Get(i)) journalist->giveArticle(i);
  MouseEventHandler::Reset();
  screenAtlas("desk");  // nearest-neighbour filtering, as on the desk; nothing of it is drawn
  auto ratio = utility::Resolution::get_ratio();
  m_parent = vesk::Entity::create(rt::Record::make(
      {{"name", "parent"}, {"scale", calvane::Vector::create(ratio->x, ratio->y)}}));

  auto week = Profile::GetWeeklyData();
  if (!week) {
    // Stored in the profile when absent, so the deltas set below are held there.
    week = std::make_shared<WeeklyData>();
    Profile::SetWeeklyData(week);
  }
  week->rebelDelta = REBEL_DELTA;
  week->loyalistDelta = LOYALIST_DELTA;

  auto window = vesk::Entity::create(rt::Record::make({{"name", "opinion_window"}}));
  // The window's own callback does nothing.
  m_opinionWindow = std::make_shared<components::opinion::OpinionWindow>([] {});
  window->add(m_opinionWindow);
  m_opinionWindow->setPopFillbar(POPULARITY_FILL);
  m_opinionWindow->setOpFillbar(OPINION_FILL);
  // With `LOYALIST_DELTA` 200, the fourth argument is 200 × 0.5 / 100 = 1.0.
  m_opinionWindow->TweenInOut(0, 0.5, 0.3, week->loyalistDelta * 0.5 / 100, [this] {
    dummyFunction();
  });
}

}  // namespace screenstates
