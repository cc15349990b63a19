// The text entity over a renderer on recording GL, with a hand-made font in which "W" is 24
// wide at size 20 and a line is 20 high, so "WWWWW" lays out 120 by 20: the rectangle the text
// covers for each alignment, with and without bounds; what construction writes into the
// caller's record; properties written through to the geometry, by name too; the hit test;
// destruction.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/visuals/Text.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Shader.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "tests/renderer/RendererFakes.h"

using calvane::Rectangle;
using calvane::TextAlign;
using calvane::Vector;
using vesk::Text;
using vesk::TextPtr;
using vesk::Vesk;

namespace {

// "W" is `w_width` wide and advances as much; "I" is 8.
std::string font_data(int w_width = 24) {
  // Both the width and the advance of "W" are w_width, so at the font's own size 20 a row of five
  // lays out 5 × 24 = 120; "I" adds 8 and a space advances 10.
  const std::string w = std::to_string(w_width);
  return "info face=\"w\" size=20\n"
         "common lineHeight=20 base=16\n"
         "page id=0 file=\"w.png\"\n"
         "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n"
         "char id=87 x=0 y=0 width=" + w + " height=20 xoffset=0 yoffset=0 xadvance=" + w +
         " page=0\n"
         "char id=73 x=24 y=0 width=8 height=20 xoffset=0 yoffset=0 xadvance=8 page=0\n";
}

class TextEntity : public rfakes::RendererTest {
 protected:
  // Texts look up Vesk::renderer, so the fake is installed before any is built; TearDown resets
  // it.
  void SetUp() override {
    RendererTest::SetUp();
    Vesk::renderer = renderer;
    font = make_font();
  }
  void TearDown() override {
    Vesk::reset();
    RendererTest::TearDown();
  }
  calvane::BitmapFontPtr make_font(int w_width = 24) {
    auto f = calvane::BitmapFont::create(
        rt::Record::make({{"id", "fonts/w.fnt"}, {"font_data", font_data(w_width)}}));
    f->apply_pages({calvane::Texture::create(
        rt::Record::make({{"id", "fonts/w.png"}, {"width", 64}, {"height", 32}}))});
    return f;
  }
  // A text of `s` in the test font at its own size, with `more` options.
  TextPtr text(const std::string& s, rt::RecordPtr more = nullptr) {
    // The options passed in are filled and handed on as the same record, so a test can read back
    // what construction writes into it; font, size and text overwrite keys of the same name.
    auto o = more ? more : rt::Record::make();
    o->set("font", rt::Value(font));
    o->set("point_size", 20);
    o->set("text", s);
    return vesk::Entity::create<Text>(o);
  }
  static std::vector<double> rect(const Rectangle& r) { return {r.x, r.y, r.w, r.h}; }
  // A geometry keeps weak references to its batchers; one that has expired does not count as
  // holding it.
  static bool held_by(const calvane::BatcherPtr& batcher, const calvane::geometry::GeometryPtr& g) {
    for (const auto& b : g->batchers)
      if (b.lock() == batcher) return true;
    return false;
  }

