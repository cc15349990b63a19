/*
 * Builds the printing room from the "print" atlas as two views switched by a pair of tab buttons.
 * The layout view holds the backdrop, the layout paper and one miniature per journalist holding an
 * article. The district view holds the print button, the map entity and the distribution tab
 * entity. onenter builds everything in onCompleteLoad and ends on the layout view, and onleave
 * destroys what the three member lists hold. switchTabs restyles the buttons and calls showLayout
 * or showDistrictOpinion, each of which turns one list on and the other off, and the print button
 * runs tryEndTurn, which needs a filled page and at least one distributed token before handing
 * over to the coffee break.
 */
#include "game/screens/DistributionState.h"

#include <string>

#include "engine/core/Audio.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "game/desk/DeskSupport.h"
#include "engine/resources/TexturePackerSpriteAnimation.h"
#include "game/components/CityMap.h"
#include "game/components/Lookup.h"
#include "game/components/MessagePrompt.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ObjectTween.h"
#include "game/components/OpinionWindow.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/components/SpriteCursor.h"
#include "game/distribution/DistributionTab.h"
#include "game/distribution/TokenStack.h"
#include "game/layout/LayoutPage.h"
#include "game/layout/LayoutPaper.h"
#include "game/model/JournalistManager.h"
#include "game/model/Journalist.h"
#include "game/model/PolygonImporter.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/SoftNumericKeyboard.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace screenstates {

namespace {

using components::desk::requireFrame;
// Named in the error for a missing frame.
constexpr const char* PRINT_JSON = "assets/textures/packs/print.json";

namespace tp = vesk::importers::texturepacker;
using calvane::Vector;

// Scene name of the layout paper sprite. The same constant names the sprite when it is built and
// finds its LayoutPaper component in showLayout, showDistrictOpinion and tryEndTurn, so the
// lookups follow any rename.
constexpr const char* PAPER = "layout_paper_picked_up";
constexpr const char* PAPER_OUTLINE = "assets/polygons/layout_paper_picked_up.txt";
// switchTabs swaps these two depths between the tab buttons, so the active tab always holds
// TAB_DEPTH_ABOVE and the other holds TAB_DEPTH_BELOW.
constexpr double TAB_DEPTH_BELOW = 58;
constexpr double TAB_DEPTH_ABOVE = 59;
// Miniatures per row in constructLayoutPages; a row wraps after this many placed pages.
constexpr int COLUMNS = 2;

// Looks the frame up through requireFrame and wraps its record as a value, so it can go into the
// option records of LayoutPaper and LayoutPage.
rt::Value frameValue(const AtlasBundlePtr& pack, const std::string& name) {
  return rt::Value(ui::frameRecord(requireFrame(pack, name, PRINT_JSON)));
}

// Returns an empty line-loop geometry at `depth`. Callers fill in its points through
// PolygonImporter and hand it to MouseEvents as a hit area.
calvane::geometry::GeometryPtr outline(double depth) {
  return calvane::geometry::Geometry::create(rt::Record::make(
      {{"primitive_type", calvane::PrimitiveType::line_loop}, {"depth", depth}}));
}

// "paper_3" holds article 3.
int articleIndexOf(const std::string& name) {
  // Splits at the first underscore, so "paper_12" gives 12. A name with no underscore, or a tail
  // stoi cannot read such as "paper_x", gives -1, since invalid_argument and out_of_range are both
  // caught, while "paper_3b" gives 3 because stoi stops at the first non-digit. -1 is also the
  // index journalists report for no article.
  const auto cut = name.find('_');
  if (cut == std::string::npos) return -1;
  try {
    return std::stoi(name.substr(cut + 1));
  } catch (const std::exception&) {
    return -1;
  }
}

// Null entries are skipped. SHOW or HIDE is fired before the active flag changes, and only sprites
// also get their visibility set.
void switchEntity(const std::shared_ptr<vesk::Entity>& entity, bool on) {
  if (!entity) return;
  utility::fire(entity, on ? GameEvents::SHOW : GameEvents::HIDE);
  entity->set_active(on);
  if (auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(entity)) sprite->set_visible(on);
}

}  // namespace

DistributionState::DistributionState(const rt::RecordPtr& options)
    : ScreenState(named(options, "DistributionState")) {}

