/*
 * Builds and runs the screen where the week's paper is laid out and then distributed. The
 * constructor empties the scene and builds the cursor, four district panels with an info box, the
 * map, the background, the paper orientation bars, the article tray, the picked-up layout paper,
 * three buttons and, in week 0, a chain of hints. Two views share these objects: the layout view
 * (paper and tray in) and the distribution view (panels and map in), switched by
 * `showDistribution` and `showLayout` through `slideViews`. Handlers reach the overlay through
 * `bound`, which captures weak copies of `m_self`, so an event that arrives after the overlay is
 * gone does nothing. Slider moves rebalance the four shares, and the send-to-stores button
 * computes the week, fades the screen and hands the state machine over to the coffee break.
 */
#include "game/distribution/DistributionOverlay.h"

#include <string>

#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Events.h"
#include "engine/core/Screen.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Actuate.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/components/SpriteCursor.h"
#include "game/desk/DeskPack.h"
#include "game/desk/SceneBroadcast.h"
#include "game/distribution/ArticleTray.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/DistrictInfo.h"
#include "game/distribution/PaperOrientation.h"
#include "game/distribution/ShareBalance.h"
#include "game/distribution/ViewMembership.h"
#include "game/distribution/WeekComputation.h"
#include "game/layout/LayoutNotFullPrompt.h"
#include "game/layout/LayoutPaper.h"
#include "game/model/GlobalVars.h"
#include "game/model/JournalistManager.h"
#include "game/model/ParcelManager.h"
#include "game/model/WeekManager.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenSprites.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/FillBar.h"
#include "game/ui/HorizontalSlider.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

using vesk::tween::Actuate;
using Frame = vesk::importers::texturepacker::TexturePackerFramePtr;

namespace {

// A point at the given percentage of the screen width and height.
calvane::VectorPtr P(double a, double b) {
  return utility::Resolution::PercentageToPos(a, b);
}

// The scale of the current resolution; every size taken from a pack frame is multiplied by it.
calvane::VectorPtr ratio() {
  return utility::Resolution::get_ratio();
}

bool firstWeek() {
  return WeekManager::getWeek() == 0;
}

// Tweens one axis of the entity's position; a null entity is skipped.
void slide(const std::shared_ptr<vesk::Entity>& entity, const char* axis, double to,
           double seconds) {
  if (!entity) return;
  Actuate::tween(rt::Value(entity->get_pos()), seconds, rt::Value(rt::Record::make({{axis, to}})),
                 true);
}

// Length of a view switch, scaled like every other tween here.
double viewTime() {
  return DistributionOverlay::VIEW_SECONDS * GlobalVars::TWEEN_SCALE;
}

// Visibility is set only on visuals, while any entity is activated or inactivated; null is
// skipped.
void setShownAndActive(const std::shared_ptr<vesk::Entity>& entity, bool on) {
  if (!entity) return;
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity)) visual->set_visible(on);
  entity->set_active(on);
}

void setVisible(const DistributionOverlay::SpritePtr& sprite, bool on) {
  if (sprite) sprite->set_visible(on);
}

// A sprite of the desk pack's frame with the given extra options.
template <class T = vesk::Sprite>
std::shared_ptr<T> deskSprite(const AtlasBundlePtr& desk, const Frame& frame,
                              std::initializer_list<std::pair<std::string, rt::Value>> opts) {
  // Texture, uv and size are set after the caller's options, so they always come from the frame;
  // uv and size are clones, which leaves the frame's own vectors untouched.
  auto options = rt::Record::make(opts);
  options->set("texture", rt::Value(desk->texture));
  options->set("uv", rt::Value(frame->uv->clone()));
  options->set("size", rt::Value(frame->size->clone()));
  return vesk::Entity::create<T>(options);
}

// A first-week hint hung on `parent`; a pointer bobs 7 units along `bobAxis` for ever.
DistributionOverlay::SpritePtr hint(const AtlasBundlePtr& desk, const std::string& name,
                                    const std::string& frameName,
                                    const calvane::TransformPtr& parent, double originX,
                                    double originY, double x, double y, double depth,
                                    bool visible, const char* bobAxis = nullptr,
                                    double scaleX = 1) {
  auto frame = desk::deskFrame(desk, frameName);
  auto sprite = deskSprite(desk, frame,
                           {{"name", rt::Value(name)},
                            {"name_unique", rt::Value(true)},
                            {"origin", rt::Value(calvane::Vector::create(originX, originY))},
                            {"pos", rt::Value(calvane::Vector::create(x, y))},
                            {"depth", rt::Value(depth)}});
  sprite->transform->set_parent(parent);
  sprite->set_pos(calvane::Vector::create(x, y));
  // A scaleX other than 1 (callers pass -1) becomes the x scale, and the y scale stays 1.
  if (scaleX != 1) sprite->set_scale(calvane::Vector::create(scaleX, 1));
  sprite->set_visible(visible);
  if (bobAxis) {
    // Any axis other than "x" bobs on y; for example, x 110 bobs between 110 and 103.
    const double from = std::string(bobAxis) == "x" ? x : y;
    Actuate::tween(rt::Value(sprite->get_pos()), GlobalVars::TWEEN_SCALE * 0.4,
                   rt::Value(rt::Record::make({{bobAxis, from - 7}})))
        ->repeat()
        ->reflect();
  }
  return sprite;
}

}  // namespace

