// The horizontal fill bar: its layout at fractions (rightwards and inverted), the record it
// keeps, depth and visibility, whole-pixel placement, and its pieces' lives in the scene and
// the batcher.
#include <stdexcept>

#include "UITestSupport.h"
#include "game/ui/FillBar.h"
#include "renderer/core/Batcher.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Rectangle;
using calvane::Vector;
using ui::FillBar;
using ui::FillBarSkin;

namespace {

// Builds one skin frame as a record: a uv rectangle at x with width w and height h from the top of
// the texture, and a size of w by h. The three frames in SetUp sit side by side in the 32 by 8
// texture: start 0 to 6, mid 6 to 10, end 10 to 16.
rt::RecordPtr frame(double x, double w, double h) {
  return rt::Record::make({{"uv", Rectangle::create(x, 0, w, h)}, {"size", Vector::create(w, h)}});
}

class FillBarTest : public UITest {
 public:
  std::shared_ptr<FillBarSkin> skin;

  void SetUp() override {
    UITest::SetUp();
    skin = std::make_shared<FillBarSkin>();
    skin->texture = texture(32, 8);
    skin->start = frame(0, 6, 8);
    skin->mid = frame(6, 4, 8);
    skin->end = frame(10, 6, 8);
  }

  // Every bar gets the name "bar", the shared skin and a maxWidth of 100. Extra entries are set
  // after these defaults, so a key given here replaces its default.
  std::shared_ptr<FillBar> bar(
      std::initializer_list<std::pair<std::string, rt::Value>> extra = {}) {
    auto o = rt::Record::make({{"name", "bar"}, {"skin", skin}, {"maxWidth", 100}});
    for (const auto& [k, v] : extra) o->set(k, v);
    return vesk::Entity::create<FillBar>(o);
  }