// Builds the whole screen at once; onCompleteLoad ignores the payload.
void DistributionState::onenter(const rt::Value& payload) {
  onCompleteLoad(payload);
}

void DistributionState::onleave(const rt::Value& payload) {
  clear();
  ScreenState::onleave(payload);
}

void DistributionState::onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) {
  if (isF12(event)) handOverToMenu();
}

void DistributionState::onCompleteLoad(const rt::Value&) {
  // Kept in a member because switchTabs looks tab frames up again later. With no atlas nothing is
  // built, and switchTabs then returns at its guard.
  m_pack = screenAtlas("print");
  const auto& pack = m_pack;
  if (!pack) return;
  auto ratio = utility::Resolution::get_ratio();
  auto [W, H] = screenSize();
  auto at = [](double x, double y) { return Vector::create(x, y); };
  // Every sprite made through this helper takes the resolution ratio as its scale.
  auto sprite = [&](const std::string& name, const std::string& frame,
                    const calvane::VectorPtr& pos, const calvane::VectorPtr& origin,
                    double depth) {
    return frameSprite(pack, frame,
                       rt::Record::make({{"name", name},
                                         {"pos", pos},
                                         {"origin", origin},
                                         {"scale", at(ratio->x, ratio->y)},
                                         {"depth", depth}}));
  };
  auto size = [&](const std::string& frame) { return requireFrame(pack, frame, PRINT_JSON)->size; };

  // The layout backdrop is anchored at the top-left corner and passed to constructLayoutPages as
  // the parent transform of every miniature.
  auto layout = sprite("layout", "layout", utility::Resolution::PercentageToPos(0, 0), at(0, 0), 53);
  constructLayoutPages(pack, layout->transform);
  m_layoutelements.push_back(layout);

  auto printSize = size("print");
  // Anchored at the bottom-right screen corner, with the origin 20 and 25 frame units in from the
  // frame's bottom-right corner.
  auto print = frameSprite<ui::SpriteButton>(
      pack, "print",
      rt::Record::make({{"name", "print"},
                        {"pos", utility::Resolution::PercentageToPos(100, 100)},
                        {"origin", at(printSize->x - 20, printSize->y - 25)},
                        {"scale", at(ratio->x, ratio->y)},
                        {"depth", 101}}));
  print->set_onUp([this](const std::shared_ptr<ui::SpriteButton>&) {
    // Presses are ignored while the soft numeric keyboard is shown.
    if (!ui::SoftNumericKeyboard::IsVisible()) tryEndTurn();
  });
  auto hover = std::make_shared<components::ObjectTween>();
  print->add(hover);
  // The hover target is 16 units up and to the left of the button's resting position.
  hover->set_hoverTween(at(print->get_pos()->x - 16, print->get_pos()->y - 16));
  print->add(std::make_shared<components::MouseEvents>());
  utility::fire(print, GameEvents::ACTIVATE);
  m_distributionElements.push_back(print);

  auto bgSize = size("background");
  // Centred on the screen at depth 0 through an origin of half the frame size.
  auto background = sprite("background", "background", utility::Resolution::PercentageToPos(50, 50),
                           at(bgSize->x / 2, bgSize->y / 2), 0);
  // A hit area over the full W by H screen rectangle at depth 100, so the background takes mouse
  // events anywhere; it is tagged "desk" and given a ReturnToOriginDrop.
  auto window = outline(100);
  utility::PolygonImporter::polygonsToGeometry(*window, {at(0, 0), at(W, 0), at(W, H), at(0, H)},
                                               Vector(1, 1));
  background->add(std::make_shared<components::MouseEvents>(window));
  background->add(std::make_shared<components::ObjectIdentifier>("desk"));
  background->add(std::make_shared<components::ReturnToOriginDrop>());

  // Centres a span of 474 scaled units and shifts it right by 175 scaled units. At W = 1920 and
  // ratio 1 this is 175 + (1920 - 474) / 2 = 898. The left props are placed from the same value.
  const double mapX = 175 * ratio->x + (W - 474 * ratio->x) / 2;
  auto map = vesk::Entity::create(rt::Record::make(
      {{"name", "map_entity"}, {"pos", at(mapX, utility::Resolution::PercentageToPos(50, 50)->y)}}));
  map->add(std::make_shared<components::map::Map>());
  m_distributionElements.push_back(map);

  auto p1 = size("layout_paper_picked_up_p1");
  auto paperPos = utility::Resolution::PercentageToPos(75, 50);
  // The origin is the p1 frame's far corner, and the position adds half the scaled frame size to
  // the point at 75% across and 50% down. With the origin scaled along with the sprite, the
  // paper's centre therefore lands on that point.
  auto paper = sprite(PAPER, "layout_paper_picked_up_p1",
                      at(paperPos->x + p1->x * ratio->x / 2, paperPos->y + p1->y * ratio->y / 2),
                      at(p1->x, p1->y), 10);
  paper->set_visible(true);
  auto paperOutline = calvane::geometry::Geometry::create(rt::Record::make(
      {{"primitive_type", calvane::PrimitiveType::line_loop},
       {"depth", 110},
       {"origin", at(0, 0)}}));
  // The hit outline is read from a polygon file and parented to the paper's transform, so it
  // follows the paper when it moves.
  utility::PolygonImporter::loadToGeometry(*paperOutline, PAPER_OUTLINE, Vector(1, 1));
  paperOutline->transform->set_parent(paper->transform);
  paper->add(std::make_shared<components::MouseEvents>(paperOutline));
  paper->add(std::make_shared<components::ObjectIdentifier>("layout_paper"));
  // The page-turn animation is parsed from the atlas data by frame prefix and only gets the atlas
  // texture when parsing succeeded. A null result is still passed on as nextAnim.
  auto pageTurn = tp::TexturePackerSpriteAnimation::parse(pack->packData,
                                                          "turn_page/turn_page_1/turn_page_1_");
  if (pageTurn) pageTurn->set("texture", pack->texture);
  auto layoutPaper = std::make_shared<components::LayoutPaper>(rt::Record::make({
      {"p1", frameValue(pack, "layout_paper_picked_up_p1")},
      {"p2", frameValue(pack, "layout_paper_picked_up_p2")},
      {"fake_text", frameValue(pack, "fake_text")},
      {"nextAnim", rt::Value(pageTurn)},
  }));
  paper->add(layoutPaper);
  layoutPaper->initPages(4);
  m_layoutelements.push_back(paper);

  // The props are not added to any list, so tab switches and clear leave them untouched. The left
  // one starts 40 scaled units left of mapX, and the right one's origin at its frame width lines
  // it up with the right screen edge.
  sprite("props_left", "props_left", at(mapX - 40 * ratio->x, utility::Resolution::PercentageToPos(0, 0)->y),
         at(0, 0), 5);
  sprite("props_right", "props_right", utility::Resolution::PercentageToPos(100, 0),
         at(size("props_right")->x, 0), 5);

  auto screen = vesk::Vesk::get_screen();
  // Starts at the current screen cursor position, or at 0,0 when there is no screen or cursor. The
  // origin comes from the frame's own origin when the atlas gives one.
  auto cursorPos = screen && screen->cursor ? screen->cursor->get_pos() : at(0, 0);
  auto cursorFrame = requireFrame(pack, "article_cursor", PRINT_JSON);
  auto cursor = sprite("cursor", "article_cursor", at(cursorPos->x, cursorPos->y),
                       cursorFrame->origin ? at(cursorFrame->origin->x, cursorFrame->origin->y)
                                           : at(0, 0),
                       60);
  cursor->add(std::make_shared<components::SpriteCursor>(pack->packData));
  utility::fire(cursor, GameEvents::CURSOR_HIDE);

  auto tabEntity = vesk::Entity::create(rt::Record::make({{"name", "distribution_tab"}}));
  auto tab = std::make_shared<components::distribution::DistributionTab>(false);
  tabEntity->add(tab);
  m_distributionElements.push_back(tabEntity);

  // Each button sits at the tab component's width scaled by the ratio, and on release it calls
  // switchTabs with its own flag.
  auto tabButton = [&](const std::string& name, const std::string& frame, double y, double depth,
                       bool layoutTab) {
    auto button = frameSprite<ui::SpriteButton>(
        pack, frame,
        rt::Record::make({{"name", name},
                          {"pos", at(tab->width * ratio->x, y)},
                          {"origin", at(0, 0)},
                          {"scale", at(ratio->x, ratio->y)},
                          {"depth", depth}}));
    button->set_active(true);
    button->set_onUp([this, layoutTab](const std::shared_ptr<ui::SpriteButton>&) {
      switchTabs(layoutTab);
    });
    return button;
  };
  // The initial frames and depths match the layout view that onCompleteLoad ends on. The
  // distribution button starts inactive, at the top and below; the layout button starts active, 74
  // scaled units down and above.
  m_distributionTabBtn = tabButton("distribution_tab_btn", "distribution_tab_inactive", 0,
                                   TAB_DEPTH_BELOW, false);
  m_layoutTabBtn =
      tabButton("layout_tab_btn", "layout_tab_active", 74 * ratio->y, TAB_DEPTH_ABOVE, true);

  // Prompts are centred at depth 100 and start hidden; only tryEndTurn shows them.
  auto prompt = [&](const std::string& name, const std::string& frame) {
    auto s = size(frame);
    auto made = sprite(name, frame, utility::Resolution::PercentageToPos(50, 50),
                       at(s->x / 2, s->y / 2), 100);
    made->add(std::make_shared<components::MessagePrompt>());
    made->set_visible(false);
    return made;
  };
  m_noPapersPrompt = prompt("no_papers_prompt", "no_articles_in_paper");
  m_noDistributionPrompt = prompt("no_distribution_prompt", "no_distributed_papers");

  constructWeekEnd();
  // The layout view is shown last, so the district elements built above start switched off.
  showLayout();
}

