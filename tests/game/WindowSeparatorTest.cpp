// The framed window and the separator: their nine-slices, the options written back into the
// caller's record, contents placed inside the paddings, fitting, showing and destruction.
#include <stdexcept>

#include "UITestSupport.h"
#include "engine/visuals/Sprite.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/Separator.h"
#include "game/ui/Window.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Rectangle;
using calvane::Vector;
using ui::Separator;
using ui::Window;

namespace {

// A content with a position, size and depth but no visibility.
class Plaque : public vesk::Entity {
 public:
  // The size and depth are exposed by name through type_info, which Window reads. No visible field
  // is registered, which is what makes showing a window fail at a Plaque.
  calvane::VectorPtr size = Vector::create(5, 5);
  double depth = 0;
  // The TypeBuilder adds size and depth on top of the Entity table, so fields from the base stay
  // reachable by name.
  const rt::TypeInfo& type_info() const override {
    static const rt::TypeInfo info = rt::TypeBuilder<Plaque>("test.Plaque", &Entity::type_table())
                                         .field("size", &Plaque::size)
                                         .field("depth", &Plaque::depth)
                                         .build();
    return info;
  }
};

// Every window and separator in these suites draws from one 64 x 64 texture.
class WindowTest : public UITest {
 public:
  calvane::TexturePtr atlas;
  void SetUp() override {
    UITest::SetUp();
    atlas = texture(64, 64);
  }

