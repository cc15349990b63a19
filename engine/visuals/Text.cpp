/*
 * Builds a text visual around a text geometry and keeps a rectangle of the area the laid-out text
 * covers. construct copies the recognised option keys into a fresh geometry record and listens for
 * the geometry's layout event. It then hands the geometry and its shader to Visual::construct
 * through the options. The property accessors read the geometry's fields and write through its
 * setters. _update_bounds recomputes text_bounds from the geometry's measured size, bounds and
 * alignment, and it runs after construction, on each layout event, on each move and on each hit
 * test.
 */
#include "engine/visuals/Text.h"

#include <stdexcept>

#include "engine/core/HeldHandler.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Shader.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace geo = calvane::geometry;

namespace {

// The keys a text hands to its geometry as they are.
constexpr const char* geometry_keys[] = {
    "text",         "font",         "point_size",     "line_spacing",  "letter_spacing",
    "bounds",       "bounds_wrap",  "align",          "align_vertical", "sdf",
    "smoothness",   "thickness",    "outline",        "outline_color", "glow_threshold",
    "glow_amount",  "glow_color",   "depth",          "group",         "visible",
    "immediate",    "color",        "shader",         "texture"};

}  // namespace

void Text::construct(const rt::RecordPtr& options) {
  // Checked before any member is touched, so a failed call leaves text_options, text_bounds and
  // geom unset.
  if (!options) throw std::invalid_argument("Text needs not-null options at the moment");
  text_options = options;
  // A zero rectangle until _update_bounds fills it at the end of construct; later updates change
  // this same object through set.
  text_bounds = calvane::Rectangle::create(0, 0, 0, 0);

  // The geometry's batcher follows default_batcher: none when no_batcher_add is set, the options'
  // own batcher if it holds one, otherwise the renderer's. Only keys present in options are
  // copied, so the others keep the geometry's defaults.
  auto made = rt::Record::make({{"batcher", rt::Value(default_batcher(options))}});
  for (const char* key : geometry_keys)
    if (options->has(key)) made->set(key, options->get(key));
  geom = geo::TextGeometry::create(made);
  // Each layout the geometry announces refreshes text_bounds; ondestroy removes this listener
  // again.
  geom->emitter->on(geo::EvTextGeometry::update_text,
                    held<&Text::on_geom_text_update, const rt::Value&>(this));

  // Written before Visual::construct reads the options, so the visual adopts this geometry instead
  // of making a quad and takes the font shader as its own. The visual then reapplies its color,
  // group, depth and visibility to the geometry.
  options->set("geometry", rt::Value(geom));
  options->set("shader", rt::Value(geom->get_shader()));
  Visual::construct(options);
  // Runs last, once the visual and its entity are built, because the case without bounds reads the
  // entity position.
  _update_bounds();
}

// ---- properties ----

std::string Text::get_text() const { return geom->text; }
std::string Text::set_text(const std::string& value) { return geom->set_text(value); }

calvane::BitmapFontPtr Text::get_font() const { return geom->font; }
calvane::BitmapFontPtr Text::set_font(const calvane::BitmapFontPtr& value) {
  // A plain assignment: no layout runs, so text_bounds keeps the previous measurements until
  // something else lays the text out.
  return geom->font = value;
}

double Text::get_point_size() const { return geom->point_size; }
double Text::set_point_size(double value) { return geom->set_point_size(value); }

double Text::get_letter_spacing() const { return geom->letter_spacing; }
double Text::set_letter_spacing(double value) { return geom->set_letter_spacing(value); }

double Text::get_line_spacing() const { return geom->line_spacing; }
double Text::set_line_spacing(double value) { return geom->set_line_spacing(value); }

calvane::RectanglePtr Text::get_bounds() const { return geom->bounds; }
calvane::RectanglePtr Text::set_bounds(const calvane::RectanglePtr& value) {
  return geom->set_bounds(value);
}

bool Text::get_bounds_wrap() const { return geom->bounds_wrap; }
bool Text::set_bounds_wrap(bool value) { return geom->set_bounds_wrap(value); }

int32_t Text::get_align() const { return geom->align; }
int32_t Text::set_align(int32_t value) { return geom->set_align(value); }

int32_t Text::get_align_vertical() const { return geom->align_vertical; }
int32_t Text::set_align_vertical(int32_t value) { return geom->set_align_vertical(value); }

bool Text::get_sdf() const { return geom->sdf; }
// Stored without a layout, as with the font.
bool Text::set_sdf(bool value) { return geom->sdf = value; }

double Text::get_smoothness() const { return geom->smoothness; }
double Text::set_smoothness(double value) { return geom->set_smoothness(value); }

double Text::get_thickness() const { return geom->thickness; }
double Text::set_thickness(double value) { return geom->set_thickness(value); }

double Text::get_outline() const { return geom->outline; }
double Text::set_outline(double value) { return geom->set_outline(value); }

calvane::ColorPtr Text::get_outline_color() const { return geom->outline_color; }
calvane::ColorPtr Text::set_outline_color(const calvane::ColorPtr& value) {
  return geom->set_outline_color(value);
}

double Text::get_glow_threshold() const { return geom->glow_threshold; }
double Text::set_glow_threshold(double value) { return geom->set_glow_threshold(value); }