// The returned handler keeps only a weak copy of `m_self`, a shared pointer to the raw `this` that
// the overlay owns, so once the overlay is destroyed `lock` fails and the event is ignored.
std::function<void(const rt::Value&)> DistributionOverlay::bound(
    void (DistributionOverlay::*method)(const rt::Value&)) {
  std::weak_ptr<DistributionOverlay*> token = m_self;
  return [token, method](const rt::Value& event) {
    auto self = token.lock();
    if (!self) return;
    // Held for the call when the overlay is shared, so a handler that ends the screen never
    // runs on a freed overlay.
    auto hold = (*self)->weak_from_this().lock();
    ((**self).*method)(event);
  };
}

// Same scheme as the other overload, for handlers that take no event value.
std::function<void()> DistributionOverlay::bound(void (DistributionOverlay::*method)()) {
  std::weak_ptr<DistributionOverlay*> token = m_self;
  return [token, method]() {
    auto self = token.lock();
    if (!self) return;
    auto hold = (*self)->weak_from_this().lock();
    ((**self).*method)();
  };
}

// `m_self` is created in the initializer list, so every handler bound below can already take weak
// copies of it.
DistributionOverlay::DistributionOverlay(double depth,
                                         const std::shared_ptr<vesk::States>& machine)
    : m_machine(machine), m_depth(depth), m_self(std::make_shared<DistributionOverlay*>(this)) {
  const double D = depth;
  const auto r = ratio();
  m_lastEnteredDistrict = -1;
  m_hasShownPutArticleTutorial = false;
  m_numArticles = 0;
  // The desk's objects go: held handlers keep a button whose press built us alive until its
  // handler returns, so building from inside a callback is safe.
  MouseEventHandler::Reset();
  if (vesk::Vesk::scene) vesk::Vesk::scene->empty();

  auto desk = ParcelManager::findTexturePackerBundle(desk::DESK_PACK);
  // This throws after the scene has been emptied, so a missing pack leaves an empty scene behind.
  if (!desk || !desk->packData)
    throw std::runtime_error("DistributionOverlay: the desk pack is not loaded");

  // The fade sprite starts from `fadeColor(0)`; `tryEndTurn` later tweens its alpha to 1.
  m_fadeSprite = screenstates::makeFadeSprite();
  m_fadeSprite->set_color(screenstates::fadeColor(0).object_as<calvane::Color>());

  // The drawn cursor starts where the system cursor is, or at (0, 0) if there is none, draws at
  // depth 500, and is told to hide at once through "cursor.hide".
  auto cursorFrame = desk::deskFrame(desk, "article_cursor");
  calvane::VectorPtr cursorPos = calvane::Vector::create(0, 0);
  if (auto core = vesk::Vesk::core; core && core->screen && core->screen->cursor &&
                                    core->screen->cursor->pos)
    cursorPos = core->screen->cursor->pos->clone();
  m_cursor = deskSprite(desk, cursorFrame,
                        {{"name", rt::Value("cursor")},
                         {"pos", rt::Value(cursorPos)},
                         {"origin", rt::Value(cursorFrame->origin ? cursorFrame->origin->clone()
                                                                  : calvane::Vector::create(0, 0))},
                         {"scale", rt::Value(calvane::Vector::create(r->x, r->y))},
                         {"depth", rt::Value(500)}});
  m_cursor->add(std::make_shared<SpriteCursor>(desk->packData));
  utility::fire(m_cursor, "cursor.hide");

  // Panels sit past the right edge at 100% while out and at 34% while in.
  m_districtsOutPosition = P(100, 0);
  m_districtsInPosition = P(34, 0);
  m_districtInfo = DistrictInfo::make(calvane::Vector::create(0, 0), D + 100);
  m_districtInfo->hide();
  // The four panels stack at 4%, 26%, 48% and 70% of the height (22 points apart), then move to
  // the out x, so the screen opens in the layout view.
  for (int i = 0; i < 4; ++i) {
    auto panel = DistrictDistribution::make(i, D + 30, m_districtInfo);
    panel->set_scale(calvane::Vector::create(r->x, r->y));
    panel->set_pos(P(34, 22.0 * i + 4));
    panel->get_pos()->set_x(m_districtsOutPosition->x);
    m_districts[static_cast<size_t>(i)] = panel;
    // Slider changes go through the same weak token and hold as `bound` does, for a handler that
    // takes a slider.
    std::weak_ptr<DistributionOverlay*> token = m_self;
    panel->set_onSliderChange([token](const std::shared_ptr<ui::HorizontalSlider>& slider) {
      if (auto self = token.lock()) {
        auto hold = (*self)->weak_from_this().lock();
        (*self)->onSliderChange(slider);
      }
    });
    panel->events->listen("on_enter_sprite", bound(&DistributionOverlay::onEnterDistrictSprite));
    panel->events->listen("on_exit_sprite", bound(&DistributionOverlay::onExitDistrictSprite));
  }
  {
    const auto& north = m_districts[0];
    // The info box sits 15 scaled units to the right of the north panel's right edge once the
    // panels are in: with a panel width of 200, a ratio of 1 and an in x of 340, it lands at x
    // 555, level with the north panel, and its pointer gets the same x.
    const double x = north->size->x * r->x + m_districtsInPosition->x + 15 * r->x;
    m_districtInfo->set_pos(calvane::Vector::create(x, north->get_pos()->y));
    if (auto pointer = m_districtInfo->get_pointer()) pointer->get_pos()->set_x(x);
  }
  // The slider hints hang on the north panel, so they are built only after the panels exist.
  if (firstWeek()) buildTutorialSlider();

  auto backgroundFrame = desk::deskFrame(desk, "distribution_background");
  m_background = deskSprite(desk, backgroundFrame,
                            {{"name", rt::Value("distribution_background")},
                             {"name_unique", rt::Value(true)},
                             {"pos", rt::Value(P(50, 50))},
                             {"depth", rt::Value(D)},
                             {"scale", rt::Value(calvane::Vector::create(r->x, r->y))}});
  // The background can be pointed at, is identified as "desk", and returns dropped things to their
  // origin.
  m_background->add(std::make_shared<MouseEvents>());
  m_background->add(std::make_shared<ObjectIdentifier>("desk"));
  m_background->add(std::make_shared<ReturnToOriginDrop>());

  auto mapFrame = desk::deskFrame(desk, "map_small");
  // The map slides in from above: its out y is the top edge minus its scaled height, so it starts
  // just out of sight.
  m_districtsMapInPosition = P(2, 2.5);
  m_districtsMapOutPosition = P(2, 0);
  m_districtsMapOutPosition->y = P(2, 0)->y - mapFrame->size->y * r->y;
  m_districtsMap = deskSprite(desk, mapFrame,
                              {{"name", rt::Value("districts_map")},
                               {"name_unique", rt::Value(true)},
                               {"pos", rt::Value(m_districtsMapOutPosition->clone())},
                               {"depth", rt::Value(D + 1)},
                               {"scale", rt::Value(calvane::Vector::create(r->x, r->y))},
                               {"origin", rt::Value(calvane::Vector::create(0, 0))}});

  m_paperOrientation = PaperOrientation::make(D + 30);
  m_articleTray = ArticleTray::make(D);

  auto p1 = desk::deskFrame(desk, "layout_paper_picked_up_p1");
  auto p2 = desk::deskFrame(desk, "layout_paper_picked_up_p2");
  auto fakeText = desk::deskFrame(desk, "fake_text");
  // `centre` starts at (75%, 50%) and moves by half the scaled frame; since the origin is the
  // frame's bottom-right corner, the paper's middle ends up at (75%, 50%).
  auto centre = P(75, 50);
  centre->x += p1->size->x * 0.5 * r->x;
  centre->y += p1->size->y * 0.5 * r->y;
  m_layoutPaperPickedUpInPosition = centre->clone();
  // Out of sight past the right edge by the paper's width plus 20 (scaled), at the same height.
  m_layoutPaperPickedUpOutPosition =
      calvane::Vector::create(P(100, 0)->x + (p1->size->x + 20) * r->x, centre->y);
  m_layoutPaperPickedUp = deskSprite(
      desk, p1,
      {{"name", rt::Value("layout_paper_picked_up")},
       {"pos", rt::Value(centre->clone())},
       {"origin", rt::Value(calvane::Vector::create(p1->size->x, p1->size->y))},
       {"scale", rt::Value(calvane::Vector::create(r->x, r->y))},
       {"depth", rt::Value(D + 1)},
       {"color", rt::Value(calvane::Color::create(1, 1, 1, 1))},
       {"visible", rt::Value(true)}});
  // The paper's own page-turn events drive the week-0 turn-page hints.
  m_layoutPaperPickedUp->events->listen("next_page", bound(&DistributionOverlay::onPressedNext));
  m_layoutPaperPickedUp->events->listen("previous_page",
                                        bound(&DistributionOverlay::onPressedPrevious));
  m_layoutPaperPickedUp->add(std::make_shared<MouseEvents>());
  m_layoutPaperPickedUp->add(std::make_shared<ObjectIdentifier>("layout_paper"));
  auto paper = std::make_shared<LayoutPaper>(rt::Record::make({
      {"p1", ui::frameRecord(p1)},
      {"p2", ui::frameRecord(p2)},
      {"fake_text", ui::frameRecord(fakeText)},
      {"texture", desk->texture},
  }));
  m_layoutPaperPickedUp->add(paper);
  // Articles are counted by the same rule as `ArticleTray::createArticles` (article index not -1),
  // so the paper gets one page per miniature.
  if (auto journalists = JournalistManager::Instance()->get_journalists())
    for (const auto& journalist : *journalists)
      if (journalist && journalist->get_articleIndex() != -1) ++m_numArticles;
  paper->initPages(m_numArticles);
  // Every change of layout recomputes the orientation bars and moves the week-0 hints along.
  paper->onLayoutChanged = bound(&DistributionOverlay::calculatePaperOrientation);
  // The paper hints need the paper's size, transform and depth, so they are built after the paper.
  if (firstWeek()) buildTutorialPaper();

  auto distributionFrame = desk::deskFrame(desk, "distribution_button");
  // Starts at x -45 (scaled), with its origin on its bottom-left corner, near the bottom edge;
  // hovering slides it to -25 and leaving slides it back.
  m_distributionBtn = deskSprite<ui::SpriteButton>(
      desk, distributionFrame,
      {{"name", rt::Value("distribution_button")},
       {"pos", rt::Value(calvane::Vector::create(-45 * r->x, P(0, 98)->y))},
       {"origin", rt::Value(calvane::Vector::create(0, distributionFrame->size->y))},
       {"scale", rt::Value(calvane::Vector::create(r->x, r->y))},
       {"depth", rt::Value(D + 40)}});
  m_distributionBtnInPosition = calvane::Vector::create(-45 * r->x, 0);
  // The out position is minus its full scaled width, where the button waits during the
  // distribution view.
  m_distributionBtnOutPosition = calvane::Vector::create(-distributionFrame->size->x * r->x, 0);
  {
    std::weak_ptr<DistributionOverlay*> token = m_self;
    const double rx = r->x;
    m_distributionBtn->set_onEnter(
        [rx](const ButtonPtr& b) { slide(b, "x", -25 * rx, HOVER_SECONDS); });
    m_distributionBtn->set_onExit(
        [rx](const ButtonPtr& b) { slide(b, "x", -45 * rx, HOVER_SECONDS); });
    // With fewer filled pages than articles, the press asks first through the not-full prompt,
    // whose yes also leads to `showDistribution`; a full paper goes there at once.
    m_distributionBtn->set_onUp([token](const ButtonPtr&) {
      auto self = token.lock();
      if (!self) return;
      auto hold = (*self)->weak_from_this().lock();
      DistributionOverlay& o = **self;
      auto layout = std::dynamic_pointer_cast<LayoutPaper>(o.m_layoutPaperPickedUp->get(LayoutPaper::NAME));
      if (layout && layout->get_filledPages() < o.m_numArticles)
        o.m_layoutNotFullPrompt->show();
      else
        o.showDistribution();
    });
  }

  const double distributionWidth = distributionFrame->size->x;
  // Send to stores moves right between the views: with a button width of 100 and a ratio of 1, it
  // sits at x 110 in the layout view and at 160 in the distribution view, always at the bottom
  // edge.
  m_sendToStoresBtnLayoutPosition =
      calvane::Vector::create(r->x * (distributionWidth + 10), P(0, 100)->y);
  m_sendToStoresBtnDistributionPosition =
      calvane::Vector::create(r->x * (distributionWidth * 1.5 + 10), P(0, 100)->y);
  auto storesFrame = desk::deskFrame(desk, "send_to_stores");
  m_sendToStoresBtn = deskSprite<ui::SpriteButton>(
      desk, storesFrame,
      {{"name", rt::Value("send_to_stores")},
       {"pos", rt::Value(m_sendToStoresBtnLayoutPosition->clone())},
       {"origin", rt::Value(calvane::Vector::create(0, storesFrame->size->y - 18))},
       {"scale", rt::Value(calvane::Vector::create(r->x, r->y))},
       {"depth", rt::Value(D + 50)}});
  {
    const double bottom = P(0, 100)->y;
    const double ry = r->y;
    // Hovering lifts the button 10 scaled units, and leaving drops it back to the bottom edge.
    m_sendToStoresBtn->set_onEnter(
        [bottom, ry](const ButtonPtr& b) { slide(b, "y", bottom - 10 * ry, HOVER_SECONDS); });
    m_sendToStoresBtn->set_onExit(
        [bottom](const ButtonPtr& b) { slide(b, "y", bottom, HOVER_SECONDS); });
    auto endTurn = bound(&DistributionOverlay::tryEndTurn);
    m_sendToStoresBtn->set_onUp([endTurn](const ButtonPtr&) { endTurn(); });
  }

  auto layoutFrame = desk::deskFrame(desk, "layout_button");
  m_layoutBtn = deskSprite<ui::SpriteButton>(
      desk, layoutFrame,
      {{"name", rt::Value("layout_button")},
       {"pos", rt::Value(P(100, 98))},
       {"origin", rt::Value(calvane::Vector::create(layoutFrame->size->x - 18,
                                                    layoutFrame->size->y))},
       {"scale", rt::Value(calvane::Vector::create(r->x, r->y))},
       {"depth", rt::Value(D + 9)}});
  // The layout button begins one scaled width past its in position at 100%, so it starts out of
  // sight beyond the right edge until `showDistribution` slides it in.
  m_layoutBtn->get_pos()->set_x(m_layoutBtn->get_pos()->x + layoutFrame->size->x * r->x);
  m_layoutBtnOutPosition =
      calvane::Vector::create(P(100, 100)->x + layoutFrame->size->x * r->x, P(100, 98)->y);
  m_layoutBtnInPosition = P(100, 98);
  {
    const double right = P(100, 100)->x;
    const double rx = r->x;
    // Hovering pulls the button 10 scaled units left of the right edge, and leaving returns it to
    // the edge.
    m_layoutBtn->set_onEnter(
        [right, rx](const ButtonPtr& b) { slide(b, "x", right - 10 * rx, HOVER_SECONDS); });
    m_layoutBtn->set_onExit([right](const ButtonPtr& b) { slide(b, "x", right, HOVER_SECONDS); });
    auto back = bound(&DistributionOverlay::showLayout);
    m_layoutBtn->set_onUp([back](const ButtonPtr&) { back(); });
  }

  // The miniatures are built now and again on each `show`; each call replaces the ones before it.
  m_articleTray->createArticles(bound(&DistributionOverlay::onDragLayoutPage));
  // The button hints hang on the north panel, the distribution button and the orientation bars, so
  // they are built last.
  if (firstWeek()) buildTutorialButtons();

  m_layoutNotFullPrompt = vesk::Entity::create<desk::LayoutNotFullPrompt>();
  // A yes on the not-full prompt switches to the distribution view anyway.
  m_layoutNotFullPrompt->onYes = bound(&DistributionOverlay::showDistribution);
  // Reports the starting bounds if bounds reporting is enabled.
  reportBounds();
}

