// The controls measured with a font: the text button's hit rectangle and callbacks, the numeric
// field's editing rules from fed mouse, key and text events, and a window fitted around a text.
#include "UITestSupport.h"
#include "engine/visuals/Draw.h"
#include "game/ui/NumField.h"
#include "game/ui/TextButton.h"
#include "game/ui/Window.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Rectangle;
using calvane::Vector;
using ui::NumField;
using ui::TextButton;
using utility::Resolution;

namespace {

using Log = std::vector<std::string>;

// At its own size 32: "W" advances 61, "I" 48, a space 20; lines are 36 apart.
calvane::BitmapFontPtr testFont() {
  const std::string data =
      "info face=\"t\" size=32\ncommon lineHeight=36 base=30\npage id=0 file=\"t.png\"\n"
      "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=20 page=0\n"
      "char id=87 x=0 y=0 width=61 height=32 xoffset=0 yoffset=0 xadvance=61 page=0\n"
      "char id=73 x=64 y=0 width=48 height=32 xoffset=0 yoffset=0 xadvance=48 page=0\n";
  auto f =
      calvane::BitmapFont::create(rt::Record::make({{"id", "fonts/t.fnt"}, {"font_data", data}}));
  f->apply_pages({calvane::Texture::create(
      rt::Record::make({{"id", "fonts/t.png"}, {"width", 128}, {"height", 32}}))});
  return f;
}

// Shares one test font across the tests and resets the layout-to-screen ratio to 1 before each
// test, so sizes stay unscaled unless a test initializes the resolution again.
class TextControlsTest : public UITest {
 public:
  calvane::BitmapFontPtr font;
  void SetUp() override {
    UITest::SetUp();
    font = testFont();
    vesk::Vesk::draw = std::make_shared<vesk::Draw>();
    // The layout drawn unscaled unless a test says otherwise.
    Resolution::initialize(Vector::create(480, 270), Vector::create(480, 270));
  }

