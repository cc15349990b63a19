// The parcel progress view on a running headless core: its layout from the screen or the
// default camera's size, the defaults it writes into the caller's record, the bar following
// the parcel's reports, the fades, and completion reaching the owner.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "CoreFixture.h"
#include "engine/RegisterTypes.h"
#include "engine/core/Screen.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/ParcelProgress.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Sprite.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

using vesk::ParcelProgress;

class ParcelProgressTest : public HeadlessCore {
 protected:
  vesk::ParcelPtr parcel;
  std::vector<rt::Value> completions;  // what the owner's callback was given

  void SetUp() override {
    HeadlessCore::SetUp();
    start();
    // A fixed 960×640 screen gives the layout numbers the tests check.
    core->screen->internal_resized(960, 640);
    parcel = vesk::Parcel::create(rt::Record::make({{"id", "test parcel"}}));
  }
  void TearDown() override {
    parcel = nullptr;
    HeadlessCore::TearDown();
  }

  // Extras are set first and parcel and oncomplete afterwards, so a caller's extras cannot replace
  // these two. The oncomplete records its first argument in completions.
  rt::RecordPtr options(std::initializer_list<std::pair<std::string, rt::Value>> extra = {}) {
    auto o = rt::Record::make(extra);
    o->set("parcel", rt::Value(parcel));
    o->set("oncomplete", rt::Value(rt::Function([this](const rt::Args& a) {
             completions.push_back(rt::arg(a, 0));
             return rt::Value();
           })));
    return o;
  }

  // Frames of the engine until `seconds` have passed.
  void run(double seconds) {
    // The extra 0.05 in the bound adds a frame past `seconds`, so a fade of exactly that length
    // has finished.
    for (double t = 0; t < seconds + 0.05; t += 0.05) pass(0.05);
  }

  static double alpha(const std::shared_ptr<vesk::Visual>& v) { return v->color->a; }
};

TEST_F(ParcelProgressTest, TheBarIsLaidOutOnTheScreenOrTheDefaultCamerasSize) {
  auto view = ParcelProgress::create(options());
  // The bar takes 0.75 of the 960 width, which is 720, and is centred at (960-720)/2 = 120. The
  // background covers the whole screen.
  EXPECT_EQ(view->width, 720);
  EXPECT_EQ(view->height, 2) << "floor(1.28) is raised to the minimum";
  EXPECT_EQ(view->progress_bar->get_pos()->x, 120);
  EXPECT_EQ(view->progress_bar->get_pos()->y, 383);
  EXPECT_EQ(view->progress_bar->size->x, 2);
  EXPECT_EQ(view->progress_border->get_pos()->x, 120);
  EXPECT_EQ(view->background->size->x, 960);
  EXPECT_EQ(view->background->size->y, 640);
  EXPECT_EQ(view->background->get_pos()->x, 0);

  auto camera = vesk::Entity::create<vesk::Camera>(rt::Record::make({{"no_scene", true}}));
  camera->set_viewport(calvane::Rectangle::create(0, 0, 960, 640));
  camera->set_size(calvane::Vector::create(480, 270));
  // As the default camera, its 480×270 size takes the screen's place: 0.75×480 = 360 wide, at x =
  // 60.
  vesk::Vesk::camera = camera;
  auto sized = ParcelProgress::create(options());
  EXPECT_EQ(sized->width, 360);
  EXPECT_EQ(sized->height, 2);
  EXPECT_EQ(sized->progress_bar->get_pos()->x, 60);
  EXPECT_EQ(sized->progress_bar->get_pos()->y, 161);
  EXPECT_EQ(sized->background->size->x, 480);
}

TEST_F(ParcelProgressTest, DefaultsAreWrittenIntoTheCallersRecordAndDrawnWith) {
  auto o = options();
  auto view = ParcelProgress::create(o);
  // The view keeps the caller's own record, so the defaults it fills in are visible there.
  EXPECT_EQ(view->options, o);
  EXPECT_EQ(o->get("no_visuals").as_bool(), false);
  EXPECT_EQ(o->get("fade_in").as_bool(), true);
  EXPECT_EQ(o->get("fade_out").as_bool(), true);
  EXPECT_EQ(o->get("fade_time").as_number(), 0.3);
  struct Case {
    const char* key;
    double channel;
    std::shared_ptr<vesk::Visual> picture;
  } cases[] = {{"bar", 52, view->progress_bar},
               {"bar_border", 22, view->progress_border},
               {"background", 9, view->background}};
  // Each default colour has r and b equal to channel/255, and its picture is drawn with that very
  // colour object.
  for (const auto& c : cases) {
    auto colour = o->get(c.key).object_as<calvane::Color>();
    ASSERT_NE(colour, nullptr) << c.key;
    EXPECT_DOUBLE_EQ(colour->r, c.channel / 255) << c.key;
    EXPECT_DOUBLE_EQ(colour->b, c.channel / 255) << c.key;
    EXPECT_EQ(c.picture->color, colour) << c.key;
  }
  EXPECT_EQ(view->background->depth, 998);
  EXPECT_EQ(view->progress_bar->depth, 998);
  // The border sits 0.1 above the bar and the background, on both the picture and its outline
  // geometry.
  EXPECT_EQ(view->progress_border->depth, 998.1);
  auto outline =
      std::dynamic_pointer_cast<calvane::geometry::RectangleGeometry>(view->progress_border->geometry);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->get_depth(), 998.1);
  EXPECT_EQ(view->background->get_scene(), nullptr) << "the pictures join no scene";
}

