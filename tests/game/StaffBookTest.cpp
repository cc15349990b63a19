// The open staff book: its four pages built from the journalists, the gauges and the stamp of
// the page shown, the tabs that turn the pages through the real dispatcher, and the slides in
// and out (a show during the slide-out keeps the book open).
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/layout/Employees.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/ui/FillBar.h"
#include "game/ui/SpriteButton.h"
#include "renderer/math/Rectangle.h"
#include "tests/game/BooksTestSupport.h"

namespace {

using components::Employees;
using layout_test::frameEntry;
using Log = std::vector<std::string>;

// Tabs of 30 by 40 (their active frames in the row below), portraits of 60 by 80, the stamp
// 50 by 20.
std::string bookFrames(const std::string& without = "") {
  // Builds the comma-joined atlas text for the book; a frame whose name equals `without` is left
  // out, so a test can build an atlas missing exactly that picture.
  std::string out;
  auto add = [&](const std::string& name, int x, int y, int w, int h) {
    if (name == without) return;
    // The comma goes only between entries, never before the first.
    out += (out.empty() ? "" : ",") + frameEntry(name, x, y, w, h);
  };
  // Each tab takes a column 60 wide: inactive frame at y 0, active at y 40, portrait at y 80. The
  // second tab's frames therefore sit at x 60, and the stamp sits below them all at (0, 200).
  int x = 0;
  for (const char* name : Employees::TAB_NAMES) {
    add(std::string(name) + "_inactive", x, 0, 30, 40);
    add(std::string(name) + "_active", x, 40, 30, 40);
    add(std::string(name) + "_portrait", x, 80, 60, 80);
    x += 60;
  }
  add("formerly_employed", 0, 200, 50, 20);
  return out;
}

// Fixture for the open book; the journalists' document is set up before any book is built, and
// `build` adds the atlases and font afterwards.
class StaffBookTest : public books_test::BooksTest {
 public:
  std::shared_ptr<vesk::Sprite> bookEntity;
  std::shared_ptr<Employees> book;

  void SetUp() override {
    BooksTest::SetUp();
    // Four journalists, one per page, each with a single perk unless a test replaces it through
    // setPerks.
    documents.text(JournalistManager::DOCUMENT,
                   "Name;Alignment;Suspicion;Perks\nAnne;0;0;a\nFrank;0;0;f\nPhil;0;0;p\n"
                   "Julie;0;0;j\n");
    documents.publish();
  }