DistributionOverlay::~DistributionOverlay() = default;

// The slider hint and its bobbing pointer start visible on the north panel; the first slider move
// retires both.
void DistributionOverlay::buildTutorialSlider() {
  auto desk = ParcelManager::findTexturePackerBundle(desk::DESK_PACK);
  const auto& north = m_districts[0];
  const double D = m_depth;
  m_tutorialSlider = hint(desk, "tutorial_slider", "tutorials/tutorial_slider", north->transform,
                          0, 0, 135, 4, D + 35, true);
  m_tutorialPointer = hint(desk, "tutorial_pointer", "tutorials/tutorial_pointer",
                           north->transform, 0, 0, 110, 9, D + 35, true, "x");
}

// All paper hints start hidden. The put-in hint is centred on the paper (its origin and x are both
// at half widths), the turn-page hint sits 20 units in from the right edge with a mirrored
// pointer, and the turn-back hint sits near the left edge.
void DistributionOverlay::buildTutorialPaper() {
  auto desk = ParcelManager::findTexturePackerBundle(desk::DESK_PACK);
  const auto& paper = m_layoutPaperPickedUp;
  const double paperW = paper->size->x;
  const double paperDepth = paper->depth;
  auto putFrame = desk::deskFrame(desk, "tutorials/tutorial_layout_put_in_article");
  m_putArticleTutorial =
      hint(desk, "put_article_tutorial", "tutorials/tutorial_layout_put_in_article",
           paper->transform, putFrame->size->x * 0.5, 0, paperW * 0.5, 100, paperDepth + 5, false);
  auto turnFrame = desk::deskFrame(desk, "tutorials/tutorial_layout_turn_page");
  m_tutorialTurnPage = hint(desk, "tutorial_turn_page", "tutorials/tutorial_layout_turn_page",
                            paper->transform, 0, 0, paperW - turnFrame->size->x - 20, -3,
                            paperDepth + 5, false);
  m_tutorialTurnPagePointer =
      hint(desk, "tutorial_pointer", "tutorials/tutorial_pointer", m_tutorialTurnPage->transform,
           0, 0, m_tutorialTurnPage->size->x - 4, 4, m_tutorialTurnPage->depth + 1, false, "x", -1);
  m_tutorialTurnPageBack =
      hint(desk, "tutorial_turn_page_back", "tutorials/tutorial_layout_turn_page_back",
           paper->transform, 0, 0, 15, -3, paperDepth + 5, false);
  m_tutorialTurnPageBackPointer =
      hint(desk, "tutorial_pointer", "tutorials/tutorial_pointer",
           m_tutorialTurnPageBack->transform, 0, 0, 10, 10, paperDepth + 6, false, "x");
}

