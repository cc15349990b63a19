// The horizontal slider: its record, the value's clamps, cap and hundredths, the bar's layout,
// a drag through the real dispatcher (the change callback reads the new value), and its pieces'
// lives; then the vertical fill bar's layout.
#include <stdexcept>

#include "UITestSupport.h"
#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "game/ui/HorizontalSlider.h"
#include "game/ui/VerticalFillBar.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Batcher.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "tests/game/ModelTestSupport.h"

using calvane::Rectangle;
using calvane::Vector;
using ui::FillBarSkin;
using ui::HorizontalSlider;
using ui::HorizontalSliderSkin;
using ui::VerticalFillBar;

namespace {

// Builds one skin frame: the texture rectangle starting at (x, 0), w by h, drawn at that same
// size. For example, frame(5, 4, 8) is the 4-pixel middle piece lying between the 5-pixel start
// and end pieces.
rt::RecordPtr frame(double x, double w, double h) {
  return rt::Record::make({{"uv", Rectangle::create(x, 0, w, h)}, {"size", Vector::create(w, h)}});
}

// Each test gets a core whose 960 by 640 screen supplies the cursor that pointer() moves, a sound
// document holding only the click_slider row, and a skin whose three bar frames lie side by side
// across x 0 to 14 of a 32 by 8 texture, next to a 10 by 12 knob.
class SliderTest : public UITest {
 public:
  std::shared_ptr<HorizontalSliderSkin> skin;
  std::shared_ptr<vesk::Core> core;
  MemoryDocuments documents;

  void SetUp() override {
    UITest::SetUp();
    core = vesk::Core::create(nullptr, nullptr);
    // pointer() writes to core->screen->cursor, so the screen must exist before any press or move.
    core->screen = vesk::Screen::create(core.get(), 960, 640);
    documents.text(Sounds::DOCUMENT,
                   "Event ( in-game );Sound;Volume\n"
                   "click_slider;sounds/ui/click_slider.wav;1\n");
    documents.publish();
    // Both singletons are dropped so that each test starts with fresh instances once the document
    // is published.
    Sounds::Drop();
    MouseEventHandler::Drop();
    skin = std::make_shared<HorizontalSliderSkin>();
    skin->fillBarTexture = texture(32, 8);
    skin->fillBarStart = frame(0, 5, 8);
    skin->fillBarMid = frame(5, 4, 8);
    skin->fillBarEnd = frame(9, 5, 8);
    // The knob has its own texture, which lets the first test check that only the fill bar's
    // texture has its clamp changed.
    skin->sliderTexture = texture(16, 16, "knob.png");
    skin->slider = frame(0, 10, 12);
  }
  void TearDown() override {
    MouseEventHandler::Drop();
    Sounds::Drop();
    MemoryDocuments::unpublish();
    // The scene is emptied while the core still exists; only then is the core released.
    scene->empty();
    core = nullptr;
    UITest::TearDown();
  }

  // maxWidth 212 after the knob's 10 + 2 come off.
  std::shared_ptr<HorizontalSlider> slider(
      std::initializer_list<std::pair<std::string, rt::Value>> extra = {}) {
    // The slider takes the knob's width (10) plus 2 off maxWidth, so 224 leaves 212 pixels of
    // travel.
    auto o = rt::Record::make({{"name", "slider"}, {"skin", skin}, {"maxWidth", 212 + 12}});
    // Extra entries replace or add keys, for example a position or a different maxWidth.
    for (const auto& [k, v] : extra) o->set(k, v);
    return vesk::Entity::create<HorizontalSlider>(o);
  }