TEST_F(ParcelProgressTest, TheBarShowsTheClampedFraction) {
  auto view = ParcelProgress::create(options());
  struct Case {
    double value, width;
  } cases[] = {{1.5, 720}, {-1, 0}, {1.0 / 3, 240}, {0.001, 1}, {1, 720},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    view->set_progress(c.value);
    EXPECT_EQ(view->progress_bar->size->x, c.width) << c.value;
  }
  // A parcel report of 1 of 3 moves the bar to 1/3 of 720 = 240.
  parcel->one_loaded("a", rt::Value(), 1, 3);
  EXPECT_EQ(view->progress_bar->size->x, 240);
  view->onprogress(rt::Value(rt::Record::make({{"index", 0}, {"total", 0}})));
  EXPECT_EQ(view->progress_bar->size->x, 0) << "a report of nothing shows nothing";
}

TEST_F(ParcelProgressTest, FadesInToTheColoursOwnAlphaAndOutAfterCallingTheOwner) {
  auto backdrop = calvane::Color::create(0, 0, 0, 0.5);
  // The backdrop's own alpha of 0.5 is the fade-in target, and every picture starts at 0.
  auto view = ParcelProgress::create(options({{"background", rt::Value(backdrop)}}));
  EXPECT_EQ(alpha(view->background), 0);
  EXPECT_EQ(alpha(view->progress_bar), 0);
  run(0.3);
  EXPECT_DOUBLE_EQ(alpha(view->background), 0.5);
  EXPECT_DOUBLE_EQ(alpha(view->progress_bar), 1);
  EXPECT_DOUBLE_EQ(alpha(view->progress_border), 1);

  // The last item finishing completes the parcel. The owner is given the parcel at once, and the
  // fade-out begins after that.
  parcel->one_loaded("a", rt::Value(), 1, 1);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].as_object(), parcel);
  EXPECT_DOUBLE_EQ(alpha(view->progress_bar), 1) << "the owner is called before the fade";
  run(0.3);
  EXPECT_EQ(alpha(view->background), 0);
  EXPECT_EQ(alpha(view->progress_bar), 0);
  EXPECT_EQ(alpha(view->progress_border), 0);
  EXPECT_NE(view->background, nullptr) << "nothing is destroyed";

  // A parcel loaded again moves the bar and calls the owner again.
  parcel->one_loaded("a", rt::Value(), 1, 2);
  // 1 of 2 gives 360, and the second completion reaches the owner again.
  EXPECT_EQ(view->progress_bar->size->x, 360);
  parcel->one_loaded("b", rt::Value(), 2, 2);
  EXPECT_EQ(completions.size(), 2u);
}

TEST_F(ParcelProgressTest, WithoutFadesThePicturesKeepTheirAlpha) {
  // With both fades off, the pictures start at their colours' alpha and stay there.
  auto view = ParcelProgress::create(options({{"fade_in", false}, {"fade_out", false}}));
  EXPECT_EQ(alpha(view->background), 1);
  EXPECT_EQ(alpha(view->progress_bar), 1);
  parcel->one_loaded("a", rt::Value(), 1, 1);
  EXPECT_EQ(completions.size(), 1u);
  run(0.5);
  EXPECT_EQ(alpha(view->background), 1);
  EXPECT_EQ(alpha(view->progress_border), 1);
}

TEST_F(ParcelProgressTest, WithoutVisualsOnlyCompletionIsPassedOn) {
  auto view = ParcelProgress::create(options({{"no_visuals", true}}));
  EXPECT_EQ(view->progress_bar, nullptr);
  EXPECT_EQ(view->progress_border, nullptr);
  EXPECT_EQ(view->background, nullptr);
  // With no pictures, progress reports and set_progress change nothing visible. Completion is
  // still passed on once, on 2 of 2.
  parcel->one_loaded("a", rt::Value(), 1, 2);
  view->set_progress(0.5);
  parcel->one_loaded("b", rt::Value(), 2, 2);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].as_object(), parcel);
}

TEST_F(ParcelProgressTest, ARecordWithoutAParcelIsRefusedBeforeAnythingIsBuilt) {
  EXPECT_THROW(ParcelProgress::create(nullptr), std::invalid_argument);
  auto o = rt::Record::make({{"fade_time", 1}});
  EXPECT_THROW(ParcelProgress::create(o), std::invalid_argument);
  // The parcel check runs before any default is written into the record.
  EXPECT_FALSE(o->has("bar")) << "no default written";
}

TEST_F(ParcelProgressTest, AFreedViewIsNoLongerReached) {
  auto view = ParcelProgress::create(options({{"fade_out", false}}));
  // The parcel does not keep the view alive: once the last reference is dropped, its report no
  // longer reaches oncomplete.
  view = nullptr;
  parcel->one_loaded("a", rt::Value(), 1, 1);
  EXPECT_TRUE(completions.empty());
}

TEST_F(ParcelProgressTest, MadeByNameWithItsOptions) {
  // Registration makes the class reachable by its dotted name. The factory takes the options
  // record as its one argument.
  vesk::register_types();
  const rt::TypeInfo* info = rt::ClassRegistry::instance().find("vesk.ParcelProgress");
  ASSERT_NE(info, nullptr);
  auto made = info->factory({rt::Value(options({{"fade_in", false}}))});
  auto view = std::dynamic_pointer_cast<ParcelProgress>(made);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(rt::get(*view, "width").as_number(), 720);
}