  // Builds a text button from an options record. `extra` lets a test add fields such as pos or
  // color, and the name, text, font and point size are written into that same record. The name is
  // marked unique.
  std::shared_ptr<TextButton> button(const std::string& label, double pointSize = 8,
                                     rt::RecordPtr extra = nullptr) {
    auto o = extra ? extra : rt::Record::make();
    o->set("name", "btn");
    o->set("name_unique", true);
    o->set("text", label);
    o->set("font", font);
    o->set("point_size", pointSize);
    return vesk::Entity::create<TextButton>(o);
  }
};

using TextButtonTest = TextControlsTest;

// With ratio 3 (1440/480), pos (280,100) gives the corner (840,300). "WW" at size 8 measures 2 ×
// 15.25 = 30.5 by 9, tripled to 91.5 by 27. The text sits at x 0 in the button's own transform.
TEST_F(TextButtonTest, RectangleIsTheFontMeasureTimesTheRatioAtTheLabelsCorner) {
  Resolution::initialize(Vector::create(480, 270), Vector::create(1440, 810));
  auto b = button("WW", 8, rt::Record::make({{"pos", Vector::create(280, 100)}}));
  EXPECT_EQ(b->text->transform->get_parent(), b->transform);
  EXPECT_EQ(b->text->get_pos()->x, 0);
  EXPECT_EQ(b->m_bounds->x, 840);
  EXPECT_EQ(b->m_bounds->y, 300);
  EXPECT_DOUBLE_EQ(b->m_bounds->w, 3 * 30.5);
  EXPECT_DOUBLE_EQ(b->m_bounds->h, 3 * 9);
  // Under a parent scaled by the ratio the position is already scaled.
  auto menu = vesk::Entity::create(rt::Record::make({{"scale", Vector::create(3, 3)}}));
  // Re-parenting under the scale-3 entity and measuring again must not multiply the position a
  // second time, so the corner stays at (840,300).
  b->transform->set_parent(menu->transform);
  b->updateBounds();
  EXPECT_EQ(b->m_bounds->x, 840);
  EXPECT_EQ(b->m_bounds->y, 300);
}

TEST_F(TextButtonTest, MeasureTable) {
  // Size 16 doubles "WW" to 61 by 18. Letter spacing 4 widens "WW" from 30.5 to 31.5, and line
  // spacing 4 raises a single line from 9 to 10. Two lines measure 18, and an empty label still
  // measures one line, 9 high.
  struct Case {
    const char* label;
    double pointSize, letterSpacing, lineSpacing, w, h;
  } cases[] = {
      {"W", 8, 0, 0, 15.25, 9}, {"W\nI", 8, 0, 0, 0, 18},  // width: checked against the font below
      {"", 8, 0, 0, 0, 9},      {"WW", 16, 0, 0, 61, 18},
      {"WW", 8, 4, 0, 31.5, 9}, {"W", 8, 0, 4, 15.25, 10},
  };
  for (const auto& c : cases) {
    auto b = button(c.label, c.pointSize);
    b->text->set_letter_spacing(c.letterSpacing);
    b->text->set_line_spacing(c.lineSpacing);
    b->updateBounds();
    // A zero width in a row means the expected width is the font's own line width, as for "W\nI"
    // and the empty label.
    const double w = c.w ? c.w : font->width_of_line(c.label, c.pointSize, 0);
    EXPECT_DOUBLE_EQ(b->m_bounds->w, w) << c.label;
    EXPECT_DOUBLE_EQ(b->m_bounds->h, c.h) << c.label;
    // Both the button and its text are destroyed, since the text is an entity of its own under the
    // button's transform.
    b->destroy();
    b->text->destroy();
  }
}

// Changing the text leaves the bounds at the old width 15.25 until updateBounds measures again and
// gives 30.5.
TEST_F(TextButtonTest, NewStringWaitsForUpdateBounds) {
  auto b = button("W");
  b->text->set_text("WW");
  EXPECT_DOUBLE_EQ(b->m_bounds->w, 15.25);
  b->updateBounds();
  EXPECT_DOUBLE_EQ(b->m_bounds->w, 30.5);
}

// Bounds run from (10,10) over 30.5 by 9, so (20,15) and (21,15) are inside and (100,100) is not.
// No onDown is set, so the press logs nothing, and the second movement inside must not enter
// again.
TEST_F(TextButtonTest, MenuStyleHoverAndRelease) {
  Resolution::initialize(Vector::create(480, 270), Vector::create(480, 270));
  auto b = button("WW", 8,
                  rt::Record::make({{"pos", Vector::create(10, 10)},
                                    {"color", calvane::Color::create(1, 1, 1, 0.5)}}));
  Log log;
  b->set_onEnter([&log](const std::shared_ptr<ui::UIControl>& c) {
    std::static_pointer_cast<TextButton>(c)->text->color->a = 1.0;
    log.push_back("enter");
  });
  b->set_onExit([&log](const std::shared_ptr<ui::UIControl>& c) {
    std::static_pointer_cast<TextButton>(c)->text->color->a = 0.5;
    log.push_back("exit");
  });
  b->set_onUp([&log](const std::shared_ptr<ui::UIControl>&) { log.push_back("up"); });
  start();
  move(20, 15);
  EXPECT_EQ(b->text->color->a, 1.0);
  move(21, 15);
  down(21, 15);
  up(21, 15);
  move(100, 100);
  EXPECT_EQ(b->text->color->a, 0.5);
  EXPECT_EQ(log, (Log{"enter", "up", "exit"}));
}

// ---- the numeric field ----

class NumFieldTest : public TextControlsTest {
 public:
  // Counts onChange calls from every field the fixture builds.
  int changes = 0;
  // The bounds are 40 by 10 relative to the field's position, so by default clicks from (100,50)
  // to (140,60) fall inside.
  std::shared_ptr<NumField> field(const std::string& text = "0", double x = 100, double y = 50) {
    auto f = vesk::Entity::create<NumField>(
        rt::Record::make({{"name", "amount"},
                          {"text", text},
                          {"font", font},
                          {"point_size", 8},
                          {"pos", Vector::create(x, y)},
                          {"depth", 10},
                          {"bounds", Rectangle::create(0, 0, 40, 10)},
                          {"highlight_bounds", Rectangle::create(x - 2, y - 2, 44, 14)},
                          {"bg_color", calvane::Color::create(1, 1, 1, 0.8)}}));
    f->onChange = [this](const std::shared_ptr<NumField>&) { ++changes; };
    return f;
  }
  void type(const std::string& text) {
    auto e = std::make_shared<vesk::TextEvent>();
    e->text = text;
    // Typed text and key releases go through the scene, as the core hands them on, rather than
    // straight to the field.
    scene->textinput(rt::Value(e));
  }
  void key(int code) {
    auto e = std::make_shared<vesk::KeyEvent>();
    e->keycode = code;
    scene->keyup(rt::Value(e));
  }
  // A click is only the release, since the field acts on mouse up.
  void click(double x, double y) { up(x, y); }
};

// The value starts at 0 even when the text shows 42. The field starts inactive, with its
// background hidden at depth 9, one below the field's 10.
TEST_F(NumFieldTest, StartsAtZeroWhateverItShows) {
  auto zero = field("0");
  auto other = field("42", 300);
  start();
  EXPECT_EQ(zero->get_text(), "0");
  EXPECT_EQ(other->get_text(), "42");
  for (const auto& f : {zero, other}) {
    EXPECT_EQ(f->value, 0);
    EXPECT_EQ(f->oldValue, 0);
    EXPECT_FALSE(f->m_isActive);
    EXPECT_FALSE(f->m_background->visible);
    EXPECT_EQ(f->m_background->depth, 9);
  }
}

TEST_F(NumFieldTest, TypingDigitsUpToSix) {
  auto f = field();
  start();
  f->setActive();
  // The seventh digit is refused, so six changes are counted and oldValue holds the value before
  // the last accepted digit, 12345.
  for (const char* d : {"1", "2", "3", "4", "5", "6", "7"}) type(d);
  EXPECT_EQ(f->get_text(), "123456");
  EXPECT_EQ(f->value, 123456);
  EXPECT_EQ(f->oldValue, 12345);
  EXPECT_EQ(changes, 6);
}

TEST_F(NumFieldTest, EditsNormaliseTheText) {
  auto f = field();
  start();
  f->setActive();
  // Each step is an edit, followed by the text, value, oldValue and change count expected after
  // it. Typing "0" over "0" keeps "0" yet counts as a change. Backspace (8) on one digit leaves
  // "0" and still counts on "0". Letters, spaces and minus are refused without a change, and key
  // 65 changes nothing.
  struct Step {
    char kind;  // 't' type, 'k' key
    std::string text;
    int code;
    const char* shown;
    double value, old;
    int changes;
  } steps[] = {
      {'t', "0", 0, "0", 0, 0, 1},
      {'t', "5", 0, "5", 5, 0, 2},
      {'k', "", 8, "0", 0, 5, 3},
      {'k', "", 8, "0", 0, 0, 4},
      {'t', "a", 0, "0", 0, 0, 4},
      {'t', " ", 0, "0", 0, 0, 4},
      {'t', "-", 0, "0", 0, 0, 4},
      {'t', "7", 0, "7", 7, 0, 5},
      {'t', "0", 0, "70", 70, 7, 6},
      {'k', "", 65, "70", 70, 7, 6},
      {'k', "", 0x40000058, "70", 70, 7, 6},  // the number block's enter is not Return
  };
  for (const auto& s : steps) {
    if (s.kind == 't') type(s.text);
    if (s.kind == 'k') key(s.code);
    EXPECT_EQ(f->get_text(), s.shown) << s.kind << s.text << s.code;
    EXPECT_EQ(f->value, s.value) << s.kind << s.text << s.code;
    EXPECT_EQ(f->oldValue, s.old) << s.kind << s.text << s.code;
    EXPECT_EQ(changes, s.changes) << s.kind << s.text << s.code;
  }
  // Return (13) leaves edit mode.
  key(13);
  EXPECT_FALSE(f->m_isActive);
}

TEST_F(NumFieldTest, InactiveOrInvisibleFieldsIgnoreWhatTheyShould) {
  auto f = field("5");
  start();
  type("1");
  EXPECT_EQ(f->get_text(), "5");
  f->setActive();
  f->set_visible(false);
  type("1");  // accepted: typing does not look at visibility
  EXPECT_EQ(f->get_text(), "51");
  // While the field is hidden, key releases are ignored: backspace leaves "51" and Return does not
  // deactivate.
  key(8);
  key(13);
  EXPECT_EQ(f->get_text(), "51");
  EXPECT_TRUE(f->m_isActive);
  click(500, 500);  // a click on an invisible field changes nothing
  EXPECT_TRUE(f->m_isActive);
}

TEST_F(NumFieldTest, ClicksEnterAndLeaveEditMode) {
  auto f = field("0", 100, 50);
  start();
  struct Step {
    double x, y;
    bool active;
  } steps[] = {{120, 55, true},  {100, 50, true},   {140, 60, true},
               {141, 55, false}, {500, 500, false}, {110, 52, true}};
  // The area's edges are inclusive, so (100,50) and (140,60) keep the field active while (141,55)
  // leaves edit mode. The background is visible exactly while the field is active.
  for (const auto& s : steps) {
    click(s.x, s.y);
    EXPECT_EQ(f->m_isActive, s.active) << s.x << "," << s.y;
    EXPECT_EQ(f->m_background->visible, s.active) << s.x << "," << s.y;
  }
}

TEST_F(NumFieldTest, ClickAreaFollowsTheFieldWhenItMoves) {
  auto f = field("0", 100, 50);
  start();
  // Moving the field to x 300 moves its click area to 300..340 without any other call.
  f->get_pos()->set_x(300);
  click(120, 55);
  EXPECT_FALSE(f->m_isActive);
  click(320, 55);
  EXPECT_TRUE(f->m_isActive);
}

TEST_F(NumFieldTest, ClickAreaIsScaledByTheRatio) {
  // At ratio 2 the width 40 becomes 80 in world bounds. The test expects (179,69) to be inside, so
  // the area spans 100..180 by 50..70 from the unscaled position.
  Resolution::initialize(Vector::create(480, 270), Vector::create(960, 540));
  auto f = field("0", 100, 50);
  start();
  click(179, 69);
  EXPECT_TRUE(f->m_isActive);
  EXPECT_EQ(f->m_worldBounds->w, 80);
}

TEST_F(NumFieldTest, KeypadCodesEditInEitherMode) {
  auto f = field("42");
  start();
  // Keypad code 12 removes the last digit and 3 appends "3", both while inactive; 11 leaves edit
  // mode. Only the two edits count as changes.
  f->softKeyboardInput(12);
  EXPECT_EQ(f->get_text(), "4");
  f->softKeyboardInput(3);
  EXPECT_EQ(f->get_text(), "43");
  EXPECT_FALSE(f->m_isActive);
  f->setActive();
  f->softKeyboardInput(11);
  EXPECT_FALSE(f->m_isActive);
  EXPECT_EQ(changes, 2);
}

TEST_F(NumFieldTest, SetValueShowsTheNumberWithoutTellingTheOwner) {
  auto f = field();
  start();
  // set_value writes the text directly. It calls no onChange and leaves oldValue untouched, and
  // decimals and more than six digits are shown as they are.
  f->set_value(250);
  EXPECT_EQ(f->get_text(), "250");
  EXPECT_EQ(f->oldValue, 0);
  f->set_value(2.5);
  EXPECT_EQ(f->get_text(), "2.5");
  f->set_value(1234567);
  EXPECT_EQ(f->get_text(), "1234567");
  f->setActive();
  // With seven digits already shown, typing is refused.
  type("1");
  EXPECT_EQ(f->get_text(), "1234567");
  EXPECT_EQ(changes, 0);
  // Setting the value by name through reflection also updates the text.
  rt::set(*f, "value", rt::Value(12));
  EXPECT_EQ(f->get_text(), "12");
}

TEST_F(NumFieldTest, WithoutAChangeCallbackEditsStillApply) {
  auto f = field();
  // A null onChange is skipped, and the value still updates.
  f->onChange = nullptr;
  start();
  f->setActive();
  type("8");
  EXPECT_EQ(f->value, 8);
}

TEST_F(NumFieldTest, DestroyDropsTheBoxAndStopsListening) {
  auto f = field();
  start();
  // The background is kept in a local so its dropped flag can be read after the field is
  // destroyed.
  auto box = f->m_background;
  f->destroy();
  EXPECT_TRUE(box->dropped);
  click(120, 55);
  type("3");
  EXPECT_EQ(changes, 0);
}

// ---- a window fitted around a text ----

TEST_F(TextControlsTest, WindowFitsAroundATextByItsFont) {
  // The frame is 24 by 24 with right padding 3 and bottom padding 5, and each text sits at (3,3).
  // "WW\nI" is 30.5 by 18, giving 3+18+5 = 26 high and 36 wide where 3+30.5+3 is 36.5. A trailing
  // newline adds a line, 27 high, so the height becomes 35. An empty text is still one line, so
  // the window is 6 by 17.
  auto atlas = texture(64, 64);
  auto w = vesk::Entity::create<ui::Window>(
      rt::Record::make({{"texture", atlas},
                        {"frame", rt::Record::make({{"uv", Rectangle::create(0, 0, 24, 24)}})},
                        {"padding_right", 3},
                        {"padding_bottom", 5}}));
  struct Case {
    const char* label;
    double w, h;
  } cases[] = {{"WW\nI", 36, 26}, {"WW\nI\n", 36, 35}, {"", 6, 17}};
  for (const auto& c : cases) {
    auto t = vesk::Entity::create<vesk::Text>(rt::Record::make(
        {{"text", c.label}, {"font", font}, {"point_size", 8}, {"pos", Vector::create(3, 3)}}));
    w->addContent(t);
    w->fitToContent();
    EXPECT_EQ(w->get_size()->x, c.w) << c.label;
    EXPECT_EQ(w->get_size()->y, c.h) << c.label;
    // The text is removed and destroyed so the next case fits around its own text only.
    w->removeContent(t);
    t->destroy();
  }
}

}  // namespace
