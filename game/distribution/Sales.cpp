/*
 * Runs the end-of-week sales board: a background sprite from the desk pack rises from below the
 * screen with four SalesDistrict rows built on it, animates the rows one after another, then
 * queues its own exit on the shared action list. Rows are filled from the profile at construction
 * and tweened toward this week's sold, popularity and opinion values in tweenDistrict. nextTween
 * links the rows, with each row's completion calling it with its own index. In the tutorial week,
 * buildTutorial adds hidden callouts with bobbing pointers over the south row, and runTutorialStep
 * reveals them in turn from queued actions.
 */
#include "game/distribution/Sales.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/resources/TexturePackerData.h"
#include "engine/tween/Actuate.h"
#include "game/components/OpinionBars.h"
#include "game/desk/DeskSupport.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/ActionList.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

namespace {

using components::desk::requireFrame;
// Named in the error for a missing frame.
constexpr const char* DESK_JSON = "assets/textures/packs/desk.json";

using vesk::tween::Actuate;
namespace tp = vesk::importers::texturepacker;

// Only in this week are the callouts built and the seven tutorial steps queued.
constexpr int TUTORIAL_WEEK = 1;
constexpr int ROWS = 4;
// Row i sits ROW_STEP × i below the first: 0, 61, 122, 183.
constexpr double ROW_STEP = 61;
// The pause after a row's sold bar fills, in seconds before scaling.
constexpr double HOLD_SHARE = 0.5;
constexpr double BOB_SECONDS = 0.4;
// Pointers swing between their start and this far back, each swing taking BOB_SECONDS scaled.
constexpr double BOB_DISTANCE = 7;

double seconds(double base) {
  return base * GlobalVars::TWEEN_SCALE;
}

// The index order is north, west, east, south, matching the row order. There is no bounds check,
// so i must be 0 to 3.
double distributedOf(const WeeklyData& week, int i) {
  const double values[] = {week.distributedNorth, week.distributedWest, week.distributedEast,
                           week.distributedSouth};
  return values[i];
}

double soldOf(const WeeklyData& week, int i) {
  const double values[] = {week.soldNorth, week.soldWest, week.soldEast, week.soldSouth};
  return values[i];
}

// A default WeeklyData is returned when the profile has none, so the result is never null.
std::shared_ptr<WeeklyData> weekly() {
  auto week = Profile::GetWeeklyData();
  return week ? week : std::make_shared<WeeklyData>();
}

void showBoth(const vesk::SpritePtr& callout, const vesk::SpritePtr& pointer, bool visible) {
  if (callout) callout->set_visible(visible);
  if (pointer) pointer->set_visible(visible);
}

}  // namespace

double Sales::heldToRow(double share) {
  if (!(share > 0)) return 0;
  return std::min(share, 1.0);
}

Sales::Sales(double depth, const std::shared_ptr<action::ActionList>& actions) : m_actions(actions) {
  auto bundle = ParcelManager::findTexturePackerBundle("desk");
  auto frame = requireFrame(bundle, "sales_bg", DESK_JSON);
  auto [w, h] = screenstates::screenSize();
  auto ratio = utility::Resolution::get_ratio();
  // The origin is at the frame's bottom centre. The board starts centred with its bottom one
  // scaled height below the screen's bottom edge, out of view, and tween later raises that bottom
  // to y = h.
  m_bg = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "sales_bg"},
      {"name_unique", true},
      {"texture", bundle->texture},
      {"uv", frame->uv},
      {"size", frame->size},
      {"origin", calvane::Vector::create(std::trunc(frame->size->x * 0.5),
                                         std::trunc(frame->size->y))},
      {"scale", calvane::Vector::create(ratio->x, ratio->y)},
      {"pos", calvane::Vector::create(std::trunc(w * 0.5), h + frame->size->y * ratio->x)},
      {"depth", depth},
  }));

  auto week = weekly();
  for (int i = 0; i < ROWS; ++i) {
    auto row = SalesDistrict::make(m_bg);
    row->get_pos()->set_y(row->get_pos()->y + ROW_STEP * i);
    m_salesDistricts.push_back(row);
    row->set_distributedValue(heldToRow(distributedOf(*week, i)));
    // Rows start from the profile's entries i + 4; tweenDistrict later moves them to entries i, so
    // the bars animate between the two.
    row->setPopularityFill(Profile::GetDistrictPopularity(i + ROWS));
    row->setOpinionFill(Profile::GetDistrictOpinion(i + ROWS));
    // Sold starts at 0 and grows in tweenDistrict. Rows stay inactive until endTween, or the last
    // tutorial step, switches them on.
    row->set_soldValue(0);
    row->hideFlags();
    row->set_active(false);
  }
  if (WeekManager::getWeek() == TUTORIAL_WEEK) buildTutorial();
}