  void pointer(double x, double y) {
    // The cursor is moved and one handler update runs, so the dispatcher knows the new position
    // before the press arrives.
    core->screen->cursor->set_internal(Vector::create(x, y));
    MouseEventHandler::OnUpdate(1.0 / 60);
  }
  // Presses the knob of `s` through the dispatcher, the pointer at its position plus `dx`.
  void pressKnob(const HorizontalSlider& s, double dx = 0) {
    // The point lies one pixel inside the knob's left edge, in window coordinates. For example, a
    // slider at (100, 50) filled to 0.3 has its knob at 63.6, so x is 164.6.
    const double x = s.m_knob->get_pos()->x + s.get_pos()->x + dx + 1;
    pointer(x, s.get_pos()->y + 3);
    auto e = std::make_shared<vesk::MouseEvent>();
    e->button = vesk::MouseButton::left;
    e->pos = Vector::create(x, s.get_pos()->y + 3);
    // The press goes through MouseEventHandler rather than straight to the slider, so the slider's
    // hit test is part of what is tested.
    MouseEventHandler::OnMouseDown(e);
  }
  int inBatcher(const vesk::SpritePtr& s) const {
    int n = 0;
    // Counts the sprite's batcher entries that are the renderer's batcher. An expired entry locks
    // to null and adds nothing, so 1 means drawn once and 0 means not drawn.
    for (const auto& weak : s->geometry->batchers) n += weak.lock() == renderer->batcher;
    return n;
  }
  bool inScene(const vesk::EntityPtr& e) const {
    // Matches members of the scene by pointer identity.
    for (const auto& m : scene->_members)
      if (m == e) return true;
    return false;
  }
};

TEST_F(SliderTest, ReservedWidthLosesTheKnobAndTheRecordIsCompleted) {
  // The record passed in is edited in place: maxWidth becomes 212 as a double, and depth 0 is
  // added.
  auto o = rt::Record::make({{"skin", skin}, {"maxWidth", 224}});
  auto s = vesk::Entity::create<HorizontalSlider>(o);
  EXPECT_EQ(o->get("maxWidth"), rt::Value(212.0));
  EXPECT_EQ(s->get_maxWidth(), 212);
  EXPECT_EQ(o->get("depth"), rt::Value(0));
  // At zero fill the pieces keep their natural widths: start 0 to 5, mid 5 to 9, end from 9.
  EXPECT_EQ(s->m_barEnd->get_pos()->x, 9);  // natural sizes side by side
  EXPECT_EQ(s->m_knob->get_pos()->x, 0);
  EXPECT_EQ(s->m_knob->get_origin()->y, 2);
  EXPECT_EQ(s->m_knob->depth, 3);
  EXPECT_EQ(s->m_barEnd->depth, 1);
  EXPECT_EQ(s->get_fillPercentage(), 0);
  EXPECT_EQ(s->get_currentWidth(), 0);
  // Only the fill bar's texture gets its horizontal clamp set to 10497.
  EXPECT_EQ(skin->fillBarTexture->get_clamp_s(), 10497);
  EXPECT_NE(skin->sliderTexture->get_clamp_s(), 10497);
}

TEST_F(SliderTest, ValuesAreClampedCappedAndKeptInHundredths) {
  auto s = slider();
  struct Case {
    double limit, given, stored;
  } cases[] = {{1, 0.456, 0.46}, {1, 0.125, 0.13}, {1, -0.2, 0}, {1, 1.3, 1}, {0.4, 0.7, 0.4}};
  for (const auto& c : cases) {
    s->percentageLimit = c.limit;
    s->setFill(c.given);
    EXPECT_DOUBLE_EQ(s->get_fillPercentage(), c.stored) << c.given;
    // The knob sits at travel times value. For example, 212 × 0.46 = 97.52.
    EXPECT_DOUBLE_EQ(s->m_knob->get_pos()->x, 212 * c.stored) << c.given;
  }
  s->percentageLimit = 1;
  // set_fillPercentage returns and stores the raw 1.3, but the layout uses the clamped value: the
  // knob and the bar both stop at 212.
  EXPECT_EQ(s->set_fillPercentage(1.3), 1.3);
  EXPECT_EQ(s->m_knob->get_pos()->x, 212);
  EXPECT_EQ(s->get_currentWidth(), 212);
  // The layout rounds 0.39667 to 0.40, putting the knob at 84.8, while the stored property, read
  // through reflection, stays 0.39667.
  s->set_fillPercentage(0.39667);
  EXPECT_DOUBLE_EQ(s->m_knob->get_pos()->x, 212 * 0.4);
  EXPECT_EQ(rt::get(*s, "fillPercentage"), rt::Value(0.39667));
}

TEST_F(SliderTest, BarLayoutAtWidths) {
  // A maxWidth of 212 leaves 200 of travel, so the bar's width is fill × 200. For example, 0.06
  // gives 12.
  auto s = slider({{"maxWidth", 200 + 12}});
  struct Case {
    double fill;
    int width;
    double midWidth, endX;
  } cases[] = {
      {0.5, 100, 97, 95}, {0.04, 8, 0, 5}, {0.05, 10, 0, 5}, {0.06, 12, 9, 7}, {0, 0, 0, 5}};
  for (const auto& c : cases) {
    s->setFill(c.fill);
    EXPECT_EQ(s->get_currentWidth(), c.width) << c.fill;
    EXPECT_EQ(s->m_barMid->size->x, c.midWidth) << c.fill;
    EXPECT_EQ(s->m_barEnd->get_pos()->x, c.endX) << c.fill;
    EXPECT_EQ(s->m_barMid->get_pos()->x, 5) << c.fill;
    // No piece is hidden, even at zero width.
    EXPECT_TRUE(s->m_barStart->visible && s->m_barMid->visible && s->m_barEnd->visible);
  }
  // Without repeat, the mid piece keeps its source width of 4 and is stretched.
  EXPECT_EQ(s->m_barMid->uv->w, 4);  // stretched, not tiled
  // The skin is shared, so a change made after construction takes effect at the next setFill.
  skin->fillBarRepeat = true;
  s->setFill(0.5);
  EXPECT_EQ(s->m_barMid->uv->w, 90);
}

TEST_F(SliderTest, OneLargeDragSetsTheValueBeforeTheCallbackReadsIt) {
  // The slider stands at (100, 50), so the knob's window x is 100 plus its local x.
  auto s = slider({{"pos", Vector::create(100, 50)}});
  std::vector<double> seen;
  s->set_onChange([&seen](const std::shared_ptr<HorizontalSlider>& self) {
    seen.push_back(self->get_fillPercentage());
  });
  start();
  s->setFill(0.3);
  pressKnob(*s);
  EXPECT_TRUE(s->m_draggingKnob);
  // Pressing the knob starts the drag and darkens the knob's red channel to 0.5.
  EXPECT_EQ(s->m_knob->color->r, 0.5);
  // One jump of the pointer to 90 % of the travel.
  move(100 + 212 * 0.3 + 1 + 212 * 0.6, 400);
  ASSERT_EQ(seen.size(), 1u);
  // The callback runs once and already sees 0.9. The value is therefore stored before the callback
  // is called, even for a single move across 60% of the travel.
  EXPECT_DOUBLE_EQ(seen[0], 0.9);
  EXPECT_DOUBLE_EQ(s->get_fillPercentage(), 0.9);
  // Past the end: held at the full bar.
  move(2000, 0);
  EXPECT_DOUBLE_EQ(seen.back(), 1);
  EXPECT_EQ(s->m_knob->get_pos()->x, 212);
  // The release is made with the right button.
  up(2000, 0, vesk::MouseButton::right);  // any button ends the drag
  EXPECT_FALSE(s->m_draggingKnob);
  EXPECT_EQ(s->m_knob->color->r, 1);
  // After the drag ends, moves no longer call the callback.
  move(100, 50);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SliderTest, DragIsHeldAtTheLimit) {
  auto s = slider();
  s->percentageLimit = 0.4;
  start();
  pressKnob(*s);
  // From the press at x 1, a move to 150 asks for about 0.70 of the travel, but percentageLimit
  // holds the value at 0.4, with the knob at 84.8.
  move(150, 0);
  EXPECT_DOUBLE_EQ(s->get_fillPercentage(), 0.4);
  EXPECT_DOUBLE_EQ(s->m_knob->get_pos()->x, 212 * 0.4);
}

TEST_F(SliderTest, NoDragWithoutAPressOnTheKnob) {
  auto s = slider();
  int changes = 0;
  s->set_onChange([&changes](const std::shared_ptr<HorizontalSlider>&) { ++changes; });
  start();
  // A move and a release with no press on the knob change nothing.
  move(100, 0);
  up(100, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(s->get_fillPercentage(), 0);
  // Without a change callback a drag still moves the value.
  s->set_onChange(nullptr);
  pressKnob(*s);
  move(107, 0);
  EXPECT_DOUBLE_EQ(s->get_fillPercentage(), 0.5);
}

TEST_F(SliderTest, NoTravelMeansAnEmptySlider) {
  // The knob's width plus 2 reserved, or less: no travel at all.
  auto exact = slider({{"maxWidth", 12}, {"pos", Vector::create(0, 0)}});
  auto less = slider({{"maxWidth", 5}, {"pos", Vector::create(0, 100)}});
  EXPECT_EQ(exact->get_maxWidth(), 0);
  // maxWidth is not clamped at zero: 5 − 12 gives −7.
  EXPECT_EQ(less->get_maxWidth(), -7);
  start();
  for (const auto& s : {exact, less}) {
    pressKnob(*s);
    // The press still starts a drag, but with no positive travel the value stays 0 after the move.
    ASSERT_TRUE(s->m_draggingKnob);
    move(80, s->get_pos()->y);
    EXPECT_EQ(s->get_fillPercentage(), 0);
    up(80, 0);
  }
}

TEST_F(SliderTest, DepthVisibilityAndMaximum) {
  // Built at depth 10, then set to 3: start and mid follow to 3, end goes to 5, and the knob ends
  // at 13.
  auto s = slider({{"depth", 10}});
  s->set_depth(3);
  EXPECT_EQ(s->m_barStart->depth, 3);
  EXPECT_EQ(s->m_barMid->depth, 3);
  EXPECT_EQ(s->m_barEnd->depth, 5);
  EXPECT_EQ(s->m_knob->depth, 13);
  // Hiding the slider hides the bar pieces, while the knob stays visible.
  s->set_visible(false);
  EXPECT_FALSE(s->get_visible());
  EXPECT_FALSE(s->m_barEnd->visible);
  EXPECT_TRUE(s->m_knob->visible);
  s->setFill(0.5);
  // set_maxWidth takes 100 as the travel directly, without taking 12 off, and does not move the
  // knob. The knob stays at 106 (0.5 × 212) until the next setFill places it at 50.
  s->set_maxWidth(100);
  EXPECT_EQ(s->m_knob->get_pos()->x, 106);
  s->setFill(0.5);
  EXPECT_EQ(s->m_knob->get_pos()->x, 50);
}

TEST_F(SliderTest, HideShowAndDestroyHandleEveryPiece) {
  auto s = slider();
  start();
  // The knob is cast to a Sprite so that all four pieces share one list type.
  auto pieces = {s->m_barStart, s->m_barMid, s->m_barEnd,
                 std::static_pointer_cast<vesk::Sprite>(s->m_knob)};
  s->hide();
  for (const auto& p : pieces) {
    EXPECT_FALSE(inScene(p));
    EXPECT_EQ(inBatcher(p), 0);
  }
  s->show();
  // Showing twice still leaves each piece in the batcher only once.
  s->show();
  for (const auto& p : pieces) {
    EXPECT_TRUE(inScene(p));
    EXPECT_EQ(inBatcher(p), 1);
  }
  const size_t targets = MouseEventHandler::Instance().m_listeners.size();
  s->destroy();
  for (const auto& p : pieces) {
    EXPECT_TRUE(p->destroyed);
    EXPECT_FALSE(inScene(p));
  }
  // Destroying the slider removes exactly one listener from the mouse handler.
  EXPECT_EQ(MouseEventHandler::Instance().m_listeners.size(), targets - 1);
}

TEST_F(SliderTest, MissingSkinOrTextureLeavesTheRecordAlone) {
  struct Case {
    rt::Value skin;
    const char* message;
  } cases[] = {
      {rt::Value(), "HorizontalSlider:: Skin is null"},
      {rt::Value(std::make_shared<HorizontalSliderSkin>()), "HorizontalSlider:: Texture is null"}};
  for (const auto& c : cases) {
    auto o = rt::Record::make({{"skin", c.skin}, {"maxWidth", 224}});
    std::string message;
    try {
      vesk::Entity::create<HorizontalSlider>(o);
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
    // The constructor throws before it edits the record: maxWidth keeps its integer 224, and no
    // depth is added.
    EXPECT_EQ(o->get("maxWidth"), rt::Value(224));
    EXPECT_FALSE(o->has("depth"));
  }
}

// ---- the vertical fill bar ----

class VerticalFillBarTest : public UITest {
 public:
  // The texture is 8 by 32. The start frame is the bottom 4 rows (y 28), the mid frame is 6 rows
  // at y 8, and the end frame is the top 4 rows.
  std::shared_ptr<FillBarSkin> skin;
  void SetUp() override {
    UITest::SetUp();
    skin = std::make_shared<FillBarSkin>();
    skin->texture = texture(8, 32);
    skin->start =
        rt::Record::make({{"uv", Rectangle::create(0, 28, 8, 4)}, {"size", Vector::create(8, 4)}});
    skin->mid =
        rt::Record::make({{"uv", Rectangle::create(0, 8, 8, 6)}, {"size", Vector::create(8, 6)}});
    skin->end =
        rt::Record::make({{"uv", Rectangle::create(0, 0, 8, 4)}, {"size", Vector::create(8, 4)}});
  }
  std::shared_ptr<VerticalFillBar> bar() {
    return vesk::Entity::create<VerticalFillBar>(
        rt::Record::make({{"name", "vbar"}, {"skin", skin}, {"maxHeight", 50}}));
  }
};

TEST_F(VerticalFillBarTest, ConstructionStacksTheFramesAtNaturalSize) {
  auto b = bar();
  EXPECT_EQ(b->m_options->get("depth"), rt::Value(0));
  // Upward is negative y: mid sits 4 above the start, and the end sits 10 above (4 + 6).
  EXPECT_EQ(b->m_barMid->get_pos()->y, -4);
  EXPECT_EQ(b->m_barEnd->get_pos()->y, -10);
  EXPECT_EQ(b->m_barEnd->depth, 1);
  // The pieces are children of the bar's transform.
  EXPECT_EQ(b->m_barStart->transform->get_parent(), b->transform);
}

TEST_F(VerticalFillBarTest, LayoutGrowsUpwardsAndNeverHidesAPiece) {
  auto b = bar();
  struct Case {
    double fill, height, mid, topY;
  } cases[] = {{0.5, 25, 17, -21}, {0.1, 5, 1, -5},         {0, 0, 1, -5},
               {0.16, 8, 1, -5},   {0.25, 12.5, 4.5, -8.5}, {2, 50, 42, -46}};
  for (const auto& c : cases) {
    b->setFillPercentage(c.fill);
    EXPECT_DOUBLE_EQ(b->get_currentHeight(), c.height) << c.fill;
    EXPECT_DOUBLE_EQ(b->m_barMid->size->y, c.mid) << c.fill;
    EXPECT_DOUBLE_EQ(b->m_barEnd->get_pos()->y, c.topY) << c.fill;
    // Mid's origin equals its own height, which anchors it at its bottom edge.
    EXPECT_DOUBLE_EQ(b->m_barMid->get_origin()->y, c.mid) << c.fill;
    EXPECT_EQ(b->m_barStart->get_origin()->y, 4);
    EXPECT_EQ(b->m_barEnd->get_origin()->y, 4);
    EXPECT_TRUE(b->m_barStart->visible && b->m_barMid->visible && b->m_barEnd->visible);
  }
  // setFillPercentage(2) stored the clamped 1, while set_fillPercentage keeps the raw 2.
  EXPECT_EQ(b->get_fillPercentage(), 1);
  EXPECT_EQ(b->set_fillPercentage(2), 2);
  EXPECT_EQ(b->get_fillPercentage(), 2);
  // Without repeat, the mid piece's uv height stays at the frame's 6. With repeat, it follows the
  // drawn height, 17 at half fill.
  EXPECT_EQ(b->m_barMid->uv->h, 6);
  skin->repeat = true;
  b->setFillPercentage(0.5);
  EXPECT_EQ(b->m_barMid->uv->h, 17);
}

TEST_F(VerticalFillBarTest, DepthColourVisibilityAndWholePixels) {
  auto b = bar();
  b->set_depth(3);
  EXPECT_EQ(b->m_barStart->depth, 3);
  EXPECT_EQ(b->m_barMid->depth, 3);
  // End goes 2 above the bar's depth, as on the slider.
  EXPECT_EQ(b->m_barEnd->depth, 5);
  auto red = calvane::Color::create(1, 0, 0, 1);
  b->set_color(red);
  EXPECT_EQ(b->m_barEnd->color, red);
  EXPECT_EQ(b->get_color(), red);
  b->m_barMid->set_active(false);
  b->hide();
  // hide both hides and deactivates the pieces.
  EXPECT_FALSE(b->m_barEnd->visible || b->m_barEnd->get_active());
  b->show();
  // show reactivates mid, even though it was deactivated on its own before hiding.
  EXPECT_TRUE(b->m_barMid->visible && b->m_barMid->get_active());
  b->m_barEnd->get_pos()->set_x(2.5);
  b->m_barEnd->get_pos()->set_y(-20.9);
  b->update(0.016);
  // update cuts y toward zero, so −20.9 becomes −20, and leaves x at 2.5.
  EXPECT_EQ(b->m_barEnd->get_pos()->y, -20);
  EXPECT_EQ(b->m_barEnd->get_pos()->x, 2.5);
}

TEST_F(VerticalFillBarTest, DestroyingTheBarDestroysItsPieces) {
  auto b = bar();
  auto pieces = {b->m_barStart, b->m_barMid, b->m_barEnd};
  b->destroy();
  for (const auto& p : pieces) EXPECT_TRUE(p->destroyed);
  std::string message;
  try {
    vesk::Entity::create<VerticalFillBar>(
        rt::Record::make({{"skin", std::make_shared<FillBarSkin>()}}));
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  // A skin without a texture fails construction.
  EXPECT_EQ(message, "VerticalFillBar:: Texture is null");
}

}  // namespace