void DistributionState::constructLayoutPages(const AtlasBundlePtr& pack,
                                             const std::shared_ptr<calvane::Transform>& parent) {
  // A null journalist list leaves the layout without miniatures.
  auto journalists = JournalistManager::Instance()->get_journalists();
  if (!journalists) return;
  // Slots run at x = 15 + 75 * column from y = 40 and move down 110 per full row, so the first
  // three articles land at (15, 40), (90, 40) and (15, 150). Null journalists and those with index
  // -1 take no slot.
  double y = 40;
  int column = 0;
  for (const auto& journalist : *journalists) {
    if (!journalist) continue;
    const int index = journalist->get_articleIndex();
    if (index == -1) continue;
    // The "paper_<index>" name is what articleIndexOf reads back when tabs switch.
    m_layoutPages.push_back(createLayoutPage(pack, parent, "paper_" + std::to_string(index),
                                             15 + 75 * column, y, index));
    if (++column == COLUMNS) {
      column = 0;
      y += 110;
    }
  }
}

std::shared_ptr<vesk::Sprite> DistributionState::createLayoutPage(
    const AtlasBundlePtr& pack, const std::shared_ptr<calvane::Transform>& parent,
    const std::string& name, double x, double y, int articleIndex) {
  // Built with scale 1 at depth 54 under `parent`. The hit rectangle spans the page's size and is
  // parented to the page, and the page is tagged "paper".
  auto page = frameSprite(pack, "article",
                          rt::Record::make({{"name", name},
                                            {"pos", Vector::create(x, y)},
                                            {"origin", Vector::create(0, 0)},
                                            {"scale", Vector::create(1, 1)},
                                            {"depth", 54}}));
  page->transform->set_parent(parent);
  auto area = outline(110);
  utility::PolygonImporter::createRectanglePolygon(0, 0, page->size->x, page->size->y, *area);
  area->transform->set_parent(page->transform);
  page->add(std::make_shared<components::MouseEvents>(area));
  page->add(std::make_shared<components::ObjectIdentifier>("paper"));
  page->add(std::make_shared<components::ReturnToOriginDrop>());
  page->add(std::make_shared<components::LayoutPage>(rt::Record::make(
      {{"articleIndex", articleIndex}, {"fake_text", frameValue(pack, "fake_text")}})));
  return page;
}