// All start hidden: the district hint just left of the north panel with a mirrored pointer, the
// distribution button hint just right of the button, and the orientation hint above its bars
// (origin at its bottom) with a pointer that bobs vertically.
void DistributionOverlay::buildTutorialButtons() {
  auto desk = ParcelManager::findTexturePackerBundle(desk::DESK_PACK);
  const auto& north = m_districts[0];
  auto hoverFrame = desk::deskFrame(desk, "tutorials/tutorial_districts");
  m_tutorialDistrictHover =
      hint(desk, "tutorial_district_hover", "tutorials/tutorial_districts", north->transform, 0,
           0, -hoverFrame->size->x - 2, 0, north->depth + 1, false);
  m_tutorialDistrictHoverPointer =
      hint(desk, "tutorial_pointer", "tutorials/tutorial_pointer",
           m_tutorialDistrictHover->transform, 0, 0, m_tutorialDistrictHover->size->x - 4, 18,
           m_tutorialDistrictHover->depth + 1, false, "x", -1);
  m_tutorialDistributionBtn =
      hint(desk, "tutorial_distribution_btn", "tutorials/tutorial_distribution_button",
           m_distributionBtn->transform, 0, 0, m_distributionBtn->size->x + 4, -4,
           m_distributionBtn->depth + 30, false);
  m_tutorialDistributionBtnPointer =
      hint(desk, "tutorial_pointer", "tutorials/tutorial_pointer",
           m_tutorialDistributionBtn->transform, 0, 0, 10, 8,
           m_tutorialDistributionBtn->depth + 1, false, "x");
  auto orientationFrame = desk::deskFrame(desk, "tutorials/tutorial_paper_orientation");
  m_tutorialPaperOrientation =
      hint(desk, "tutorial_paper_orientation", "tutorials/tutorial_paper_orientation",
           m_paperOrientation->transform, 0, orientationFrame->size->y, -3, -4,
           m_paperOrientation->depth + 30, false);
  m_tutorialPaperOrientationPointer =
      hint(desk, "tutorial_pointer", "tutorials/tutorial_pointer_down",
           m_tutorialPaperOrientation->transform, 0, 0, 12,
           m_tutorialPaperOrientation->size->y - 30, m_tutorialPaperOrientation->depth + 1, false,
           "y");
}