  calvane::BitmapFontPtr font;
};

TEST_F(TextEntity, TheTextCoversItsLaidOutRectanglePlacedByTheAlignment) {
  struct Case {
    const char* what;
    int align, align_vertical;
    calvane::RectanglePtr bounds;
    std::vector<double> want;
  };
  // The text is 120 by 20 at (300, 40). Right moves x back by the width, 300 - 120 = 180; centre
  // by half, 240, and y by half the height, 30; bottom puts it above the position, 40 - 20 = 20.
  // Inside bounds (100, 100, 200, 50) the position is not used: centred gives 100 + (200 - 120) /
  // 2 = 140 and 100 + (50 - 20) / 2 = 115, right bottom 180 and 130.
  const Case cases[] = {
      {"left top at the position", TextAlign::left, TextAlign::top, nullptr, {300, 40, 120, 20}},
      {"right", TextAlign::right, TextAlign::top, nullptr, {180, 40, 120, 20}},
      {"centred both ways", TextAlign::center, TextAlign::center, nullptr, {240, 30, 120, 20}},
      {"bottom", TextAlign::left, TextAlign::bottom, nullptr, {300, 20, 120, 20}},
      {"any other vertical value is top", TextAlign::left, 7, nullptr, {300, 40, 120, 20}},
      {"centred in bounds", TextAlign::center, TextAlign::center,
       Rectangle::create(100, 100, 200, 50), {140, 115, 120, 20}},
      {"right bottom in bounds", TextAlign::right, TextAlign::bottom,
       Rectangle::create(100, 100, 200, 50), {180, 130, 120, 20}},
      {"top left in bounds", TextAlign::left, TextAlign::top,
       Rectangle::create(100, 100, 200, 50), {100, 100, 120, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto o = rt::Record::make({{"pos", rt::Value(Vector::create(300, 40))},
                               {"align", c.align},
                               {"align_vertical", c.align_vertical}});
    if (c.bounds) o->set("bounds", rt::Value(c.bounds));
    auto t = text("WWWWW", o);
    ASSERT_EQ(t->geom->text_width, 120);
    ASSERT_EQ(t->geom->text_height, 20);
    EXPECT_EQ(rect(*t->text_bounds), c.want);
    t->destroy();
  }
}

TEST_F(TextEntity, ConstructionWritesTheGeometryAndShaderIntoTheRecordWhosePosFollowsTheEntity) {
  auto o = rt::Record::make({{"pos", rt::Value(Vector::create(10, 20))}});
  auto t = text("WW", o);
  // Construction stores the geometry and its shader in the caller's record, and the entity keeps
  // that record as text_options.
  EXPECT_EQ(o->get("geometry").object_as<calvane::geometry::TextGeometry>(), t->geom);
  EXPECT_EQ(t->geometry, t->geom);
  EXPECT_EQ(o->get("shader").object_as<calvane::Shader>(), t->geom->get_shader());
  EXPECT_EQ(t->shader, t->geom->get_shader());
  EXPECT_EQ(t->text_options, o);

  // Moving the entity's position in place is seen in the record's pos, and the bounds of "WW", 48
  // by 20, move with it; a new vector set later reaches the record too.
  t->get_pos()->set_x(50);
  EXPECT_EQ(o->get("pos").object_as<Vector>()->x, 50);
  EXPECT_EQ(rect(*t->text_bounds), (std::vector<double>{50, 20, 48, 20}));
  t->set_pos(Vector::create(5, 6));
  EXPECT_EQ(o->get("pos").object_as<Vector>()->y, 6);
  EXPECT_EQ(rect(*t->text_bounds), (std::vector<double>{5, 6, 48, 20}));
  // The glyphs follow the entity: the geometry's transform hangs from the entity's.
  EXPECT_EQ(t->geom->transform->get_parent(), t->transform);
  t->destroy();
}

TEST_F(TextEntity, ATextOnTheDefaultFontIsADistanceFieldTextOnTheSharedFontShader) {
  auto o = rt::Record::make({{"text", "x"}});
  auto t = vesk::Entity::create<Text>(o);
  // Every value checked here comes from the defaults, as the record holds only the text.
  EXPECT_EQ(t->get_font(), renderer->font);
  EXPECT_TRUE(t->get_sdf());
  EXPECT_EQ(t->get_point_size(), 32);
  EXPECT_EQ(t->get_smoothness(), 0.75);
  EXPECT_EQ(t->get_thickness(), 0.5);
  EXPECT_EQ(o->get("shader").object_as<calvane::Shader>(), renderer->shaders.bitmapfont.shader);
  t->destroy();
}

TEST_F(TextEntity, TheSameTextLaysNothingOutAndADifferentOneRefreshesTheBounds) {
  auto t = text("WWWWW", rt::Record::make({{"align", TextAlign::right}}));
  int layouts = 0;
  t->geom->emitter->on(calvane::geometry::EvTextGeometry::update_text,
                       [&](const rt::Value&) { ++layouts; });
  // Setting the same string returns it without laying out again; right-aligned at the origin the
  // 120 wide text spans -120..0.
  EXPECT_EQ(t->set_text("WWWWW"), "WWWWW");
  EXPECT_EQ(layouts, 0);
  EXPECT_EQ(rect(*t->text_bounds), (std::vector<double>{-120, 0, 120, 20}));
  // "WI" is 24 + 8 = 32 wide, so the right-aligned bounds start at -32, after one announced
  // layout.
  t->set_text("WI");
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(rect(*t->text_bounds), (std::vector<double>{-32, 0, 32, 20}));
  t->destroy();
}

TEST_F(TextEntity, PointsOnTheEdgeOfTheTextAreInside) {
  auto t = text("WWWWW", rt::Record::make({{"pos", rt::Value(Vector::create(300, 40))}}));
  struct Case {
    double x, y;
    bool inside;
  };
  // The text covers 300..420 by 40..60 with its edges included, so a tenth past any edge is
  // outside.
  const Case cases[] = {
      {300, 40, true},    {420, 60, true},    {360, 50, true},
      {299.9, 50, false}, {420.1, 50, false}, {360, 60.1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(t->point_inside(*Vector::create(c.x, c.y)), c.inside) << c.x << "," << c.y;
  // The hit test follows the text without waiting for a frame.
  t->set_align(TextAlign::right);
  // Right-aligned the text covers 180..300, so its old far corner is now out.
  EXPECT_TRUE(t->point_inside(*Vector::create(180, 40)));
  EXPECT_FALSE(t->point_inside(*Vector::create(420, 60)));
  t->destroy();
}

TEST_F(TextEntity, ANewFontIsUsedFromTheNextLayoutOn) {
  auto t = text("WW");
  auto wide = make_font(30);
  EXPECT_EQ(t->set_font(wide), wide);
  EXPECT_EQ(t->geom->font, wide);
  // The new font applies from the next layout: "WW" keeps its 48 width until "WWW" lays out at 3 ×
  // 30 = 90.
  EXPECT_EQ(t->geom->text_width, 48) << "the old glyphs stay";
  t->set_text("WWW");
  EXPECT_EQ(t->geom->text_width, 90);
  EXPECT_EQ(t->text_bounds->w, 90);
  t->destroy();
}

TEST_F(TextEntity, WithoutARecordATextIsRefusedBeforeAnythingIsBuilt) {
  auto text_entity = std::make_shared<Text>();
  const auto before = renderer->batcher->geometry->size();
  try {
    text_entity->construct(nullptr);
    ADD_FAILURE() << "constructed";
  } catch (const std::invalid_argument& e) {
    // Nothing reaches the batcher: its geometry count is the same as before.
    EXPECT_STREQ(e.what(), "Text needs not-null options at the moment");
  }
  EXPECT_EQ(text_entity->geom, nullptr);
  EXPECT_EQ(renderer->batcher->geometry->size(), before);
}

TEST_F(TextEntity, TheGeometryJoinsTheNamedBatcherTheDefaultOneOrNone) {
  auto layer = renderer->create_batcher(rt::Record::make({{"name", "hud"}}));
  auto named = text("W", rt::Record::make({{"batcher", rt::Value(layer)}}));
  auto plain = text("W");
  // no_batcher_add wins over a given batcher: the geometry joins none.
  auto kept_out = text("W", rt::Record::make({{"no_batcher_add", true}, {"batcher", rt::Value(layer)}}));
  EXPECT_TRUE(held_by(layer, named->geom));
  EXPECT_FALSE(held_by(renderer->batcher, named->geom));
  EXPECT_TRUE(held_by(renderer->batcher, plain->geom));
  EXPECT_TRUE(kept_out->geom->batchers.empty());
  for (const auto& t : {named, plain, kept_out}) t->destroy();
}

TEST_F(TextEntity, PropertiesWrittenByNameRunTheirSettersAndLayOutAgain) {
  auto t = text("WWWWW");
  // Doubling the size to 40 doubles the layout to 240 by 40; centred at the origin x is -240 / 2 =
  // -120.
  ASSERT_TRUE(rt::set(*t, "point_size", rt::Value(40)));
  EXPECT_EQ(t->geom->point_size, 40);
  EXPECT_EQ(t->text_bounds->w, 240);
  EXPECT_EQ(t->text_bounds->h, 40);
  rt::set(*t, "align", rt::Value(TextAlign::center));
  EXPECT_EQ(t->text_bounds->x, -120);
  // In a 300 by 100 box centring gives x = (300 - 240) / 2 = 30 while y stays at the box's top, 0.
  rt::set(*t, "bounds", rt::Value(Rectangle::create(0, 0, 300, 100)));
  EXPECT_EQ(rect(*t->text_bounds), (std::vector<double>{30, 0, 240, 40}));
  // One "W" at size 40 is 48 wide, so the centred x becomes (300 - 48) / 2 = 126.
  rt::set(*t, "text", rt::Value("W"));
  EXPECT_EQ(rt::get(*t, "text").as_string(), "W");
  EXPECT_EQ(rect(*t->text_bounds), (std::vector<double>{126, 0, 48, 40}));
  rt::set(*t, "outline", rt::Value(3));
  EXPECT_EQ(rt::get(*t, "outline").to_number(), 1) << "the geometry clamps the outline";
  auto glow = calvane::Color::create(0, 1, 0, 1);
  rt::set(*t, "glow_color", rt::Value(glow));
  EXPECT_EQ(t->geom->glow_color, glow);
  // A setter answers what the geometry holds: a size below zero is refused.
  EXPECT_EQ(t->set_point_size(-5), 40);
  // Methods are reachable by name as function values.
  EXPECT_TRUE(rt::get(*t, "point_inside").is_function());
  t->destroy();
}

TEST_F(TextEntity, DestroyingTheTextTakesItsGlyphsOffTheScreenAndStopsListening) {
  auto t = text("WW");
  auto geometry = t->geom;
  ASSERT_TRUE(held_by(renderer->batcher, geometry));
  // Destroying takes the geometry out of every batcher, marks it dropped and clears the entity's
  // reference, while the test's own reference keeps it alive.
  t->destroy();
  EXPECT_TRUE(geometry->batchers.empty());
  EXPECT_TRUE(geometry->dropped);
  EXPECT_EQ(t->geometry, nullptr);
  // A layout announced after the text is gone changes nothing of it.
  geometry->text_width = 999;
  geometry->emitter->emit(calvane::geometry::EvTextGeometry::update_text);
  // The bounds still show the 48 of "WW" rather than the 999 written into the geometry.
  EXPECT_EQ(t->text_bounds->w, 48);
  // Whoever still holds the geometry may announce a layout once the text is gone.
  t.reset();
  geometry->emitter->emit(calvane::geometry::EvTextGeometry::update_text);
}

}  // namespace