  // The book of 320 by 220 at (100, 400), built from the given atlas frames and perks.
  void build(const std::string& frames = bookFrames(), bool gauges = true, bool font = true) {
    // The gauge atlas holds start, middle and end pieces 4, 1 and 4 wide. The flags leave the
    // gauge atlas or the font out so the error tests can check which piece is named.
    pack("employees", frames);
    if (gauges)
      pack("bar_small_normal", frameEntry("start", 0, 0, 4, 8) + "," +
                                   frameEntry("mid", 4, 0, 1, 8) + "," +
                                   frameEntry("end", 5, 0, 4, 8));
    if (font) addFont("handwritten_2");
    documents.publish();
    // The Employees component is built from the published "employees" bundle and added to a
    // 320-by-220 sprite at (100, 400).
    bookEntity = bookSprite("employees", 100, 400, 320, 220);
    book = std::make_shared<Employees>(ParcelManager::findTexturePackerBundle("employees"));
    bookEntity->add(book);
  }
  // Same order as in BuiltHiddenAndShowOpensTheCurrentPage: the scene is initialised, the book is
  // made active and visible, and only then is "show" fired.
  void open() {
    scene->init();
    bookEntity->set_active(true);
    bookEntity->set_visible(true);
    bookEntity->events->fire("show");
  }
  // Replaces one journalist's perk list; the tests call it before `build`.
  static void setPerks(int index, std::vector<std::string> perks) {
    JournalistManager::Get(index)->m_perks =
        std::make_shared<std::vector<std::string>>(std::move(perks));
  }
  // A visual counts as shown only when it is both visible and active.
  static bool shown(const std::shared_ptr<vesk::Visual>& v) { return v->visible && v->get_active(); }
  // A gauge is shown while its pieces belong to the scene.
  static bool shown(const std::shared_ptr<ui::FillBar>& bar) {
    return bar->m_barStart->get_scene() != nullptr;
  }
  // Which pages show their portrait and perk lines, as "0 1 2 3" marks.
  std::string pagesShown() const {
    // A page is marked "x" only when its portrait and every one of its perk lines are shown;
    // "x..." means only page 0 is open.
    std::string out;
    for (int k = 0; k < Employees::PAGES; ++k) {
      bool on = shown(book->get_portraits()[k]);
      for (const auto& line : book->get_tabElems()[k]) on = on && shown(line);
      out += on ? "x" : ".";
    }
    return out;
  }
  std::string tabFrames() const {
    std::string out;
    // A uv at y 40 is the active row of the atlas (see bookFrames), so "A" marks the selected tab
    // and "i" the others.
    for (const auto& tab : book->get_tabs()) out += tab->uv->y == 40 ? "A" : "i";
    return out;
  }
  // The middle of a tab on the screen.
  static double tabX() { return 100 + 315 - 15; }
};

// Freshly built, everything is hidden and tab 0 already has the active frame; "show" plays
// "open_handbook" and opens page 0 with its three gauges, with no stamp, because Anne has neither
// resigned nor is absent.
TEST_F(StaffBookTest, BuiltHiddenAndShowOpensTheCurrentPage) {
  setPerks(0, {"aa"});
  setPerks(1, {"ff"});
  build();
  scene->init();
  EXPECT_FALSE(bookEntity->visible);
  EXPECT_FALSE(bookEntity->get_active());
  for (const auto& tab : book->get_tabs()) EXPECT_FALSE(tab->visible || tab->get_active());
  EXPECT_EQ(pagesShown().find('x'), std::string::npos);
  EXPECT_FALSE(shown(book->get_happinessBar()));
  EXPECT_FALSE(shown(book->get_formerlyEmployed()));
  EXPECT_EQ(tabFrames(), "Aiii");

  bookEntity->set_active(true);
  bookEntity->set_visible(true);
  bookEntity->events->fire("show");
  EXPECT_EQ(takePlayed(), Log{"open_handbook"});
  for (const auto& tab : book->get_tabs()) EXPECT_TRUE(shown(tab));
  EXPECT_EQ(pagesShown(), "x...");
  for (const auto& bar : {book->get_happinessBar(), book->get_alignmentBar(),
                          book->get_suspicionBar()})
    EXPECT_TRUE(shown(bar));
  EXPECT_FALSE(shown(book->get_formerlyEmployed()));
}

// The tabs hang at x 315 with origin x 30 and at y 8, 48, 87 and 127 inside the book; tabX and the
// click heights in later tests are derived from these numbers.
TEST_F(StaffBookTest, TheTabsAndTheStampHangWhereTheBookPutsThem) {
  build();
  scene->init();
  const double ys[] = {8, 48, 87, 127};
  for (int i = 0; i < Employees::PAGES; ++i) {
    const auto& tab = book->get_tabs()[i];
    EXPECT_EQ(tab->get_name(), Employees::TAB_NAMES[i]);
    EXPECT_EQ(tab->get_pos()->x, 315);
    EXPECT_EQ(tab->get_pos()->y, ys[i]) << tab->get_name();
    EXPECT_EQ(tab->get_origin()->x, 30);
  }
  const auto& stamp = book->get_formerlyEmployed();
  EXPECT_EQ(stamp->get_pos()->x, 240);
  EXPECT_EQ(stamp->get_pos()->y, 110);
  EXPECT_EQ(stamp->get_origin()->x, 25);
  EXPECT_EQ(stamp->get_origin()->y, 25);
}

// The 9-character "aaaa bbbb" needs 144 > 131 and so breaks at the space into two rows, at y 35
// and 46. Row 2 (y 57) is left empty before the next perk, which makes "cc" perk_3 at y 68. Phil's
// "dd" is on page 2.
TEST_F(StaffBookTest, PerkLinesTakeARowEachWithAnEmptyRowBetweenPerks) {
  // At point size 16 a character of the square font is 16 wide: 8 fit in the 131 of a note.
  setPerks(0, {"aaaa bbbb", "cc"});
  setPerks(2, {"dd"});
  build();
  scene->init();
  struct Line {
    int page;
    const char* name;
    const char* text;
    double y;
  } lines[] = {{0, "perk_0_anne", "aaaa", 35},
               {0, "perk_1_anne", "bbbb", 46},
               {0, "perk_3_anne", "cc", 68},
               {2, "perk_0_phil", "dd", 35}};
  // Counts the lines checked so far on each page, so each expected line is matched to the next
  // element of its page.
  size_t onPage[Employees::PAGES] = {};
  for (const Line& l : lines) {
    const auto& text = book->get_tabElems()[l.page].at(onPage[l.page]++);
    EXPECT_EQ(text->get_name(), l.name);
    EXPECT_EQ(text->get_text(), l.text);
    EXPECT_EQ(text->get_bounds()->x, 173) << l.name;
    EXPECT_EQ(text->get_bounds()->y, l.y) << l.name;
    EXPECT_EQ(text->get_bounds()->w, 131) << l.name;
    EXPECT_EQ(text->get_bounds()->h, 8) << l.name;
  }
  EXPECT_EQ(book->get_tabElems()[0].size(), 3u);
  EXPECT_EQ(book->get_tabElems()[2].size(), 1u);
}

// Gauges are 111 wide with fractions dropped. Happiness 50 gives 55 (55.5) and 20 gives 22.
// Alignment maps -25..25 onto 0..111, so 0 gives 55. Suspicion 30 gives 33. Values beyond either
// end clamp to 0 or 111.
TEST_F(StaffBookTest, TheGaugesReadTheJournalistClampedToFullAndEmpty) {
  build();
  open();
  struct Case {
    double happiness, alignment, suspicion;
    int happinessWidth, alignmentWidth, suspicionWidth;  // of 111
  } cases[] = {{50, 0, 0, 55, 55, 0},     {100, 25, 100, 111, 111, 111},
               {150, 40, -10, 111, 111, 0}, {0, -25, 30, 0, 0, 33},
               {20, -60, 200, 22, 0, 111}};
  for (const Case& c : cases) {
    auto anne = JournalistManager::Get(0);
    anne->m_happiness = c.happiness;
    anne->m_alignment = c.alignment;
    anne->m_suspicion = c.suspicion;
    // Each case calls showTab(0) after changing Anne, so the gauges reread her values.
    book->showTab(0);
    EXPECT_EQ(book->get_happinessBar()->get_currentWidth(), c.happinessWidth) << c.happiness;
    EXPECT_EQ(book->get_alignmentBar()->get_currentWidth(), c.alignmentWidth) << c.alignment;
    EXPECT_EQ(book->get_suspicionBar()->get_currentWidth(), c.suspicionWidth) << c.suspicion;
  }
}

// Frank has resigned and Phil is absent for two weeks, so only pages 1 and 2 carry the stamp.
TEST_F(StaffBookTest, TheStampMarksAResignedOrAbsentJournalist) {
  build();
  JournalistManager::Get(1)->m_resigned = true;
  JournalistManager::Get(2)->m_weekAbscence = 2;
  open();
  const bool stamped[] = {false, true, true, false};
  for (int k = 0; k < Employees::PAGES; ++k) {
    book->showTab(k);
    EXPECT_EQ(shown(book->get_formerlyEmployed()), stamped[k]) << k;
  }
}

// Every page gets a perk so its "x" depends on its lines as well. Each click lands 20 below a
// tab's y (half its 40 height), and the order 0, 1, 3, 2 checks that any tab can be reached
// directly.
TEST_F(StaffBookTest, ATabReleaseTurnsToItsPageThroughTheDispatcher) {
  for (int i = 0; i < Employees::PAGES; ++i) setPerks(i, {"perk"});
  build();
  open();
  struct Click {
    double y;  // on the screen
    const char* pages;
    const char* frames;
    int current;
  } clicks[] = {{400 + 8 + 20, "x...", "Aiii", 0},
                {400 + 48 + 20, ".x..", "iAii", 1},
                {400 + 127 + 20, "...x", "iiiA", 3},
                {400 + 87 + 20, "..x.", "iiAi", 2}};
  for (const Click& c : clicks) {
    click(tabX(), c.y);
    EXPECT_EQ(pagesShown(), c.pages) << c.y;
    EXPECT_EQ(tabFrames(), c.frames) << c.y;
    EXPECT_EQ(book->get_currentTab(), c.current) << c.y;
  }
  // Only the uv changes: every tab keeps the size of its first frame.
  for (const auto& tab : book->get_tabs()) EXPECT_EQ(tab->size->y, 40);
}

// After the slide-out ends at 0.2, the click on the first tab does nothing, so the next "show"
// reopens Frank's page with his tab active.
TEST_F(StaffBookTest, TheNextOpeningShowsTheLastPageTurnedTo) {
  for (int i = 0; i < Employees::PAGES; ++i) setPerks(i, {"perk"});
  build();
  open();
  click(tabX(), 400 + 48 + 20);  // frank
  bookEntity->events->fire("hide");
  at(0.1);
  at(0.2);
  EXPECT_EQ(pagesShown(), "....");
  for (const auto& tab : book->get_tabs()) EXPECT_FALSE(shown(tab));
  click(tabX(), 400 + 8 + 20);  // a closed book's tabs take no click
  now = 0.5;
  bookEntity->events->fire("show");
  EXPECT_EQ(pagesShown(), ".x..");
  EXPECT_EQ(tabFrames(), "iAii");
}

// The slide-in ends by 0.2, bringing y from 400 to 320. The slide-out starts at 0.3 and ends at
// 0.5, and the pages close only then. 860 is the bottom edge of 640 plus half of 220 at ratio 2.
TEST_F(StaffBookTest, ShowAndHideSlideTheBookAndHideClosesThePagesAtTheEnd) {
  setPerks(0, {"perk"});
  build();
  open();
  at(0.1);
  at(0.2);
  EXPECT_EQ(bookEntity->get_pos()->y, 320);
  EXPECT_EQ(bookEntity->get_pos()->x, 100);
  takePlayed();
  now = 0.3;
  bookEntity->events->fire("hide");
  EXPECT_EQ(takePlayed(), Log{"close_handbook"});
  at(0.4);
  EXPECT_EQ(pagesShown(), "x...") << "the pages ride along until the slide ends";
  at(0.5);
  // The bottom edge plus half the book's height at ratio 2.
  EXPECT_EQ(bookEntity->get_pos()->y, 640 + 220);
  EXPECT_EQ(pagesShown(), "....");
  EXPECT_FALSE(shown(book->get_happinessBar()));
  EXPECT_TRUE(bookEntity->visible) << "the slide alone takes the book away";
}

// The end of a slide-out that a show interrupted must not close the book opened since.
TEST_F(StaffBookTest, AShowDuringTheSlideOutKeepsTheBookOpen) {
  setPerks(0, {"perk"});
  build();
  open();
  at(0.2);
  now = 0.3;
  bookEntity->events->fire("hide");
  at(0.4);
  bookEntity->events->fire("show");
  at(0.5);  // the hide would have ended here
  at(0.6);
  at(0.7);
  EXPECT_EQ(bookEntity->get_pos()->y, 320);
  EXPECT_EQ(pagesShown(), "x...");
  for (const auto& tab : book->get_tabs()) EXPECT_TRUE(shown(tab));
  EXPECT_TRUE(shown(book->get_happinessBar()));
}

// Page 7 is past the four pages, so every page is hidden, while the gauges and the stamp keep what
// they showed for Anne at open (happiness 100 gives the full 111).
TEST_F(StaffBookTest, ShowTabOutsideThePagesHidesThemAndKeepsTheGauges) {
  setPerks(0, {"perk"});
  build();
  JournalistManager::Get(0)->m_happiness = 100;
  JournalistManager::Get(0)->m_resigned = true;
  open();
  book->showTab(7);
  EXPECT_EQ(pagesShown(), "....");
  EXPECT_EQ(book->get_happinessBar()->get_currentWidth(), 111);
  EXPECT_TRUE(shown(book->get_happinessBar()));
  EXPECT_TRUE(shown(book->get_formerlyEmployed()));
}

// Each case starts from empty parcels and documents. Building succeeds, but _init throws a message
// that starts with "Employees" and names the missing piece; the frame and font names appear in
// quotes. destroy clears the book before the next case.
TEST_F(StaffBookTest, AMissingPictureOrFontIsNamedWhenTheBookIsBuilt) {
  struct Case {
    const char* missingFrame;
    bool gauges, font;
    const char* named;
  } cases[] = {{"phil_inactive", true, true, "\"phil_inactive\""},
               {"julie_portrait", true, true, "\"julie_portrait\""},
               {"formerly_employed", true, true, "\"formerly_employed\""},
               {"", false, true, "bar_small_normal"},
               {"", true, false, "\"handwritten_2\""}};
  for (const Case& c : cases) {
    ParcelManager::reset();
    documents = MemoryDocuments{};
    documents.text(JournalistManager::DOCUMENT,
                   "Name;Alignment;Suspicion;Perks\nAnne;0;0;a\nFrank;0;0;f\nPhil;0;0;p\n"
                   "Julie;0;0;j\n");
    build(bookFrames(c.missingFrame), c.gauges, c.font);
    try {
      bookEntity->_init();
      ADD_FAILURE() << c.named << " was not missed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("Employees", 0), 0u) << e.what();
    }
    bookEntity->destroy();
  }
}

// The staff list has only three journalists, so page 3 has no journalist, and the exact message is
// checked.
TEST_F(StaffBookTest, AMissingJournalistIsNamedWhenTheBookIsBuilt) {
  documents = MemoryDocuments{};
  documents.text(JournalistManager::DOCUMENT,
                 "Name;Alignment;Suspicion;Perks\nAnne;0;0;a\nFrank;0;0;f\nPhil;0;0;p\n");
  build();
  try {
    bookEntity->_init();
    ADD_FAILURE() << "the fourth journalist was not missed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Employees:: there is no journalist 3");
  }
}

// Adding the component to a plain entity succeeds; the error comes only at _init.
TEST_F(StaffBookTest, OnlyASpriteCarriesIt) {
  build();
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  plain->add(std::make_shared<Employees>(ParcelManager::findTexturePackerBundle("employees")));
  EXPECT_THROW(plain->_init(), std::runtime_error);
}

}  // namespace