// Every callout hangs from the south row's transform and every pointer from its callout, so moving
// a callout carries its pointer. All start hidden, and their pointers bob from the moment they are
// made.
void Sales::buildTutorial() {
  auto bundle = ParcelManager::findTexturePackerBundle("desk");
  const auto& south = m_salesDistricts.back();
  auto sprite = [&](const std::string& name, const std::string& frameName,
                    const calvane::TransformPtr& follows, double depth, double x, double y,
                    double originX, double scaleX) {
    auto frame = requireFrame(bundle, frameName, DESK_JSON);
    auto made = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
        {"name", name},
        {"name_unique", true},
        {"texture", bundle->texture},
        {"uv", frame->uv},
        {"size", frame->size},
        {"pos", calvane::Vector::create(x, y)},
        {"origin", calvane::Vector::create(originX, 0)},
        {"scale", calvane::Vector::create(scaleX, 1)},
        {"depth", depth},
    }));
    made->transform->set_parent(follows);
    made->set_visible(false);
    return made;
  };
  struct Callout {
    vesk::SpritePtr* callout;
    vesk::SpritePtr* pointer;
    const char* name;
    const char* frame;
    double x, y;
    bool hangsLeft;  // origin at its top-right corner
    const char* pointerFrame;
    // When set, the pointer is placed 8 in from the callout's right end instead of its left.
    bool pointerAtRight;
    double pointerY;
    bool mirrored;  // points left and bobs sideways
  };
  const Callout callouts[] = {
      {&m_tutorialPopularity, &m_tutorialPopularityPointer, "tutorial_popularity",
       "tutorials/tutorial_popularity", -5, -6, false, "tutorials/tutorial_pointer_down", false, 9,
       false},
      {&m_tutorialOpinion, &m_tutorialOpinionPointer, "tutorial_popularity",
       "tutorials/tutorial_opinion", -5, -6, false, "tutorials/tutorial_pointer_down", true, 9,
       false},
      {&m_tutorialSales, &m_tutorialSalesPointer, "tutorial_sales", "tutorials/tutorial_sales", -4,
       0, true, "tutorials/tutorial_pointer", true, 9, true},
      {&m_tutorialContainer, &m_tutorialContainerPointer, "tutorial_popularity",
       "tutorials/tutorial_container", -4, -6, true, "tutorials/tutorial_pointer", true, 16, true},
      {&m_tutorialLightBar, &m_tutorialLightBarPointer, "tutorial_popularity",
       "tutorials/tutorial_light_bar", -4, -9, true, "tutorials/tutorial_pointer", true, 16, true},
      {&m_tutorialRedBar, &m_tutorialRedBarPointer, "tutorial_popularity",
       "tutorials/tutorial_red_bar", -4, -9, true, "tutorials/tutorial_pointer", true, 16, true},
  };
  // Callouts sit five above the south row, and pointers sit one above their callout.
  const double calloutDepth = south->depth + 5;
  for (const Callout& c : callouts) {
    // With hangsLeft, the callout's width is its origin x, so it extends left from (x, y).
    const double w = requireFrame(bundle, c.frame, DESK_JSON)->size->x;
    *c.callout = sprite(c.name, c.frame, south->transform, calloutDepth, c.x, c.y,
                        c.hangsLeft ? w : 0, 1);
    // A pointer pointing down at the callout's right end hangs left of that point.
    const double p = requireFrame(bundle, c.pointerFrame, DESK_JSON)->size->x;
    const double originX = !c.mirrored && c.pointerAtRight ? p : 0;
    // A mirrored pointer uses x scale -1 with origin 0, so it flips to point left of its anchor.
    auto pointer = sprite("tutorial_pointer", c.pointerFrame, (*c.callout)->transform,
                          calloutDepth + 1, c.pointerAtRight ? w - 8 : 8, c.pointerY, originX,
                          c.mirrored ? -1 : 1);
    *c.pointer = pointer;
    auto pos = pointer->get_pos();
    // Mirrored pointers bob along x and others along y, each from its start towards 7 less; repeat
    // and reflect keep it swinging back and forth for good.
    const char* axis = c.mirrored ? "x" : "y";
    const double from = c.mirrored ? pos->x : pos->y;
    auto bob = Actuate::tween(rt::Value(pos), seconds(BOB_SECONDS),
                              rt::Value(rt::Record::make({{axis, from - BOB_DISTANCE}})), true);
    if (bob) bob->repeat()->reflect();
  }
}