// Reads each panel's current value in panel order, with 0 for a missing panel.
std::array<double, 4> DistributionOverlay::shares() const {
  std::array<double, 4> out{};
  for (size_t i = 0; i < m_districts.size(); ++i)
    out[i] = m_districts[i] ? m_districts[i]->get_distributionValue() : 0;
  return out;
}

// One article index per page of the layout paper, in page order; empty when there is no paper
// component or no paper.
std::vector<int> DistributionOverlay::pageArticles() const {
  std::vector<int> out;
  auto layout = m_layoutPaperPickedUp
                    ? std::dynamic_pointer_cast<LayoutPaper>(m_layoutPaperPickedUp->get(LayoutPaper::NAME))
                    : nullptr;
  if (!layout || !layout->get_paper()) return out;
  for (const auto& page : layout->get_paper()->pages) out.push_back(page.index);
  return out;
}

void DistributionOverlay::onSliderChange(const std::shared_ptr<ui::HorizontalSlider>& slider) {
  // The moved panel is found by comparing slider pointers; with no match `moved` stays 4, so no
  // rebalancing happens, but the caps are still refreshed below.
  size_t moved = m_districts.size();
  for (size_t i = 0; i < m_districts.size(); ++i)
    if (m_districts[i]->get_slider() == slider) {
      Sounds::Play(Sounds::SLIDE_SLIDER);
      moved = i;
    }
  // In week 0 the first slider move shows the district hint (once, retiring it) and retires both
  // slider hints.
  if (firstWeek()) {
    if (m_tutorialDistrictHover && m_tutorialDistrictHover->get_active()) {
      setVisible(m_tutorialDistrictHover, true);
      setVisible(m_tutorialDistrictHoverPointer, true);
      m_tutorialDistrictHover->set_active(false);
    }
    setShownAndActive(m_tutorialPointer, false);
    setShownAndActive(m_tutorialSlider, false);
  }
  auto values = shares();
  if (moved < values.size()) {
    // `balanceShares` adjusts the values around the moved district; only the other panels whose
    // value changed are written back, so the moved slider itself is never overwritten.
    balanceShares(values, moved);
    for (size_t i = 0; i < m_districts.size(); ++i)
      if (i != moved && values[i] != m_districts[i]->get_distributionValue())
        m_districts[i]->set_distributionValue(values[i]);
  }
  // Reread after writing, so the caps use the values the panels actually hold.
  values = shares();
  double sum = 0;
  for (double v : values) sum += v;
  // Each cap's fill comes from its district's share and the sum of all four shares.
  for (size_t i = 0; i < m_districts.size(); ++i)
    if (auto cap = m_districts[i]->get_cap()) cap->set_fillPercentage(capFill(values[i], sum));
}

