/*
 * Builds and runs the staff book. `init` first checks every atlas frame, the gauge pack, the font
 * and the four journalists. It then creates three fill-bar gauges, a portrait and a tab button per
 * name, a shared stamp and each page's perk lines, and leaves all of it hidden. SHOW slides the
 * book in, shows the tabs and opens the page in `m_currentTab`. HIDE slides it away and, when that
 * slide ends, hides tabs and pages through `closePages`. A tab click goes through `selectTab`,
 * which redraws the page with `showTab` and switches every tab between its active and inactive
 * frame. `m_showTween` holds the hide's slide, so a show arriving during it can stop it first.
 */
#include "game/layout/Employees.h"

#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/OpinionBars.h"
#include "game/desk/DeskSupport.h"
#include "game/layout/LayoutSlide.h"
#include "game/layout/LayoutSupport.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/ui/FillBar.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/GameEvents.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

// Font of the wrapped perk lines; `init` checks it and `createTab` looks it up again for each
// page.
constexpr const char* PERK_FONT = "handwritten_2";
// Names both the atlas whose start, mid and end pieces are checked and the skin the three gauges
// are built from.
constexpr const char* GAUGE_PACK = "bar_small_normal";
constexpr const char* STAMP_FRAME = "formerly_employed";
// The `maxWidth` handed to each of the three fill bars.
constexpr double GAUGE_WIDTH = 111;

using FramePtr = vesk::importers::texturepacker::TexturePackerFramePtr;

// Turns a frame's uv into a rectangle, so `selectTab` can change a tab's picture in place instead
// of rebuilding the button.
calvane::RectanglePtr uvOf(const FramePtr& frame) {
  return calvane::Rectangle::create(frame->uv->x, frame->uv->y, frame->uv->w, frame->uv->h);
}

// Every frame, font and journalist the book draws from, before anything is built: a missing
// one is named now rather than failing when a page is first turned.
void checkEverythingNeeded(const AtlasBundlePtr& atlas) {
  // Four names times three suffixes: twelve frames, covering both tab states and the portrait for
  // each page.
  for (const char* name : Employees::TAB_NAMES)
    for (const char* suffix : {"_active", "_inactive", "_portrait"})
      desk::requireFrame(atlas, std::string(name) + suffix, Employees::NAME);
  desk::requireFrame(atlas, STAMP_FRAME, Employees::NAME);
  // The gauge pieces live in their own atlas, found by name, not in the book's bundle.
  auto gauges = desk::requirePack(GAUGE_PACK, Employees::NAME);
  for (const char* piece : {"start", "mid", "end"})
    desk::requireFrame(gauges, piece, Employees::NAME);
  layout::requireFont(Employees::NAME, PERK_FONT);
  // Only checks that each journalist exists; `createTab` still builds no lines for one without
  // perks.
  for (int i = 0; i < Employees::PAGES; ++i)
    if (!JournalistManager::Get(i))
      throw std::runtime_error(std::string(Employees::NAME) + ":: there is no journalist " +
                               std::to_string(i));
}

}  // namespace

const calvane::ColorPtr& Employees::TEXT_COLOR() {
  // Built once on first call and shared by every perk line: black with full alpha.
  static const calvane::ColorPtr color = calvane::Color::create(0, 0, 0, 1);
  return color;
}

// The bundle is kept because `selectTab` looks tab frames up again on every click.
Employees::Employees(AtlasBundlePtr employeesData)
    : vesk::Component(rt::Record::make({{"name", NAME}})),
      m_employeesData(std::move(employeesData)) {}