double Text::get_glow_amount() const { return geom->glow_amount; }
double Text::set_glow_amount(double value) { return geom->set_glow_amount(value); }

calvane::ColorPtr Text::get_glow_color() const { return geom->glow_color; }
calvane::ColorPtr Text::set_glow_color(const calvane::ColorPtr& value) {
  return geom->set_glow_color(value);
}

// ---- bounds ----

void Text::_update_bounds() {
  // The measured size of the current layout. With bounds 10,0,100,50 and text 40 wide and 20 high,
  // align right gives x = 10 + 100 - 40 = 70 and center gives 40; vertical center gives y = 0 +
  // (50 - 20) / 2 = 15.
  const double tw = geom->text_width;
  const double th = geom->text_height;
  double x, y;
  // True only when the geometry has bounds; the reference binds to the geometry's own pointer.
  if (const calvane::RectanglePtr& b = geom->bounds) {
    x = b->x;
    if (geom->align == calvane::TextAlign::right)
      x += b->w - tw;
    else if (geom->align == calvane::TextAlign::center)
      x += (b->w - tw) * 0.5;
    y = b->y;
    if (geom->align_vertical == calvane::TextAlign::center)
      y += (b->h - th) * 0.5;
    else if (geom->align_vertical == calvane::TextAlign::bottom)
      y += b->h - th;
  } else {
    // Without bounds the text hangs from the entity's position by its alignment.
    const calvane::VectorPtr p = get_pos();
    // With the position at x 100 and text 40 wide, right alignment gives x = 60, center gives 80
    // and left gives 100. The position is therefore the right edge, the middle or the left edge of
    // the text.
    x = p->x;
    if (geom->align == calvane::TextAlign::right)
      x -= tw;
    else if (geom->align == calvane::TextAlign::center)
      x -= tw * 0.5;
    y = p->y;
    if (geom->align_vertical == calvane::TextAlign::center)
      y -= th * 0.5;
    else if (geom->align_vertical == calvane::TextAlign::bottom)
      y -= th;
  }
  // Width and height are always the measured text size, even when the bounds are larger.
  text_bounds->set(x, y, tw, th);
}

void Text::on_geom_text_update(const rt::Value&) {
  _update_bounds();
}

bool Text::point_inside(const calvane::Vector& point) {
  // Recomputed so the test uses the current layout and position even between listener calls.
  _update_bounds();
  return text_bounds->point_inside(point);
}

void Text::set_pos_from_transform(const calvane::VectorPtr& v) {
  // The entity updates its position first, so get_pos below returns the new one.
  Entity::set_pos_from_transform(v);
  _update_bounds();
  // Keeps the pos in the options record in step with the entity.
  text_options->set("pos", rt::Value(get_pos()));
}

void Text::ondestroy() {
  // geom is null when construct threw before creating it. The handler is built the same way as in
  // construct, naming the same method and object.
  if (geom)
    geom->emitter->off(geo::EvTextGeometry::update_text,
                       held<&Text::on_geom_text_update, const rt::Value&>(this));
  // Visual::ondestroy then takes the geometry out of the batchers and clears it.
  Visual::ondestroy();
}

// ---- by name ----

const rt::TypeInfo& Text::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Text>("vesk.Text", &Visual::type_table())
          .factory([](const rt::Args& a) {
            // Goes through Entity::create, so construct and its check for a record run with the
            // first argument.
            return Entity::create<Text>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("geom", &Text::geom)
          .field("text_options", &Text::text_options)
          .field("text_bounds", &Text::text_bounds)
          .property("text", &Text::get_text, &Text::set_text)
          .property("font", &Text::get_font, &Text::set_font)
          .property("point_size", &Text::get_point_size, &Text::set_point_size)
          .property("letter_spacing", &Text::get_letter_spacing, &Text::set_letter_spacing)
          .property("line_spacing", &Text::get_line_spacing, &Text::set_line_spacing)
          .property("bounds", &Text::get_bounds, &Text::set_bounds)
          .property("bounds_wrap", &Text::get_bounds_wrap, &Text::set_bounds_wrap)
          .property("align", &Text::get_align, &Text::set_align)
          .property("align_vertical", &Text::get_align_vertical, &Text::set_align_vertical)
          .property("sdf", &Text::get_sdf, &Text::set_sdf)
          .property("smoothness", &Text::get_smoothness, &Text::set_smoothness)
          .property("thickness", &Text::get_thickness, &Text::set_thickness)
          .property("outline", &Text::get_outline, &Text::set_outline)
          .property("outline_color", &Text::get_outline_color, &Text::set_outline_color)
          .property("glow_threshold", &Text::get_glow_threshold, &Text::set_glow_threshold)
          .property("glow_amount", &Text::get_glow_amount, &Text::set_glow_amount)
          .property("glow_color", &Text::get_glow_color, &Text::set_glow_color)
          .method("point_inside",
                  [](Text& t, const rt::Args& a) {
                    auto p = rt::arg(a, 0).object_as<calvane::Vector>();
                    // Any argument that is not a Vector gives false without recomputing the
                    // bounds.
                    return rt::Value(p && t.point_inside(*p));
                  })
          .method("_update_bounds", [](Text& t, const rt::Args&) { t._update_bounds(); })
          .build();
  return info;
}

const rt::TypeInfo& Text::type_info() const {
  return type_table();
}

}  // namespace vesk