void DistributionOverlay::show() {
  // The broadcast comes first: it inactivates every entity, including the overlay's own parts, and
  // the calls after it turn those parts back on.
  desk::fireOnEveryEntity("inactivate");
  for (const auto& panel : m_districts) panel->show();
  m_paperOrientation->show();
  m_articleTray->show();
  utility::fire(m_layoutPaperPickedUp, "show");
  setShownAndActive(m_layoutPaperPickedUp, true);
  joinView(m_layoutPaperPickedUp);
  joinView(m_districtsMap);
  for (const std::shared_ptr<vesk::Visual>& v :
       {std::static_pointer_cast<vesk::Visual>(m_background),
        std::static_pointer_cast<vesk::Visual>(m_sendToStoresBtn),
        std::static_pointer_cast<vesk::Visual>(m_distributionBtn),
        std::static_pointer_cast<vesk::Visual>(m_layoutBtn)}) {
    joinView(v);
    setShownAndActive(v, true);
  }
  // The miniatures are rebuilt at the end, replacing those built by the constructor.
  m_articleTray->createArticles(bound(&DistributionOverlay::onDragLayoutPage));
}

// Mirrors `show`: the overlay's parts go first, and the broadcast "activate" comes last, handing
// input back to every entity in the scene.
void DistributionOverlay::hide() {
  for (const auto& panel : m_districts) panel->hide();
  m_paperOrientation->hide();
  m_articleTray->hide();
  utility::fire(m_layoutPaperPickedUp, "hide");
  setShownAndActive(m_layoutPaperPickedUp, false);
  leaveView(m_layoutPaperPickedUp);
  leaveView(m_districtsMap);
  for (const std::shared_ptr<vesk::Visual>& v :
       {std::static_pointer_cast<vesk::Visual>(m_background),
        std::static_pointer_cast<vesk::Visual>(m_sendToStoresBtn),
        std::static_pointer_cast<vesk::Visual>(m_distributionBtn),
        std::static_pointer_cast<vesk::Visual>(m_layoutBtn)}) {
    leaveView(v);
    setShownAndActive(v, false);
  }
  desk::fireOnEveryEntity("activate");
}

// Week 0 only: the first drag of a miniature shows the put-in hint; the flag keeps later drags
// from showing it again and gates the page-turn hints.
void DistributionOverlay::onDragLayoutPage(const rt::Value&) {
  if (!firstWeek()) return;
  if (!m_hasShownPutArticleTutorial) setVisible(m_putArticleTutorial, true);
  m_hasShownPutArticleTutorial = true;
}