// One-shot: m_started is never cleared, so a second call returns without running onComplete.
void Sales::tween(Done onComplete) {
  if (m_started) return;
  m_started = true;
  screenstates::playSound(Sounds::SALES_ENTER);
  auto [w, h] = screenstates::screenSize();
  (void)w;
  auto rise = Actuate::tween(rt::Value(m_bg->get_pos()), seconds(1),
                             rt::Value(rt::Record::make({{"y", h}})), true);
  auto self = std::static_pointer_cast<Sales>(shared_from_this());
  // Without a tween handle the sequence stops here: no row animates and onComplete is not called.
  if (!rise) return;
  // Rows re-sync to the board on every update of the rise, so they travel with it.
  rise->onUpdate(components::opinion::completion([self] { self->synchPos(); }));
  rise->onComplete(components::opinion::completion([self, onComplete] {
    utility::BoundsReport::report({self->m_bg});
    self->nextTween(-1, onComplete);
  }));
}

void Sales::synchPos() {
  for (const auto& row : m_salesDistricts) row->synchPos();
}

void Sales::nextTween(int index, Done onComplete) {
  // index is the row just finished: 0 to 2 lead to the next row, and 3 ends the board.
  if (index < ROWS - 1)
    tweenDistrict(index + 1, std::move(onComplete));
  else
    endTween(std::move(onComplete));
}

void Sales::tweenDistrict(int index, Done onComplete) {
  if (index < 0 || index >= ROWS) return;
  auto row = m_salesDistricts[static_cast<size_t>(index)];
  // Sold is read afresh from the profile and clamped like the distributed value.
  const double sold = heldToRow(soldOf(*weekly(), index));
  row->showFlags();
  auto towards = [&](const char* property, double value) {
    return Actuate::tween(rt::Value(row), seconds(1),
                          rt::Value(rt::Record::make({{property, value}})), true);
  };
  // Only the sold tween's completion drives the chain; popularity and opinion run alongside over
  // the same scaled second.
  auto grow = towards("soldValue", sold);
  towards("popularityValue", Profile::GetDistrictPopularity(index));
  towards("opinionValue", Profile::GetDistrictOpinion(index));
  auto self = std::static_pointer_cast<Sales>(shared_from_this());
  // Holding self here keeps the board alive until the chain moves on.
  auto afterHold = [self, row, index, onComplete] {
    row->hideFlags();
    self->nextTween(index, onComplete);
  };
  auto hold = [row, afterHold] {
    // Tweening soldValue to its current value does nothing but wait HOLD_SHARE scaled seconds;
    // with no handle, the chain moves on at once.
    auto still = Actuate::tween(rt::Value(row), seconds(HOLD_SHARE),
                                rt::Value(rt::Record::make({{"soldValue", row->get_soldValue()}})),
                                true);
    if (still)
      still->onComplete(components::opinion::completion(afterHold));
    else
      afterHold();
  };
  if (grow)
    grow->onComplete(components::opinion::completion(hold));
  else
    hold();
}