// The entity must be a sprite; its size, depth and transform place everything built below.
void Employees::init() {
  auto book = layout::requireSprite(NAME, get_entity());
  checkEverythingNeeded(m_employeesData);

  listen(*this, GameEvents::SHOW, &Employees::show);
  listen(*this, GameEvents::HIDE, &Employees::hide);
  // Lists are emptied before building so that a repeated `init` starts over instead of adding a
  // second set.
  m_currentTab = 0;
  m_tabs.clear();
  m_portraits.clear();
  for (auto& page : m_tabElems) page.clear();

  const auto& texture = m_employeesData->texture;
  auto frame = [&](const std::string& name) {
    return desk::requireFrame(m_employeesData, name, NAME);
  };
  // A book without a size yields 0, which puts the tabs at x -5 and the stamp at the book's
  // origin.
  const double width = book->size ? book->size->x : 0;
  const double height = book->size ? book->size->y : 0;

  auto skin = opinion::barSkin(GAUGE_PACK);
  // Each gauge is a fill bar at x 32 and the given y, two above the book's depth and parented to
  // it, so it slides with the book.
  auto gauge = [&](const char* name, double y) {
    auto bar = vesk::Entity::create<ui::FillBar>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(POLITICAL_ALIGNMENT_INDENTATION, y)},
                          {"maxWidth", GAUGE_WIDTH},
                          {"skin", skin},
                          {"depth", book->depth + 2}}));
    bar->transform->set_parent(book->transform);
    return bar;
  };
  // The three gauges stand 25 apart: y 130, 155 and 180.
  m_happinessBar = gauge("happiness_bar", 130);
  m_alignmentBar = gauge("alignment_bar", 155);
  m_suspicionBar = gauge("suspicion_bar", 180);

  // The portraits are pushed in `TAB_NAMES` order and all sit at (20, 1); `showTab` uses that
  // order to show only page k's portrait.
  for (const char* name : TAB_NAMES) {
    const std::string portrait = std::string(name) + "_portrait";
    auto options = rt::Record::make(
        {{"name", portrait},
         {"texture", texture},
         {"pos", calvane::Vector::create(PORTRAIT_INDENTATION, PORTRAIT_HEIGHT)},
         {"origin", calvane::Vector::create(0, 0)},
         {"centered", false},
         {"scale", calvane::Vector::create(1, 1)},
         {"depth", book->depth + 1},
         {"parent", book}});
    desk::putFrame(options, frame(portrait));
    m_portraits.push_back(vesk::Entity::create<vesk::Sprite>(options));
  }

  // Tabs hang to the left of their place on the book's right edge, one under the other; the
  // third overlaps the second by a pixel.
  double y = 8;
  for (int i = 0; i < PAGES; ++i) {
    const std::string name = TAB_NAMES[i];
    // Only tab 0 starts on its active frame, matching `m_currentTab` reset to 0 above.
    auto first = frame(name + (i == 0 ? "_active" : "_inactive"));
    if (i == 2) y -= 1;
    // The origin at the frame's width makes `pos` the tab's right edge, so every tab ends 5 left
    // of the book's right edge.
    auto options = rt::Record::make({{"name", name},
                                     {"texture", texture},
                                     {"origin", calvane::Vector::create(first->size->x, 0)},
                                     {"centered", false},
                                     {"scale", calvane::Vector::create(1, 1)},
                                     {"depth", book->depth + 1},
                                     {"pos", calvane::Vector::create(width - 5, y)}});
    desk::putFrame(options, first);
    auto tab = vesk::Entity::create<ui::SpriteButton>(options);
    tab->transform->set_parent(book->transform);
    // A weak pointer keeps the button's callback from holding the component alive; once the
    // component is gone, a click does nothing.
    std::weak_ptr<Employees> self = std::dynamic_pointer_cast<Employees>(shared_from_this());
    tab->set_onUp([self, i](const std::shared_ptr<ui::SpriteButton>&) {
      if (auto c = self.lock()) c->selectTab(i);
    });
    m_tabs.push_back(tab);
    // The step uses the height of this tab's starting frame; if each tab frame is 40 high, the
    // tabs start at y 8, 48, 87 and 127.
    y += first->size->y;
  }

  auto stamp = frame(STAMP_FRAME);
  // The stamp is one sprite for all pages, centred at three quarters of the book's width and half
  // its height.
  auto stampOptions = rt::Record::make(
      {{"name", STAMP_FRAME},
       {"texture", texture},
       {"pos", calvane::Vector::create(0.75 * width, 0.5 * height)},
       // The width for both: the stamp turns about a point on its diagonal.
       {"origin", calvane::Vector::create(stamp->size->x / 2, stamp->size->x / 2)},
       {"centered", false},
       {"scale", calvane::Vector::create(1, 1)},
       {"depth", book->depth + 2},
       {"parent", book}});
  desk::putFrame(stampOptions, stamp);
  m_formerlyEmployed = vesk::Entity::create<vesk::Sprite>(stampOptions);
  // Starts hidden; only `showTab` reveals it, for a resigned journalist on the current page.
  desk::setShown(m_formerlyEmployed, false, false);

  // Tabs and book stay hidden until the first SHOW.
  setTabsShown(false);
  desk::setShown(book, false, false);

  // Perk lines are made last and then hidden together with the gauges and stamp by `hideAllTabs`.
  for (int i = 0; i < PAGES; ++i) createTab(i, TAB_NAMES[i]);
  hideAllTabs();
}

