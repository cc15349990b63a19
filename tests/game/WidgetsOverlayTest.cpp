// The help overlay held up by Tab, the sold-papers note on the city map and the tooltip that
// follows the pointer.
#include "UITestSupport.h"
#include "WidgetsSupport.h"
#include "game/components/MapNote.h"
#include "game/components/Tooltip.h"
#include "game/components/TutorialOverlay.h"
#include "game/model/ParcelManager.h"
#include "platform/input/Keycodes.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"

using calvane::Vector;

namespace {

// Wraps a key event that carries only its keycode in a runtime value, the form that the scene's
// keydown and keyup take.
rt::Value key(int code) {
  auto e = std::make_shared<vesk::KeyEvent>();
  e->keycode = code;
  return rt::Value(e);
}

constexpr int TAB = zerv::system::input::Keycodes::tab;

// The design resolution of 480 x 270 on a 960 x 540 screen gives a scale of 2 and a screen
// midpoint of (480, 270). The atlas holds one 100 x 60 frame named help_desk.
class TutorialOverlayTest : public UITest {
 public:
  std::shared_ptr<vesk::Entity> holder;
  std::shared_ptr<components::TutorialOverlay> overlay;

  void SetUp() override {
    UITest::SetUp();
    utility::Resolution::initialize(Vector::create(480, 270), Vector::create(960, 540));
    auto atlas = widgets_support::installAtlas("tutorial", 256, 256, {{"help_desk", 0, 0, 100, 60}});
    holder = vesk::Entity::create(rt::Record::make({{"name", "tutorial"}}));
    // The offset (10, -20) is doubled by the resolution scale, so the picture sits at (480 + 20,
    // 270 - 40).
    overlay = std::make_shared<components::TutorialOverlay>(atlas->packData, atlas->texture,
                                                            "help_desk", Vector::create(10, -20));
    // The overlay is added but not initialised. Until start() runs it has no sprite, which the
    // first test relies on.
    holder->add(overlay);
  }
  void TearDown() override {
    // installAtlas stores the atlas in CREATED_BUNDLES, so clearing it keeps this atlas out of
    // later suites.
    ParcelManager::CREATED_BUNDLES.clear();
    UITest::TearDown();
  }
  // Keys go through the scene, as they would in play, so the overlay only sees them once it is
  // listening.
  void press(int code) { scene->keydown(key(code)); }
  void release(int code) { scene->keyup(key(code)); }
  // This is false while the sprite has not been built, not only while it is hidden.
  bool shown() const { return overlay->m_sprite && overlay->m_sprite->visible; }
};

// Before init no sprite exists and the overlay is not active, so Tab changes nothing.
TEST_F(TutorialOverlayTest, BeforeInitKeysDoNothing) {
  press(TAB);
  EXPECT_EQ(overlay->m_sprite, nullptr);
  EXPECT_FALSE(overlay->m_active);
}

// The origin of (50, 30) is half of the 100 x 60 frame, so the picture is centred on its position.
// The picture starts hidden at depth 1000.
TEST_F(TutorialOverlayTest, ThePictureIsCentredOnTheMidpointShiftedByTheScaledOffset) {
  start();
  auto picture = overlay->m_sprite;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_name(), "help_desk");
  EXPECT_EQ(picture->get_pos()->x, 480 + 20);
  EXPECT_EQ(picture->get_pos()->y, 270 - 40);
  EXPECT_EQ(picture->get_origin()->x, 50);
  EXPECT_EQ(picture->get_origin()->y, 30);
  EXPECT_EQ(picture->depth, 1000);
  EXPECT_FALSE(picture->visible);
}

// Only Tab counts. A second press while Tab is held still leaves one hold, and releasing a
// different key does not take the picture down.
TEST_F(TutorialOverlayTest, TabHoldsThePictureUpAndOtherKeysDoNothing) {
  start();
  press(zerv::system::input::Keycodes::tab + 1);
  EXPECT_FALSE(shown());
  press(TAB);
  press(TAB);
  EXPECT_TRUE(shown());
  release(TAB + 1);
  EXPECT_TRUE(shown());
  release(TAB);
  EXPECT_FALSE(shown());
}