  // True only when the entity is in the scene's members exactly once, so a piece added twice fails
  // as surely as a missing one.
  bool inScene(const vesk::EntityPtr& e) const {
    int n = 0;
    for (const auto& m : scene->_members) n += m == e;
    return n == 1;
  }
  // Counts how many of the sprite's geometry batcher links point at the renderer's batcher. An
  // expired link locks to null and counts as none, so 1 means the sprite is drawn once.
  int inBatcher(const vesk::SpritePtr& s) const {
    int n = 0;
    for (const auto& weak : s->geometry->batchers) n += weak.lock() == renderer->batcher;
    return n;
  }
};

// Expected state after one setFill: the fraction, the resulting width, the visibility of the
// start, mid and end caps, then the mid's width and the x of mid, end and start. The case tables
// must follow this field order.
struct Layout {
  double fill;
  int width;
  bool start, mid, end;
  double midWidth, midX, endX, startX;
};

void expectLayout(const FillBar& b, const Layout& c) {
  EXPECT_EQ(b.get_currentWidth(), c.width) << c.fill;
  EXPECT_EQ(b.m_barStart->visible, c.start) << c.fill;
  EXPECT_EQ(b.m_barMid->visible, c.mid) << c.fill;
  EXPECT_EQ(b.m_barEnd->visible, c.end) << c.fill;
  EXPECT_EQ(b.m_barMid->size->x, c.midWidth) << c.fill;
  EXPECT_EQ(b.m_barMid->get_pos()->x, c.midX) << c.fill;
  EXPECT_EQ(b.m_barEnd->get_pos()->x, c.endX) << c.fill;
  EXPECT_EQ(b.m_barStart->get_pos()->x, c.startX) << c.fill;
}

TEST_F(FillBarTest, ConstructionShowsTheFramesAtNaturalSizeAndCompletesTheRecord) {
  auto b = bar();
  auto o = b->m_options;
  EXPECT_EQ(o->get("depth"), rt::Value(0));
  EXPECT_FALSE(o->get("invert").to_flag());
  EXPECT_TRUE(o->get("startOffset").object_as<Vector>());
  EXPECT_EQ(b->m_barStart->depth, 1);
  EXPECT_EQ(b->m_barMid->depth, 0);
  EXPECT_EQ(b->m_barEnd->depth, 1);
  // At natural size the mid sits after the 6-pixel start cap and keeps its 4-pixel frame width.
  // The end cap sits at maxWidth 100, and the bar is 100 wide and as tall as the frames (8).
  EXPECT_EQ(b->m_barMid->get_pos()->x, 6);
  EXPECT_EQ(b->m_barEnd->get_pos()->x, 100);
  EXPECT_EQ(b->m_barMid->size->x, 4);
  EXPECT_EQ(b->size->x, 100);
  EXPECT_EQ(b->size->y, 8);
  for (const auto& piece : {b->m_barStart, b->m_barMid, b->m_barEnd}) {
    EXPECT_EQ(piece->transform->get_parent(), b->transform);
    EXPECT_NE(piece->get_name().find('.'), std::string::npos);  // unique names
    EXPECT_TRUE(inScene(piece));
  }
  // The fill bar sets the texture's wrap mode on both axes. The test pins that mode to the same
  // value on s and t.
  EXPECT_EQ(skin->texture->get_clamp_s(), 10497);
  EXPECT_EQ(skin->texture->get_clamp_t(), 10497);
}

TEST_F(FillBarTest, RightwardLayoutAtFractions) {
  auto b = bar();
  // Worked case 0.5: 0.5 * 100 = 50 wide. The mid is 50 - 6 - 6 = 38 wide at x 6, and the end cap
  // sits at 6 + 38 = 44. At 1.7 the width clamps to 100, giving a mid of 88 and an end at 94. At
  // 0.1 (10 < 12) the mid hides and the end cap moves to x 6.
  const Layout cases[] = {
      {0.5, 50, true, true, true, 38, 6, 44, 0},  {0.1, 10, true, false, true, 0, 6, 6, 0},
      {0.12, 12, true, false, true, 0, 6, 6, 0},   // exactly both caps: caps only
      {0.06, 6, false, false, false, 0, 6, 0, 0},  // exactly the end cap: nothing
      {0.05, 5, false, false, false, 0, 6, 0, 0}, {1.7, 100, true, true, true, 88, 6, 94, 0},
      {-0.5, 0, false, false, false, 0, 6, 0, 0},
  };
  for (const auto& c : cases) {
    b->setFill(c.fill);
    expectLayout(*b, c);
  }
  // The fraction read back is clamped to 0..1, unlike the value stored through the property in the
  // next test.
  b->setFill(1.7);
  EXPECT_EQ(b->get_fillPercentage(), 1);
  b->setFill(-0.5);
  EXPECT_EQ(b->get_fillPercentage(), 0);
}

TEST_F(FillBarTest, InvertedLayoutGrowsLeftwards) {
  // Inverted, the mid width and the x positions come out negative, so the bar grows to the left of
  // its origin. At 0.1 only the end cap shows, where the rightward bar also shows its start cap.
  auto b = bar({{"invert", true}, {"startOffset", Vector::create(-4, 0)}});
  const Layout cases[] = {
      {0.5, 50, true, true, true, -38, -6, -6, -56},
      {0.1, 10, false, false, true, 0, -6, -6, -56},  // only the end cap
      {0.05, 5, false, false, false, 0, -6, -6, -56},
  };
  for (const auto& c : cases) {
    b->setFill(c.fill);
    expectLayout(*b, c);
  }
  EXPECT_EQ(b->m_barStart->get_origin()->x, -4);
}

TEST_F(FillBarTest, RepeatingMiddleTilesItsFrame) {
  for (bool invert : {false, true}) {
    skin->repeat = true;
    auto b = bar({{"invert", invert}});
    b->setFill(0.5);
    // With repeat on, the mid's uv width equals its drawn width (38, or -38 when inverted), so the
    // frame tiles. With repeat off, the uv keeps the 4-pixel frame width whatever the drawn width.
    EXPECT_EQ(b->m_barMid->uv->w, invert ? -38 : 38);
    skin->repeat = false;
    auto plain = bar({{"invert", invert}});
    plain->setFill(0.5);
    EXPECT_EQ(plain->m_barMid->uv->w, 4);
  }
}

TEST_F(FillBarTest, FillPercentagePropertyKeepsTheValueGiven) {
  auto b = bar();
  // Setting by name lays the bar out as a clamped fill (width 100) but keeps 1.7 as the property's
  // value.
  rt::set(*b, "fillPercentage", rt::Value(1.7));
  EXPECT_EQ(b->get_currentWidth(), 100);
  EXPECT_EQ(rt::get(*b, "fillPercentage"), rt::Value(1.7));
  EXPECT_EQ(b->set_fillPercentage(0.25), 0.25);
  EXPECT_EQ(b->get_currentWidth(), 25);
}

TEST_F(FillBarTest, WidthAtFractionIsTruncatedAndNotClamped) {
  auto b = bar();
  // The width is maxWidth times the fraction, truncated toward zero and not clamped: 1.5 gives
  // 150, 0.999 gives 99.9 and so 99, and -0.019 gives -1.9 and so -1.
  EXPECT_EQ(b->getSizeAtPercentage(1.5), 150);
  EXPECT_EQ(b->getSizeAtPercentage(0.999), 99);
  EXPECT_EQ(b->getSizeAtPercentage(-0.019), -1);
  // Without a maxWidth the bar is 0 wide at every fraction, so even a full fill shows no piece.
  auto none = vesk::Entity::create<FillBar>(rt::Record::make({{"skin", skin}}));
  EXPECT_EQ(none->get_maxWidth(), 0);
  EXPECT_EQ(none->getSizeAtPercentage(0.5), 0);
  none->setFill(1);
  EXPECT_FALSE(none->m_barStart->visible || none->m_barMid->visible || none->m_barEnd->visible);
}

TEST_F(FillBarTest, NewMaximumWaitsForTheNextFill) {
  auto b = bar();
  // A new maximum is written to the options record, but the pieces and size keep the old layout
  // until setFill runs again. Then 0.5 of 200 gives 100.
  EXPECT_EQ(b->set_maxWidth(200), 200);
  EXPECT_EQ(b->m_options->get("maxWidth"), rt::Value(200));
  EXPECT_EQ(b->m_barEnd->get_pos()->x, 100);
  EXPECT_EQ(b->size->x, 100);
  b->setFill(0.5);
  EXPECT_EQ(b->get_currentWidth(), 100);
}

TEST_F(FillBarTest, DepthAndVisibility) {
  auto b = bar();
  // With depth 3, the start and mid pieces take 3 and the end cap takes 5. set_visible returns the
  // value given, and hiding leaves the mid and end pieces invisible.
  EXPECT_EQ(b->set_depth(3), 3);
  EXPECT_EQ(b->m_barStart->depth, 3);
  EXPECT_EQ(b->m_barMid->depth, 3);
  EXPECT_EQ(b->m_barEnd->depth, 5);
  EXPECT_EQ(b->get_depth(), 3);
  EXPECT_FALSE(b->set_visible(false));
  EXPECT_FALSE(b->m_barMid->visible || b->m_barEnd->visible);
  EXPECT_EQ(rt::get(*b, "visible"), rt::Value(false));
}

TEST_F(FillBarTest, UpdatePutsPiecesOnWholePixelsTowardZero) {
  auto b = bar();
  // update truncates each piece position toward zero: -3.7 becomes -3 (not -4), and 2.9 becomes 2.
  b->m_barStart->get_pos()->set_x(-3.7);
  b->m_barMid->get_pos()->set_y(2.9);
  b->update(0.016);
  EXPECT_EQ(b->m_barStart->get_pos()->x, -3);
  EXPECT_EQ(b->m_barMid->get_pos()->y, 2);
}

// A position store tells the sprite it moved (its transform and world made again) even when
// the value stays: an update of a bar at rest stores nothing.
TEST_F(FillBarTest, AnUpdateStoresNoPositionAlreadyOnWholePixels) {
  auto b = bar();
  // The first update puts the fractional 5.5 on a whole pixel, so the counting hooks below see
  // only the updates of a bar at rest.
  b->m_barMid->get_pos()->set_x(5.5);
  b->update(0.016);
  int stores = 0;
  for (const auto& piece : {b->m_barStart, b->m_barMid, b->m_barEnd}) {
    auto pos = piece->get_pos();
    for (calvane::Listener* hook : {&pos->listen_x, &pos->listen_y}) {
      calvane::Listener own = *hook;  // the sprite's own hook keeps running
      *hook = [&stores, own](double v) {
        ++stores;
        calvane::tell(own, v);
      };
    }
  }
  b->update(0.016);
  b->update(0.016);
  EXPECT_EQ(stores, 0);
  EXPECT_EQ(b->m_barMid->get_pos()->x, 5);

  // A direct store is counted, which proves that the zero above comes from update skipping stores
  // and not from hooks never called.
  b->m_barEnd->get_pos()->set_y(1.25);
  EXPECT_EQ(stores, 1);  // the counting hooks were in place all along
  b->update(0.016);
  EXPECT_EQ(b->m_barEnd->get_pos()->y, 1);
}

TEST_F(FillBarTest, HideAndShowTakeThePiecesOutAndBackOnce) {
  auto b = bar();
  // Hiding takes the three pieces out of the scene and the batcher but leaves the bar itself in
  // the scene.
  b->hide();
  for (const auto& piece : {b->m_barStart, b->m_barMid, b->m_barEnd}) {
    EXPECT_FALSE(inScene(piece));
    EXPECT_EQ(inBatcher(piece), 0);
  }
  EXPECT_TRUE(inScene(b));
  b->show();
  // A second show must not add the pieces again: each stays in the scene and the batcher exactly
  // once.
  b->show();
  for (const auto& piece : {b->m_barStart, b->m_barMid, b->m_barEnd}) {
    EXPECT_TRUE(inScene(piece));
    EXPECT_EQ(inBatcher(piece), 1);
  }
}

TEST_F(FillBarTest, DestroyingTheBarDestroysItsPiecesAndStopsItsMouseHooks) {
  auto b = bar();
  // Bounds covering the bar make the later move to (5, 5) land inside it, so an enter would fire
  // if the mouse hooks survived.
  b->set_bounds(Rectangle::create(0, 0, 100, 8));
  int enters = 0;
  b->set_onEnter([&enters](const std::shared_ptr<ui::UIControl>&) { ++enters; });
  start();
  // The pieces are captured before destroy, so they can still be checked after the bar lets them
  // go.
  auto pieces = {b->m_barStart, b->m_barMid, b->m_barEnd};
  b->destroy();
  for (const auto& piece : pieces) {
    EXPECT_TRUE(piece->destroyed);
    EXPECT_FALSE(inScene(piece));
  }
  move(5, 5);
  EXPECT_EQ(enters, 0);
}

TEST_F(FillBarTest, MissingSkinOrTextureIsRefused) {
  auto bare = std::make_shared<FillBarSkin>();
  struct Case {
    rt::RecordPtr options;
    const char* message;
  } cases[] = {{nullptr, "FillBar:: Skin is null"},
               {rt::Record::make({{"maxWidth", 10}}), "FillBar:: Skin is null"},
               {rt::Record::make({{"skin", bare}}), "FillBar:: Texture is null"}};
  // The message stays empty when no exception is thrown, so a missing throw fails the comparison.
  // A null options record and a record without a skin both report the skin, and a skin without a
  // texture reports the texture.
  for (const auto& c : cases) {
    std::string message;
    try {
      vesk::Entity::create<FillBar>(c.options);
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