// Only drops the references; nothing built is removed from the scene.
void Employees::ondestroy() {
  m_tabs.clear();
  for (auto& page : m_tabElems) page.clear();
  m_portraits.clear();
  m_happinessBar = m_alignmentBar = m_suspicionBar = nullptr;
  m_formerlyEmployed = nullptr;
  m_showTween = nullptr;
}

// An index outside 0..3, a non-sprite entity, a missing journalist or a null perk list leaves the
// page without lines.
void Employees::createTab(int index, const std::string& name) {
  if (index < 0 || index >= PAGES) return;
  auto book = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  auto journalist = JournalistManager::Get(index);
  auto perks = journalist ? journalist->get_perks() : nullptr;
  if (!book || !perks) return;
  auto font = layout::requireFont(NAME, PERK_FONT);
  int row = 0;
  // Each perk is wrapped to 131 wide at size 16; wrapped line r sits in an 8-high box at y 35 +
  // 11r. With perks wrapping to 2 and 1 lines, rows land at y 35, 46 and then 68, row 2 being the
  // gap.
  for (const std::string& perk : *perks) {
    for (const std::string& line :
         utility::DocumentUtils::wrapTextToBoundsArray(perk, NOTES_WIDTH, FONT_SIZE, font)) {
      auto text = vesk::Entity::create<vesk::Text>(rt::Record::make(
          {{"name", "perk_" + std::to_string(row) + "_" + name},
           {"color", TEXT_COLOR()},
           {"text", line},
           {"align", calvane::TextAlign::left},
           {"align_vertical", calvane::TextAlign::bottom},
           {"point_size", FONT_SIZE},
           {"bounds", calvane::Rectangle::create(NOTES_INDENTATION,
                                                 NOTES_OFFEST * row + NOTES_HEIGHT, NOTES_WIDTH,
                                                 ROW_HEIGHT)},
           {"depth", book->depth + 1},
           {"font", rt::Value(font)}}));
      text->transform->set_parent(book->transform);
      m_tabElems[index].push_back(text);
      ++row;
    }
    // An empty row between two perks.
    ++row;
  }
}

void Employees::showTab(int index) {
  for (const auto& bar : {m_happinessBar, m_alignmentBar, m_suspicionBar})
    if (bar) bar->show();
  // Walks all four pages so that the previous page's lines and portrait are hidden as the new one
  // shows.
  for (int k = 0; k < PAGES; ++k) {
    const bool current = k == index;
    for (const auto& line : m_tabElems[k]) desk::setShown(line, current, current);
    // Guarded because fewer portraits exist if `init` stopped early.
    if (k < static_cast<int>(m_portraits.size()))
      desk::setShown(m_portraits[k], current, current);
    if (!current) continue;
    // Values are read anew at every page turn, so the gauges follow the journalist's current
    // state.
    auto journalist = JournalistManager::Get(k);
    // Without a journalist the gauges and stamp keep what the last shown page set; the report is
    // made once.
    if (!journalist) {
      utility::reportOnce("Employees: there is no journalist " + std::to_string(k) +
                          "; the gauges keep their values");
      continue;
    }
    // Happiness and suspicion are read as 0..100; alignment is centred, so 0 fills half, -25
    // empties, 25 fills, and 10 gives 0.7.
    if (m_happinessBar) m_happinessBar->set_fillPercentage(journalist->get_happiness() / 100);
    if (m_alignmentBar) m_alignmentBar->set_fillPercentage(journalist->get_alignment() / 50 + 0.5);
    if (m_suspicionBar) m_suspicionBar->set_fillPercentage(journalist->get_suspicion() / 100);
    // The stamp is shared, so it is set again for every page shown.
    const bool resigned = journalist->get_resigned();
    desk::setShown(m_formerlyEmployed, resigned, resigned);
  }
}