// The first next-page press after the put-in hint retires the turn-page hint, and only that first
// press shows the turn-back hints.
void DistributionOverlay::onPressedNext(const rt::Value&) {
  if (!firstWeek() || !m_hasShownPutArticleTutorial || !m_tutorialTurnPage) return;
  setVisible(m_tutorialTurnPage, false);
  if (m_tutorialTurnPage->get_active()) {
    setVisible(m_tutorialTurnPageBack, true);
    setVisible(m_tutorialTurnPageBackPointer, true);
  }
  m_tutorialTurnPage->set_active(false);
  setVisible(m_tutorialTurnPagePointer, false);
}

// Acts only once the turn-page hint is retired; it then hides the turn-back hints and points to
// the distribution button.
void DistributionOverlay::onPressedPrevious(const rt::Value&) {
  if (!firstWeek() || !m_tutorialTurnPage || m_tutorialTurnPage->get_active()) return;
  setVisible(m_tutorialTurnPageBack, false);
  setVisible(m_tutorialTurnPageBackPointer, false);
  setVisible(m_tutorialDistributionBtn, true);
  setVisible(m_tutorialDistributionBtnPointer, true);
}

// With `distribution` true, the map and panels come in, the paper goes out, send-to-stores moves
// to its right-hand position and the distribution button goes out; with false, each of these is
// reversed.
void DistributionOverlay::slideViews(bool distribution) {
  const double t = viewTime();
  slide(m_districtsMap, "y",
        (distribution ? m_districtsMapInPosition : m_districtsMapOutPosition)->y, t);
  slide(m_layoutPaperPickedUp, "x",
        (distribution ? m_layoutPaperPickedUpOutPosition : m_layoutPaperPickedUpInPosition)->x, t);
  for (const auto& panel : m_districts)
    slide(panel, "x", (distribution ? m_districtsInPosition : m_districtsOutPosition)->x, t);
  slide(m_sendToStoresBtn, "x",
        (distribution ? m_sendToStoresBtnDistributionPosition : m_sendToStoresBtnLayoutPosition)
            ->x,
        t);
  slide(m_distributionBtn, "x",
        (distribution ? m_distributionBtnOutPosition : m_distributionBtnInPosition)->x, t);
  // Both buttons take the pointer only in the view they serve.
  m_distributionBtn->set_active(!distribution);
  m_layoutBtn->set_active(distribution);
  // The bounds follow the views once the slide is over.
  std::weak_ptr<DistributionOverlay*> token = m_self;
  // The timer holds only a weak token, so if the screen is gone before the slide ends, nothing is
  // reported.
  Actuate::timer(t)->onComplete(rt::Value(rt::Function([token](const rt::Args&) {
    if (auto self = token.lock()) (*self)->reportBounds();
    return rt::Value();
  })));
}

// Besides the shared slides, the orientation bars move down, the tray slides out of sight and the
// layout button slides in to 100%.
void DistributionOverlay::showDistribution() {
  if (firstWeek()) {
    setVisible(m_tutorialDistributionBtn, false);
    setVisible(m_tutorialDistributionBtnPointer, false);
  }
  m_paperOrientation->moveDown();
  m_articleTray->tweenOut();
  slideViews(true);
  slide(m_layoutBtn, "x", P(100, 100)->x, viewTime());
}

// Reverses `showDistribution`; the tray's `tweenIn` turns its hover zones back on.
void DistributionOverlay::showLayout() {
  m_paperOrientation->moveUp();
  m_articleTray->tweenIn();
  slideViews(false);
  slide(m_layoutBtn, "x", ratio()->x * m_layoutBtnOutPosition->x + P(100, 100)->x, viewTime());
}

void DistributionOverlay::calculatePaperOrientation() {
  // In week 0 the first layout change after the put-in hint was shown swaps it for the turn-page
  // hint; later changes only keep the put-in hint hidden.
  if (firstWeek() && m_putArticleTutorial) {
    if (m_putArticleTutorial->visible) {
      setVisible(m_tutorialTurnPage, true);
      setVisible(m_tutorialTurnPagePointer, true);
    }
    setVisible(m_putArticleTutorial, false);
  }
  // `week::paperOrientation` gives four fill values, passed to the bars in order.
  const auto fills = week::paperOrientation(pageArticles());
  m_paperOrientation->updateFillbars(fills[0], fills[1], fills[2], fills[3]);
}

void DistributionOverlay::calculateWeekData() {
  week::computeWeek(pageArticles(), shares());
}

double DistributionOverlay::calculateSalesFromOpinion(int district, double rebelLean) {
  return week::salesFromOpinion(district, rebelLean);
}

void DistributionOverlay::calculateNewDistrictOpinion(int district, double share, double total,
                                                      double rebelChange) {
  week::newDistrictOpinion(district, share, total, rebelChange);
}