// "hide" blocks later presses but not the release of a hold already under way. "show" lets Tab
// work again.
TEST_F(TutorialOverlayTest, HideSwitchesTabOffButReleasingStillTakesThePictureDown) {
  start();
  press(TAB);
  holder->events->fire("hide");
  EXPECT_TRUE(shown());
  release(TAB);
  EXPECT_FALSE(shown());
  press(TAB);
  EXPECT_FALSE(shown());
  holder->events->fire("show");
  press(TAB);
  EXPECT_TRUE(shown());
}

// Once the component is removed, its key handling no longer runs.
TEST_F(TutorialOverlayTest, RemovedItHearsNoKeys) {
  start();
  holder->remove(components::TutorialOverlay::NAME);
  press(TAB);
  EXPECT_FALSE(shown());
}

// This reuses the atlas that SetUp installed, with no offset argument. The frame name "nope" is
// not in it, so _init throws.
TEST_F(TutorialOverlayTest, AFrameMissingFromTheAtlasIsNamed) {
  auto atlas = ParcelManager::CREATED_BUNDLES["tutorial"];
  auto other = vesk::Entity::create(rt::Record::make({{"name", "other"}}));
  other->add(std::make_shared<components::TutorialOverlay>(atlas->packData, atlas->texture, "nope"));
  EXPECT_THROW(other->_init(), std::runtime_error);
}

class MapNoteTest : public UITest {};

// Each case checks that the text is the sold number alone, whatever the trend. The text is one
// depth above the note (5 gives 6) and is a child of the note's transform. It is hidden and
// inactive until "show", and hidden again by "hide".
TEST_F(MapNoteTest, TheNumberHangsFromTheNoteAndAppearsOnlyOnShow) {
  struct Case {
    int sold;
    double trend;
    const char* text;
  };
  for (Case c : {Case{1250, 0.3, "1250"}, Case{-40, -7, "-40"}}) {
    // Each case gets its own note name, so the entities in the loop do not share a name.
    auto note = widgets_support::sprite(std::string("note_") + c.text, 60, 60);
    note->set_depth(5);
    auto component = std::make_shared<components::MapNote>(c.sold, c.trend);
    note->add(component);
    note->_init();
    auto text = component->m_salesText;
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get_text(), c.text);
    EXPECT_EQ(text->get_name(), component->name + "_sales_text");
    EXPECT_EQ(text->depth, 6);
    EXPECT_EQ(text->transform->get_parent(), note->transform);
    EXPECT_FALSE(text->visible);
    EXPECT_FALSE(text->get_active());
    note->events->fire("show");
    EXPECT_TRUE(text->visible);
    EXPECT_TRUE(text->get_active());
    note->events->fire("hide");
    EXPECT_FALSE(text->visible);
  }
}

// On an entity that is not a sprite, no sales text is made, even after "show".
TEST_F(MapNoteTest, OnAnEntityThatIsNoSpriteNothingIsWritten) {
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  auto note = std::make_shared<components::MapNote>(3, 0);
  plain->add(note);
  plain->_init();
  plain->events->fire("show");
  EXPECT_EQ(note->m_salesText, nullptr);
}

// The screen core supplies the cursor and the 960 x 540 screen. The resolution sets a scale of 2,
// and the desk atlas carries the 12 x 12 tooltip frame.
class TooltipTest : public UITest {
 public:
  widgets_support::ScreenCore screen;
  std::shared_ptr<calvane::BitmapFont> font;

  void SetUp() override {
    UITest::SetUp();
    screen.start();
    utility::Resolution::initialize(Vector::create(480, 270), Vector::create(960, 540));
    widgets_support::installAtlas("desk", 256, 256, {{"tooltip", 0, 0, 12, 12}});
    font = calvane::BitmapFont::create(rt::Record::make({{"id", "assets/fonts/test.fnt"}}));
  }
  void TearDown() override {
    // The bundles are cleared before the core is stopped, which keeps the desk atlas out of other
    // suites.
    ParcelManager::CREATED_BUNDLES.clear();
    screen.stop();
    UITest::TearDown();
  }
  void pointer(double x, double y) { screen.pointer(x, y); }
  // The entity name is a parameter so that two tooltips built in one test do not share a name.
  std::shared_ptr<components::Tooltip> tooltip(const rt::RecordPtr& options,
                                               const std::string& entity = "stamp") {
    auto e = vesk::Entity::create(rt::Record::make({{"name", entity}}));
    auto t = std::make_shared<components::Tooltip>(options);
    e->add(t);
    e->_init();
    return t;
  }
};