  // The frame cuts a 24 x 24 square at (8, 8) out of the texture. Nine-slice source values are
  // read from it.
  rt::RecordPtr frame() {
    return rt::Record::make(
        {{"uv", Rectangle::create(8, 8, 24, 24)}, {"size", Vector::create(24, 24)}});
  }
  // Extra pairs are set after the defaults, so they add new keys or override name, texture, frame
  // or the 4-pixel borders.
  rt::RecordPtr options(std::initializer_list<std::pair<std::string, rt::Value>> extra = {}) {
    auto o = rt::Record::make({{"name", "w"},
                               {"texture", atlas},
                               {"frame", frame()},
                               {"left", 4},
                               {"top", 4},
                               {"right", 4},
                               {"bottom", 4}});
    for (const auto& [k, v] : extra) o->set(k, v);
    return o;
  }
  std::shared_ptr<Window> window(rt::RecordPtr o) { return vesk::Entity::create<Window>(o); }
  // Sprites are not centred, so pos is the top-left corner. The padding and fitting arithmetic
  // below depends on that.
  vesk::SpritePtr sprite(double x, double y, double w, double h) {
    return vesk::Entity::create<vesk::Sprite>(rt::Record::make({{"texture", atlas},
                                                                {"pos", Vector::create(x, y)},
                                                                {"size", Vector::create(w, h)},
                                                                {"centered", false}}));
  }
};
using SeparatorTest = WindowTest;

// Returns the message of a runtime_error, or an empty string when nothing is thrown. Other
// exception types pass through.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// The separator keeps the caller's record and writes depth 0 and a zero size into it. left comes
// from the options, top falls back to 32, and the source x and width come from the frame's uv.
TEST_F(SeparatorTest, DefaultsAreWrittenIntoTheCallersRecord) {
  auto o = rt::Record::make({{"frame", frame()}, {"texture", atlas}, {"left", 2}, {"right", 2}});
  auto s = vesk::Entity::create<Separator>(o);
  EXPECT_EQ(s->m_options, o);
  EXPECT_EQ(o->get("depth"), rt::Value(0));
  auto size = o->get("size").object_as<Vector>();
  ASSERT_TRUE(size);
  EXPECT_EQ(size->x, 0);
  EXPECT_EQ(size->y, 0);
  EXPECT_EQ(s->m_nineslice->width, 0);
  EXPECT_EQ(s->m_nineslice->height, 0);
  EXPECT_EQ(s->get_depth(), 0);
  EXPECT_EQ(s->m_nineslice->left, 2);
  EXPECT_EQ(s->m_nineslice->top, 32);  // the nine-slice's own default
  EXPECT_EQ(s->m_nineslice->source_x, 8);
  EXPECT_EQ(s->m_nineslice->source_w, 24);
}

// The bar is a child of the separator, so moving the separator to x = 50 moves the bar's world x
// too. set_size stores and returns the new vector but leaves the bar at width 100. Hiding reaches
// the bar and is readable by name.
TEST_F(SeparatorTest, BarHangsFromTheSeparatorAndKeepsItsDrawnSize) {
  auto s = vesk::Entity::create<Separator>(
      options({{"size", Vector::create(100, 3)}, {"depth", 7}, {"pos", Vector::create(20, 30)}}));
  EXPECT_EQ(s->m_nineslice->width, 100);
  EXPECT_EQ(s->m_nineslice->height, 3);
  EXPECT_EQ(s->get_depth(), 7);
  EXPECT_EQ(s->m_nineslice->transform->get_parent(), s->transform);
  s->get_pos()->set_x(50);
  EXPECT_EQ(ui::worldOf(s->m_nineslice->transform)->pos->x, 50);

  auto wider = Vector::create(300, 3);
  EXPECT_EQ(s->set_size(wider), wider);
  EXPECT_EQ(s->get_size(), wider);
  EXPECT_EQ(s->m_nineslice->width, 100);

  s->set_visible(false);
  EXPECT_FALSE(s->get_visible());
  EXPECT_FALSE(s->m_nineslice->visible);
  EXPECT_EQ(rt::get(*s, "visible"), rt::Value(false));
}

// The checks run in order: null options, then the frame even when a texture is present, then the
// texture.
TEST_F(SeparatorTest, MissingPiecesAreRefusedFrameFirst) {
  struct Case {
    rt::RecordPtr options;
    const char* message;
  } cases[] = {
      {nullptr, "Separator:: Options is null"},
      {rt::Record::make(), "Separator:: Frame is null"},
      {rt::Record::make({{"texture", atlas}}), "Separator:: Frame is null"},
      {rt::Record::make({{"frame", frame()}}), "Separator:: Texture is null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { vesk::Entity::create<Separator>(c.options); }), c.message);
}

// The bar is destroyed along with the separator once the scene has started.
TEST_F(SeparatorTest, DestroyingTheSeparatorDestroysTheBar) {
  auto s = vesk::Entity::create<Separator>(options({{"size", Vector::create(10, 2)}}));
  auto bar = s->m_nineslice;
  start();
  s->destroy();
  EXPECT_TRUE(bar->destroyed);
}

// With no size given, a zero vector is put into the record and is the very object get_size
// returns. The depth and the four paddings default to 0, and the bounds start at pos with zero
// width.
TEST_F(WindowTest, WithoutSizeTheFrameAndBoundsAreEmptyAndTheRecordIsCompleted) {
  auto o = options({{"pos", Vector::create(12, 34)}});
  auto w = window(o);
  EXPECT_EQ(w->m_options, o);
  auto size = w->get_size();
  EXPECT_EQ(size, o->get("size").object_as<Vector>());
  EXPECT_EQ(size->x, 0);
  EXPECT_EQ(w->m_nineSlice->width, 0);
  for (const char* key :
       {"depth", "padding_left", "padding_top", "padding_right", "padding_bottom"})
    EXPECT_EQ(o->get(key), rt::Value(0)) << key;
  EXPECT_EQ(w->m_bounds->x, 12);
  EXPECT_EQ(w->m_bounds->y, 34);
  EXPECT_EQ(w->m_bounds->w, 0);

  // The record's vector is the window's size: set_size writes into it.
  w->set_size(Vector::create(40, 20));
  EXPECT_EQ(o->get("size").object_as<Vector>(), size);
  EXPECT_EQ(size->x, 40);
  EXPECT_EQ(w->m_nineSlice->width, 40);
  EXPECT_EQ(w->m_bounds->w, 0);  // the hit rectangle stays
}

// The window checks the texture before the frame, the reverse of the separator's order.
TEST_F(WindowTest, MissingPiecesAreRefused) {
  struct Case {
    rt::RecordPtr options;
    const char* message;
  } cases[] = {
      {nullptr, "Window:: WindowOptions is null"},
      {rt::Record::make({{"frame", frame()}}), "Window:: Texture is null"},
      {rt::Record::make({{"texture", atlas}}), "Window:: Frame is null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { vesk::Entity::create<Window>(c.options); }), c.message);
}

// Each coordinate is raised to at least its padding and is otherwise kept: (0, 0) gives (3, 3),
// (10, 1) gives (10, 3) and (-5, 7) gives (3, 7). Each content becomes a child one depth above the
// window's depth of 10.
TEST_F(WindowTest, ContentsMoveInsideTheLeftAndTopPadding) {
  auto w = window(options({{"padding_left", 3}, {"padding_top", 3}, {"depth", 10}}));
  struct Case {
    double x, y, ex, ey;
  } cases[] = {{0, 0, 3, 3}, {10, 1, 10, 3}, {10, 10, 10, 10}, {-5, 7, 3, 7}};
  for (const auto& c : cases) {
    auto s = sprite(c.x, c.y, 4, 4);
    w->addContent(s);
    EXPECT_EQ(s->get_pos()->x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(s->get_pos()->y, c.ey) << c.x << "," << c.y;
    EXPECT_EQ(s->transform->get_parent(), w->transform);
    EXPECT_EQ(s->depth, 11);
  }
  EXPECT_EQ(w->m_content.size(), 4u);
}

// A plain entity has no size and a bare vector has no pos. Both are refused before anything
// changes, so nothing is listed and nothing is reparented.
TEST_F(WindowTest, ContentWithoutTheNeededFieldsIsRefusedUnchanged) {
  auto w = window(options());
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  EXPECT_EQ(errorOf([&] { w->addContent(plain); }),
            "Window:: Trying to add content without size property");
  EXPECT_EQ(errorOf([&] { w->addContent(Vector::create(1, 1)); }),
            "Window:: Trying to add content without pos property");
  EXPECT_TRUE(w->m_content.empty());
  EXPECT_EQ(plain->transform->get_parent(), nullptr);
}

// The content depth is set once, when the content is added (499 + 1). A later change to the
// window's depth does not reach it.
TEST_F(WindowTest, ContentsKeepTheDepthTheyWereGiven) {
  auto w = window(options());
  w->set_depth(499);
  auto s = sprite(0, 0, 4, 4);
  w->addContent(s);
  EXPECT_EQ(s->depth, 500);
  w->set_depth(600);
  EXPECT_EQ(w->get_depth(), 600);
  EXPECT_EQ(s->depth, 500);
}

// With nothing listed, the size is the truncated paddings: x = trunc(3.7) = 3, y = 5. With
// contents, the far edges are 43 and 32.5, so x = trunc(43 + 3.7) = 46 and y = 37. The bounds stay
// at pos, with the size doubled by the scale of 2: 92 x 74.
TEST_F(WindowTest, FittingMeasuresContentsAndScalesTheBounds) {
  auto o = options({{"padding_left", 3},
                    {"padding_top", 3},
                    {"padding_right", 3.7},
                    {"padding_bottom", 5},
                    {"pos", Vector::create(100, 50)},
                    {"scale", Vector::create(2, 2)}});
  auto w = window(o);
  w->fitToContent();  // nothing listed: the paddings alone, truncated
  EXPECT_EQ(w->get_size()->x, 3);
  EXPECT_EQ(w->get_size()->y, 5);

  w->addContent(sprite(3, 3, 40, 20));
  w->addContent(sprite(0, 30, 10.9, 2.5));  // moved to (3, 30): reaches 13.9, 32.5
  w->fitToContent();
  EXPECT_EQ(w->get_size()->x, 46);  // trunc(43 + 3.7)
  EXPECT_EQ(w->get_size()->y, 37);  // 32 + 5
  EXPECT_EQ(w->m_nineSlice->width, 46);
  EXPECT_EQ(w->m_bounds->x, 100);
  EXPECT_EQ(w->m_bounds->y, 50);
  EXPECT_EQ(w->m_bounds->w, 92);
  EXPECT_EQ(w->m_bounds->h, 74);
}

// set_visible walks the contents in order: first is hidden, the Plaque throws, and last is never
// reached. The window's own flag has already changed.
TEST_F(WindowTest, ShowingStopsAtAContentWithoutVisibility) {
  auto w = window(options());
  auto first = sprite(0, 0, 4, 4);
  auto plaque = vesk::Entity::create<Plaque>(rt::Record::make({{"name", "plaque"}}));
  auto last = sprite(0, 0, 4, 4);
  w->addContent(first);
  w->addContent(plaque);
  w->addContent(last);
  EXPECT_EQ(errorOf([&] { w->set_visible(false); }), "Window:: Content missing visible property");
  EXPECT_FALSE(w->get_visible());
  EXPECT_FALSE(first->visible);
  EXPECT_TRUE(last->visible);

  // With the Plaque removed, set_visible returns the value it set and reaches every content.
  w->removeContent(plaque);
  EXPECT_FALSE(w->set_visible(false));
  EXPECT_FALSE(last->visible);
  EXPECT_TRUE(w->set_visible(true));
  EXPECT_TRUE(first->visible);
}

// removeContent detaches any child of the window, even one never listed. It does not convert the
// position, so x stays 1 although the window sits at 50.
TEST_F(WindowTest, RemovingDetachesEvenWhatWasNeverAdded) {
  auto w = window(options({{"pos", Vector::create(50, 0)}}));
  auto stranger = sprite(1, 2, 4, 4);
  stranger->transform->set_parent(w->transform);
  w->removeContent(stranger);
  EXPECT_EQ(stranger->transform->get_parent(), nullptr);
  EXPECT_EQ(stranger->get_pos()->x, 1);
}

// Destroy takes the nine-slice and whatever is still listed, including the Plaque. A removed
// content survives.
TEST_F(WindowTest, DestroyTakesTheFrameAndListedEntitiesOnly) {
  auto w = window(options());
  auto kept = sprite(0, 0, 4, 4);
  auto listed = sprite(0, 0, 4, 4);
  w->addContent(kept);
  w->addContent(listed);
  w->addContent(Plaque::create<Plaque>(rt::Record::make({{"name", "p"}})));
  w->removeContent(kept);
  auto frame = w->m_nineSlice;
  start();
  w->destroy();
  EXPECT_TRUE(frame->destroyed);
  EXPECT_TRUE(listed->destroyed);
  EXPECT_FALSE(kept->destroyed);
}

// Built through the registry, the window answers calls and fields by name. Setting depth by name
// reaches the nine-slice, and m_content is exposed as an array.
TEST_F(WindowTest, ByName) {
  auto w = std::dynamic_pointer_cast<Window>(
      rt::ClassRegistry::instance().create("ui.Window", {rt::Value(options())}));
  ASSERT_TRUE(w);
  auto s = sprite(0, 0, 8, 8);
  rt::call(*w, "addContent", {rt::Value(s)});
  rt::call(*w, "fitToContent");
  EXPECT_EQ(w->get_size()->x, 8);
  rt::set(*w, "depth", rt::Value(20));
  EXPECT_EQ(w->m_nineSlice->depth, 20);
  EXPECT_TRUE(rt::get(*w, "m_content").is_array());
}

}  // namespace