void DistributionState::constructWeekEnd() {
  auto window = vesk::Entity::create(rt::Record::make({{"name", "opinion_window"}}));
  // The window entity is not kept in any list; its callback hands over to the coffee break.
  window->add(std::make_shared<components::opinion::OpinionWindow>([this] { handOverToCoffee(); }));
}

void DistributionState::tweenWeekEndScreen() {
  handOverToCoffee();
}

void DistributionState::handOverToCoffee() {
  // Mouse handling is reset before the hand-over. With show_load absent the loading band shows,
  // and the coffee break is entered with empty data and new_game false. The envelope sound plays
  // only when audio exists.
  MouseEventHandler::Reset();
  handOver(HandOver::make("CoffeeState", ParcelManager::COFFEE_BREAK_BUNDLE, std::nullopt,
                          EnterWith::make(rt::Value(), false)));
  if (vesk::Vesk::audio) vesk::Vesk::audio->play("envelope_sound");
}

void DistributionState::showLayout() {
  // Turns layout elements on and district elements off. Any miniature whose article index the
  // layout paper already holds is left alone; if no paper is found, every miniature is switched
  // on.
  for (const auto& e : m_layoutelements) switchEntity(e, true);
  for (const auto& e : m_distributionElements) switchEntity(e, false);
  auto paper = components::sceneComponent<components::LayoutPaper>(PAPER, components::LayoutPaper::NAME);
  for (const auto& page : m_layoutPages)
    if (!paper || !paper->containsArticleIndex(articleIndexOf(page->name))) switchEntity(page, true);
}