// The constructor itself refuses a record without a font, before any entity is involved.
TEST_F(TooltipTest, WithoutAFontNothingIsBuilt) {
  try {
    components::Tooltip t(rt::Record::make({{"text", "hello"}}));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Tooltip:: Font is null");
  }
}

// The tooltip scales the caller's own pos vector in place, so (10, 20) becomes (20, 40). The
// window starts hidden at depth 499.
TEST_F(TooltipTest, ThePositionIsScaledInTheCallersRecordAndTheWindowStartsHidden) {
  auto pos = Vector::create(10, 20);
  auto options = rt::Record::make({{"text", "Stamp"}, {"font", font}, {"pos", pos},
                                   {"follow_mouse", false}});
  auto t = tooltip(options);
  EXPECT_EQ(pos->x, 20);
  EXPECT_EQ(pos->y, 40);
  EXPECT_EQ(t->get_window()->get_pos()->x, 20);
  EXPECT_FALSE(t->get_window()->get_visible());
  EXPECT_FALSE(t->m_isShowing);
  EXPECT_EQ(t->get_window()->get_depth(), 499);
  // With no follow_mouse given, true is written back into the record. A numeric text of 42 is kept
  // as the string "42".
  auto defaults = rt::Record::make({{"text", 42}, {"font", font}});
  auto d = tooltip(defaults, "other");
  EXPECT_TRUE(defaults->get("follow_mouse").to_flag());
  EXPECT_EQ(d->m_string, "42");
}

// With follow_mouse false, entering shows the window and an update leaves it at its scaled
// position, not at the pointer. Exiting hides it.
TEST_F(TooltipTest, FixedItShowsWhereItWasPlacedAndNeverMoves) {
  auto t = tooltip(rt::Record::make({{"text", "Stamp"}, {"font", font},
                                     {"pos", Vector::create(10, 20)}, {"follow_mouse", false}}));
  pointer(300, 300);
  t->get_entity()->events->fire("mouse.on_enter");
  EXPECT_TRUE(t->get_window()->get_visible());
  t->update(0.016);
  EXPECT_EQ(t->get_window()->get_pos()->x, 20);
  EXPECT_EQ(t->get_window()->get_pos()->y, 40);
  t->get_entity()->events->fire("mouse.on_exit");
  EXPECT_FALSE(t->get_window()->get_visible());
}

// A following window sits 10 pixels right of and below the pointer, so (100, 100) gives (110,
// 110). Near the corner it is pushed back inside the screen.
TEST_F(TooltipTest, FollowingItStaysBesideThePointerAndInsideTheRightAndBottomEdges) {
  auto t = tooltip(rt::Record::make({{"text", "Stamp"}, {"font", font}}));
  auto window = t->get_window();
  pointer(100, 100);
  // The update does not move a window that is not shown, so it stays at x = 0.
  t->update(0.016);  // not shown yet: nothing moves
  EXPECT_EQ(window->get_pos()->x, 0);
  t->get_entity()->events->fire("mouse.on_enter");
  EXPECT_EQ(window->get_pos()->x, 110);
  EXPECT_EQ(window->get_pos()->y, 110);
  // The window's size is doubled by the resolution scale, so the clamp puts its far edges on 960
  // and 540: x = 960 - w, y = 540 - h.
  const double w = window->get_size()->x * 2, h = window->get_size()->y * 2;
  pointer(955, 535);
  t->update(0.016);
  EXPECT_EQ(window->get_pos()->x, 960 - w);
  EXPECT_EQ(window->get_pos()->y, 540 - h);
}

}  // namespace
