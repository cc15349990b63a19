/*
 * Shows a parcel's loading as a full-screen backdrop with a bar and an outline, and passes the
 * parcel's completion on to an oncomplete option. construct sizes the pictures from the camera, or
 * from the screen when the camera gives no size, fills defaults into the options record, creates
 * the pictures and fades them in, then subscribes to the parcel's progress and complete events.
 * Each progress report sets the bar's width to index over total of the full width; completion
 * calls the callback and fades the pictures out.
 */
#include "engine/resources/ParcelProgress.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/HeldHandler.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Draw.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Visual.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {

// The outline sits at a depth just past the backdrop and bar, so it never shares their depth.
constexpr double picture_depth = 998;
constexpr double outline_depth = 998.1;

// Floors before converting, so negative halves go down: -2.5 gives -3.
int32_t floor_int(double v) {
  return rt::to_int32_nan_min(std::floor(v));
}

// The colour under `key`, or a new one of `rgb` (alpha 1) written into the record.
calvane::ColorPtr colour_option(const rt::RecordPtr& options, const char* key, int32_t rgb) {
  // A given colour is used as it is, so the fades below change the caller's own colour object.
  if (auto given = options->get(key).object_as<calvane::Color>()) return given;
  auto made = calvane::Color::create();
  made->rgb(rgb);
  made->a = 1;
  options->set(key, rt::Value(made));
  return made;
}

void default_option(const rt::RecordPtr& options, const char* key, const rt::Value& value) {
  if (!options->has(key)) options->set(key, value);
}

void fade(const calvane::ColorPtr& colour, double seconds, double alpha) {
  colour->tween(seconds, rt::Value(rt::Record::make({{"a", alpha}})));
}

}  // namespace

std::shared_ptr<ParcelProgress> ParcelProgress::create(const rt::RecordPtr& options) {
  auto view = std::make_shared<ParcelProgress>();
  view->construct(options);
  return view;
}

void ParcelProgress::construct(const rt::RecordPtr& given) {
  if (!given) throw std::invalid_argument("ParcelProgress needs not-null options");
  auto target = given->get("parcel").object_as<Parcel>();
  if (!target) throw std::invalid_argument("ParcelProgress needs a parcel in its options");

  width = 0;
  height = 0;
  double w = 0, h = 0;
  if (auto screen = Vesk::get_screen()) w = screen->get_w(), h = screen->get_h();
  // A camera size overrides the screen size. Example: 800 by 600 gives a bar 600 wide and 2 high
  // (600 × 0.002 is 1.2, floored to 1, raised to the minimum 2), centred on x 400.
  if (Vesk::camera)
    if (auto size = Vesk::camera->get_size()) w = size->x, h = size->y;
  const int32_t mid_x = floor_int(w * 0.5);
  width = std::max(floor_int(w * 0.75), 2);
  height = std::max(floor_int(h * 0.002), 2);

  options = given;
  default_option(options, "no_visuals", false);
  auto bar = colour_option(options, "bar", 0x343434);
  auto bar_border = colour_option(options, "bar_border", 0x161616);
  auto backdrop = colour_option(options, "background", 0x090909);
  default_option(options, "fade_in", true);
  default_option(options, "fade_out", true);
  default_option(options, "fade_time", 0.3);

  // The backdrop's own alpha is saved before fade-in zeroes it, so the backdrop fades back to that
  // alpha while bar and border go to 1.
  const double bg_alpha = backdrop->a;
  const bool fade_in = options->get("fade_in").to_flag();
  const double fade_time = options->get("fade_time").to_number();
  if (fade_in) backdrop->a = bar->a = bar_border->a = 0;

  if (!options->get("no_visuals").to_flag()) {
    // The bar's centre sits 60% down the screen; continuing the example, y is 360 − 1 = 359 and x
    // is 400 − 300 = 100.
    const int32_t bar_y = floor_int(h * 0.6);
    const int32_t x = mid_x - floor_int(width * 0.5);
    const int32_t y = bar_y - floor_int(height * 0.5);
    background = Entity::create<Sprite>(rt::Record::make({{"no_scene", true},
                                                          {"size", calvane::Vector::create(w, h)},
                                                          {"centered", false},
                                                          {"color", rt::Value(backdrop)},
                                                          {"depth", picture_depth},
                                                          {"visible", true}}));
    // The bar starts 2 wide; set_progress later changes only its width.
    progress_bar = Entity::create<Sprite>(
        rt::Record::make({{"pos", calvane::Vector::create(x, y)},
                          {"size", calvane::Vector::create(2, height)},
                          {"no_scene", true},
                          {"centered", false},
                          {"color", rt::Value(bar)},
                          {"depth", picture_depth}}));
    auto outline = rt::Record::make({{"w", width}, {"h", height}, {"depth", outline_depth}});
    progress_border = Entity::create<Visual>(rt::Record::make(
        {{"color", rt::Value(bar_border)},
         {"no_scene", true},
         {"pos", calvane::Vector::create(x, y)},
         {"geometry", rt::Value(Vesk::draw ? Vesk::draw->rectangle(outline)
                                           : Draw().rectangle(outline))},
         {"depth", outline_depth}}));
    if (fade_in) {
      fade(backdrop, fade_time, bg_alpha);
      fade(bar, fade_time, 1);
      fade(bar_border, fade_time, 1);
    }
  }

  // Subscribing comes last, once the pictures and options are in place for the handlers to use.
  target->on(ParcelEvent::progress, held<&ParcelProgress::onprogress, const rt::Value&>(this));
  target->on(ParcelEvent::complete, held<&ParcelProgress::oncomplete, const rt::Value&>(this));
}