void Employees::hideAllTabs() {
  for (const auto& page : m_tabElems)
    for (const auto& line : page) desk::setShown(line, false, false);
  for (const auto& portrait : m_portraits) desk::setShown(portrait, false, false);
  for (const auto& bar : {m_happinessBar, m_alignmentBar, m_suspicionBar})
    if (bar) bar->hide();
  desk::setShown(m_formerlyEmployed, false, false);
}

// `showTab` runs first; then every tab gets its frame anew, active only for `index`.
void Employees::selectTab(int index) {
  showTab(index);
  for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
    const std::string frame = std::string(TAB_NAMES[i]) + (i == index ? "_active" : "_inactive");
    m_tabs[i]->set_uv(uvOf(desk::requireFrame(m_employeesData, frame, NAME)));
  }
  // Stored last so the next SHOW reopens this page.
  m_currentTab = index;
}

void Employees::setTabsShown(bool shown) {
  for (const auto& tab : m_tabs) desk::setShown(tab, shown, shown);
}

// Runs when the hide's slide ends; clearing `m_showTween` keeps a later show from stopping a
// finished tween.
void Employees::closePages() {
  setTabsShown(false);
  hideAllTabs();
  m_showTween = nullptr;
}

void Employees::show(const rt::Value&) {
  layout::playSound("open_handbook");
  if (m_showTween) {
    // A hide still sliding: stop it, so that its end does not close the book opened now.
    vesk::tween::Actuate::stop(m_showTween, false, false);
    closePages();
  }
  // Slides the book to half the screen's height.
  layout::slide(get_entity(), false, utility::Resolution::PercentageToPos(0, 50)->y, false);
  setTabsShown(true);
  showTab(m_currentTab);
}

void Employees::hide(const rt::Value&) {
  layout::playSound("close_handbook");
  auto book = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  const double height = book && book->size ? book->size->y : 0;
  // Target is the bottom of the screen plus half the book's height scaled by the resolution's
  // ratio; a sizeless book slides to the bottom edge.
  m_showTween = layout::slide(book, false,
                              utility::Resolution::PercentageToPos(0, 100)->y +
                                  height * 0.5 * utility::Resolution::get_ratio()->y,
                              false);
  // With no tween, nothing ever calls `closePages`, so the tabs and page stay as they are.
  if (!m_showTween) return;
  std::weak_ptr<Employees> self = std::dynamic_pointer_cast<Employees>(shared_from_this());
  // The completion holds only a weak pointer, so a destroyed component is not called.
  m_showTween->onComplete(rt::Value(rt::Function([self](const rt::Args&) {
    if (auto c = self.lock()) c->closePages();
    return rt::Value();
  })));
}

const rt::TypeInfo& Employees::classInfo() {
  // Runtime registration: the factory reads argument 0 as the atlas bundle, and `selectTab` stays
  // unreachable by name.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Employees>("components.Employees", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<Employees>(rt::arg(a, 0).object_as<AtlasBundle>());
          })
          .field("m_currentTab", &Employees::m_currentTab)
          .field("m_formerlyEmployed", &Employees::m_formerlyEmployed)
          .field("m_happinessBar", &Employees::m_happinessBar)
          .field("m_alignmentBar", &Employees::m_alignmentBar)
          .field("m_suspicionBar", &Employees::m_suspicionBar)
          .method("createTab",
                  [](Employees& c, const rt::Args& a) {
                    c.createTab(rt::Convert<int>::from(rt::arg(a, 0)),
                                rt::Convert<std::string>::from(rt::arg(a, 1)));
                  })
          .method("showTab",
                  [](Employees& c, const rt::Args& a) {
                    c.showTab(rt::Convert<int>::from(rt::arg(a, 0)));
                  })
          .method("hideAllTabs", [](Employees& c, const rt::Args&) { c.hideAllTabs(); })
          .method("show", [](Employees& c, const rt::Args& a) { c.show(rt::arg(a, 0)); })
          .method("hide", [](Employees& c, const rt::Args& a) { c.hide(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& Employees::type_info() const {
  return classInfo();
}

}  // namespace components