void DistributionOverlay::tryEndTurn() {
  // One fade at a time: a second press during the fade would compute the week twice.
  if (m_endingTurn) return;
  auto layout = std::dynamic_pointer_cast<LayoutPaper>(m_layoutPaperPickedUp->get(LayoutPaper::NAME));
  // Nothing happens unless `week::canEndTurn` accepts the shares and the filled page count (0
  // without a layout paper); the week is computed and the articles recorded before the fade
  // starts.
  if (!week::canEndTurn(shares(), layout ? layout->get_filledPages() : 0)) return;
  calculateWeekData();
  week::recordJournalistArticles();
  m_endingTurn = true;
  // Mouse handlers are reset so nothing on the screen reacts during the fade.
  MouseEventHandler::Reset();
  // The state machine is held weakly, and if it is gone when the fade ends the switch is skipped;
  // otherwise "LoadingState" gets a HandOver built for "CoffeeState" with the coffee-break bundle,
  // null data and new_game false.
  std::weak_ptr<vesk::States> machine = m_machine;
  Actuate::tween(rt::Value(m_fadeSprite->color), FADE_SECONDS * GlobalVars::TWEEN_SCALE,
                 rt::Value(rt::Record::make({{"a", 1}})), true)
      ->onComplete(rt::Value(rt::Function([machine](const rt::Args&) {
        if (auto m = machine.lock())
          m->set("LoadingState",
                 screenstates::HandOver::make(
                     "CoffeeState", ParcelManager::COFFEE_BREAK_BUNDLE, false,
                     rt::Value(rt::Record::make({{"data", rt::Value()}, {"new_game", false}}))));
        return rt::Value();
      })));
  // The envelope sound plays as the fade begins, if there is audio.
  if (vesk::Vesk::audio) vesk::Vesk::audio->play("envelope_sound");
}

void DistributionOverlay::appendArticleIDs(const rt::Value& article) {
  // A value that is not ArticleData is ignored.
  if (auto a = article.object_as<ArticleData>()) week::appendArticleIds(*a);
}

void DistributionOverlay::onmousemove(const rt::Value& event) {
  auto mouse = event.object_as<vesk::MouseEvent>();
  if (!mouse || !mouse->pos) return;
  // Picks the district of the last panel that contains the pointer, or -1; the bars are retuned
  // only when that changes, so moving within one district does no work.
  int index = -1;
  for (const auto& panel : m_districts)
    if (panel->pointInside(*mouse->pos)) index = panel->m_district;
  if (index != m_lastEnteredDistrict) onEnterDistrict(index);
  m_lastEnteredDistrict = index;
}

void DistributionOverlay::onEnterDistrict(int district) {
  // The two bars of the district's article types darken; the others show plain.
  static const std::array<std::array<bool, 4>, 4> selected = {{
      {false, true, true, false},   // north: industrial, celebrity
      {false, false, true, true},   // west: celebrity, crime
      {true, true, false, false},   // east: social, industrial
      {true, false, false, true},   // south: social, crime
  }};
  // -1 (no district) stops all four bars; any other value outside 0..3 changes nothing.
  if (district < -1 || district > 3) return;
  for (int bar = 0; bar < 4; ++bar) {
    if (district >= 0 && selected[static_cast<size_t>(district)][static_cast<size_t>(bar)])
      m_paperOrientation->startSelectedTween(bar);
    else
      m_paperOrientation->stopSelectedTween(bar);
  }
}

// Week 0: entering a panel hides the district hint; once that hint is retired, the first such
// entry shows the orientation hint and retires it.
void DistributionOverlay::onEnterDistrictSprite(const rt::Value&) {
  if (!firstWeek() || !m_tutorialDistrictHover) return;
  setVisible(m_tutorialDistrictHover, false);
  setVisible(m_tutorialDistrictHoverPointer, false);
  if (!m_tutorialDistrictHover->get_active() && m_tutorialPaperOrientation &&
      m_tutorialPaperOrientation->get_active()) {
    setVisible(m_tutorialPaperOrientation, true);
    setVisible(m_tutorialPaperOrientationPointer, true);
    m_tutorialPaperOrientation->set_active(false);
  }
}

// A left press hides the orientation hint only after it has been shown and retired; before that,
// the press does nothing here.
void DistributionOverlay::onLeftMousePressed() {
  if (!firstWeek() || !m_tutorialPaperOrientation) return;
  if (!m_tutorialPaperOrientation->get_active()) {
    setVisible(m_tutorialPaperOrientation, false);
    setVisible(m_tutorialPaperOrientationPointer, false);
  }
}

// Reports only when bounds reporting is on: the buttons, the paper and each slider, then the
// tray's entry zone under its own name.
void DistributionOverlay::reportBounds() const {
  if (!utility::BoundsReport::enabled()) return;
  std::vector<std::shared_ptr<vesk::Entity>> entities = {m_distributionBtn, m_sendToStoresBtn,
                                                         m_layoutBtn, m_layoutPaperPickedUp};
  for (const auto& panel : m_districts)
    if (panel && panel->get_slider()) entities.push_back(panel->get_slider());
  utility::BoundsReport::report(entities);
  if (m_articleTray) utility::BoundsReport::reportAs("article_tray_area", m_articleTray->m_trayArea);
  // The four knobs share a name; each is reported under its district's number.
  for (const auto& panel : m_districts)
    if (panel && panel->get_slider())
      utility::BoundsReport::reportAs("knob_" + std::to_string(panel->m_district),
                                      panel->get_slider()->m_knob);
}

// Registers the overlay by dotted name, with no base type table and no factory; the article count,
// last district and put-in flag are exposed by name.
const rt::TypeInfo& DistributionOverlay::classInfo() {
  using O = DistributionOverlay;
  static const rt::TypeInfo info =
      rt::TypeBuilder<O>("components.distribution.DistributionOverlay")
          .field("m_numArticles", &O::m_numArticles)
          .field("m_lastEnteredDistrict", &O::m_lastEnteredDistrict)
          .field("m_hasShownPutArticleTutorial", &O::m_hasShownPutArticleTutorial)
          .build();
  return info;
}

const rt::TypeInfo& DistributionOverlay::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