// Clamps to 0..1 and sets the bar to the rounded-up share of the full width: 0.5 of 600 gives 300,
// and 0.001 still shows 1 pixel.
void ParcelProgress::set_progress(double value) {
  // A report without a total (0 of 0) shows an empty bar rather than an undefined one.
  if (!(value > 0)) value = 0;
  if (value > 1) value = 1;
  if (progress_bar && progress_bar->size) progress_bar->size->set_x(std::ceil(value * width));
}

// A report of 0 of 0 divides to NaN, which set_progress turns into an empty bar.
void ParcelProgress::onprogress(const rt::Value& record) {
  const double index = rt::get(record, "index").to_number();
  const double total = rt::get(record, "total").to_number();
  set_progress(index / total);
}

// The callback runs first in both paths; fading out happens only when pictures exist and fade_out
// is set, and it tweens each picture's own colour to alpha 0.
void ParcelProgress::oncomplete(const rt::Value&) {
  const bool pictures = !options->get("no_visuals").to_flag();
  if (!pictures || !options->get("fade_out").to_flag()) {
    do_complete();
    return;
  }
  do_complete();
  const double fade_time = options->get("fade_time").to_number();
  for (const auto& picture : {std::static_pointer_cast<Visual>(background),
                              std::static_pointer_cast<Visual>(progress_bar), progress_border})
    if (picture && picture->color) fade(picture->color, fade_time, 0);
}

void ParcelProgress::do_complete() {
  // The callback receives the parcel object from the options record, and only when the option is a
  // function.
  rt::Value callback = options->get("oncomplete");
  if (callback.is_function()) callback.call({options->get("parcel")});
}

const rt::TypeInfo& ParcelProgress::type_table() {
  using P = ParcelProgress;
  static const rt::TypeInfo info =
      rt::TypeBuilder<P>("vesk.ParcelProgress")
          .factory([](const rt::Args& a) -> rt::ObjectPtr {
            // The first argument is converted to a record for create, which throws when no parcel
            // is given.
            return P::create(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("parcel", &P::parcel)
          .field("progress_bar", &P::progress_bar)
          .field("progress_border", &P::progress_border)
          .field("background", &P::background)
          .field("image_logo", &P::image_logo)
          .field("options", &P::options)
          .field("width", &P::width)
          .field("height", &P::height)
          .method("set_progress",
                  [](P& p, const rt::Args& a) { p.set_progress(rt::arg(a, 0).to_number()); })
          .method("onprogress", [](P& p, const rt::Args& a) { p.onprogress(rt::arg(a, 0)); })
          .method("oncomplete", [](P& p, const rt::Args& a) { p.oncomplete(rt::arg(a, 0)); })
          .method("do_complete", [](P& p, const rt::Args&) { p.do_complete(); })
          .build();
  return info;
}

const rt::TypeInfo& ParcelProgress::type_info() const {
  return type_table();
}

}  // namespace vesk