void DistributionState::showDistrictOpinion() {
  // Mirrors showLayout: miniatures already placed on the paper keep their state and the rest are
  // switched off.
  for (const auto& e : m_layoutelements) switchEntity(e, false);
  for (const auto& e : m_distributionElements) switchEntity(e, true);
  auto paper = components::sceneComponent<components::LayoutPaper>(PAPER, components::LayoutPaper::NAME);
  for (const auto& page : m_layoutPages)
    if (!paper || !paper->containsArticleIndex(articleIndexOf(page->name))) switchEntity(page, false);
}

void DistributionState::switchTabs(bool layout) {
  // Needs both buttons and the atlas, so it does nothing if onCompleteLoad returned early.
  if (!m_distributionTabBtn || !m_layoutTabBtn || !m_pack) return;
  auto uv = [&](const std::string& frame) {
    auto r = requireFrame(m_pack, frame, PRINT_JSON)->uv;
    return calvane::Rectangle::create(r->x, r->y, r->w, r->h);
  };
  // Each branch gives the chosen tab its active frame and the higher depth, and gives the other
  // tab its inactive frame and the lower depth.
  if (layout) {
    m_layoutTabBtn->set_uv(uv("layout_tab_active"));
    m_distributionTabBtn->set_uv(uv("distribution_tab_inactive"));
    m_layoutTabBtn->set_depth(TAB_DEPTH_ABOVE);
    m_distributionTabBtn->set_depth(TAB_DEPTH_BELOW);
    showLayout();
  } else {
    m_distributionTabBtn->set_uv(uv("distribution_tab_active"));
    m_layoutTabBtn->set_uv(uv("layout_tab_inactive"));
    showDistrictOpinion();
    m_layoutTabBtn->set_depth(TAB_DEPTH_BELOW);
    m_distributionTabBtn->set_depth(TAB_DEPTH_ABOVE);
  }
}

void DistributionState::tryEndTurn() {
  auto paper = components::sceneComponent<components::LayoutPaper>(PAPER, components::LayoutPaper::NAME);
  // A missing paper counts as no filled pages. Only the first failing check shows a prompt, and
  // this method never hides it again.
  if (!paper || paper->get_filledPages() == 0) {
    if (m_noPapersPrompt) m_noPapersPrompt->set_visible(true);
    return;
  }
  int distributed = 0;
  // The token counts of the four district stacks are summed; a stack not found in the scene adds
  // nothing.
  for (const char* stack : {"district_amount_north_stack", "district_amount_west_stack",
                            "district_amount_east_stack", "district_amount_south_stack"})
    if (auto tokens = components::sceneComponent<components::distribution::TokenStack>(
            stack, components::distribution::TokenStack::NAME))
      distributed += tokens->get_tokenCount();
  if (distributed == 0) {
    if (m_noDistributionPrompt) m_noDistributionPrompt->set_visible(true);
    return;
  }
  tweenWeekEndScreen();
}

void DistributionState::clear() {
  // Distribution and layout entities are destroyed with the default call and miniatures with
  // destroy(false). Emptying the lists afterwards makes a second clear do nothing.
  for (const auto& e : m_distributionElements)
    if (e) e->destroy();
  for (const auto& e : m_layoutelements)
    if (e) e->destroy();
  for (const auto& page : m_layoutPages)
    if (page) page->destroy(false);
  m_distributionElements.clear();
  m_layoutelements.clear();
  m_layoutPages.clear();
}

}  // namespace screenstates