void Sales::endTween(Done onComplete) {
  // With no action list nothing is queued: leave never runs and the rows stay inactive.
  if (!m_actions) return;
  // The steps wait on a list the board itself holds: holding the board from them would keep
  // both alive for ever once the desk lets go of a board still waiting (left with F12).
  std::weak_ptr<Sales> weak = std::static_pointer_cast<Sales>(shared_from_this());
  m_actions->pushAction([weak, onComplete] {
    if (auto self = weak.lock()) self->leave(onComplete);
  });
  // Outside the tutorial week the rows switch on now, with only leave queued.
  if (WeekManager::getWeek() != TUTORIAL_WEEK) {
    for (const auto& row : m_salesDistricts) row->set_active(true);
    return;
  }
  // Steps are pushed after leave and from 7 down to 1, so a list that takes its latest entry first
  // runs steps 1 to 7 and then leave.
  for (int step = 7; step >= 1; --step)
    m_actions->pushAction([weak, step] {
      if (auto self = weak.lock()) self->runTutorialStep(step);
    });
}

void Sales::runTutorialStep(int step) {
  const auto& south = m_salesDistricts.back();
  const double rowWidth = south->size ? south->size->x : 0;
  // Steps 3 and 4 put the callout's corner over the middle of the bar it explains.
  auto overMiddle = [&](const vesk::SpritePtr& callout, double share) {
    // The corner lands 2 left of half the share of the row width: share 0.6 on a 200-wide row
    // gives 0.6 × 0.5 × 200 − 2 = 58.
    if (callout) callout->get_pos()->set_x(share * 0.5 * rowWidth - 2);
  };
  // Each step shows the next callout and hides the one before it. Steps 3 to 5 also toggle the
  // south row's bars so only the explained bar shows, with step 5 bringing the distributed bar
  // back.
  switch (step) {
    case 1:
      showBoth(m_tutorialSales, m_tutorialSalesPointer, true);
      break;
    case 2:
      showBoth(m_tutorialContainer, m_tutorialContainerPointer, true);
      showBoth(m_tutorialSales, m_tutorialSalesPointer, false);
      break;
    case 3:
      showBoth(m_tutorialRedBar, m_tutorialRedBarPointer, true);
      overMiddle(m_tutorialRedBar, south->get_distributedValue());
      south->hideSoldBar();
      showBoth(m_tutorialContainer, m_tutorialContainerPointer, false);
      break;
    case 4:
      showBoth(m_tutorialLightBar, m_tutorialLightBarPointer, true);
      overMiddle(m_tutorialLightBar, south->get_soldValue());
      south->showSoldBar();
      south->hideDistributedBar();
      showBoth(m_tutorialRedBar, m_tutorialRedBarPointer, false);
      break;
    case 5:
      showBoth(m_tutorialPopularity, m_tutorialPopularityPointer, true);
      showBoth(m_tutorialLightBar, m_tutorialLightBarPointer, false);
      south->showDistributedBar();
      break;
    case 6:
      showBoth(m_tutorialPopularity, m_tutorialPopularityPointer, false);
      showBoth(m_tutorialOpinion, m_tutorialOpinionPointer, true);
      break;
    // Step 7, and any number outside 1 to 6, closes the last callouts and switches the rows on.
    default:
      showBoth(m_tutorialPopularity, m_tutorialPopularityPointer, false);
      showBoth(m_tutorialOpinion, m_tutorialOpinionPointer, false);
      for (const auto& row : m_salesDistricts) row->set_active(true);
      break;
  }
}

void Sales::leave(const Done& onComplete) {
  screenstates::playSound(Sounds::SALES_LEAVE);
  auto [w, h] = screenstates::screenSize();
  (void)w;
  // The board slides back to a scaled height below the bottom edge; with no size, it stops at y =
  // h.
  const double height = m_bg->size ? m_bg->size->y : 0;
  auto out = Actuate::tween(rt::Value(m_bg->get_pos()), seconds(1),
                            rt::Value(rt::Record::make(
                                {{"y", h + utility::Resolution::get_ratio()->y * height}})),
                            true);
  // An empty onComplete is allowed.
  auto finish = [onComplete] {
    if (onComplete) onComplete();
  };
  if (out)
    out->onComplete(components::opinion::completion(finish));
  else
    finish();
}

const rt::TypeInfo& Sales::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Sales>("components.distribution.Sales").build();
  return info;
}

const rt::TypeInfo& Sales::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
