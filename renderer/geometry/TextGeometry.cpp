/*
 * Lays out a string as one textured quad for each drawable glyph of a bitmap font, and manages the
 * settings of the signed-distance shader. init picks the font and shader, and default_options
 * feeds the options record through the setters. Each layout setter stores its value, marks sizing
 * dirty and calls update_text, which re-measures lines through update_sizes, works out the offsets
 * for each line and walks the code points, placing quads through update_char. Quads are reused
 * from cache by index, and surplus vertices are trimmed. Settings go to a shared shader only while
 * they equal the defaults; otherwise the text moves to a cloned shader.
 */
#include "renderer/geometry/TextGeometry.h"

#include <algorithm>
#include <cmath>

#include "renderer/core/BitmapFont.h"
#include "renderer/core/CodePoints.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/QuadCorners.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Color.h"
#include "renderer/math/Error.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"

namespace calvane::geometry {

namespace {

// With no renderer this returns null, so any shader given in the options then counts as unique.
ShaderPtr shared_bitmapfont_shader(const RendererPtr& r) {
  return r ? r->shaders.bitmapfont.shader : nullptr;
}

// A null colour counts as matching, so it does not by itself make the settings non-default.
bool same_color(const ColorPtr& c, double r, double g, double b, double a) {
  return !c || (c->r == r && c->g == g && c->b == b && c->a == a);
}

// A text option or property: numbers read as their text form, anything else not a text as "".
std::string text_of(const rt::Value& v) {
  if (v.is_string()) return v.as_string();
  return v.is_number() ? rt::number_to_string(v.as_number()) : std::string();
}

// Each tab becomes four spaces before wrapping and measuring; for example, "a\tb" becomes "a
// b".
std::string expand_tabs(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '\t')
      out += "    ";
    else
      out += ch;
  }
  return out;
}

}  // namespace

void TextGeometry::init(const rt::RecordPtr& o) {
  // The record is kept in options and read again by default_options, and the shader, align and
  // align_vertical defaults are written back into it.
  if (!o) throw Error("TextGeometry: requires non-null options at the moment");
  options = o;
  if (auto v = options::flag(o, "sdf")) sdf = *v;
  const RendererPtr renderer = RendererHooks::get_renderer();
  font = options::object<BitmapFont>(o, "font");
  if (!font && renderer) font = renderer->font;
  // Using the renderer's own font forces sdf on, overriding an explicit sdf false.
  if (font && renderer && font == renderer->font) sdf = true;
  if (!o->has("shader")) {
    // The chosen shader is written into the record before the call to Geometry::init(o), so that
    // call receives it.
    if (renderer)
      o->set("shader", rt::Value(sdf ? renderer->shaders.bitmapfont.shader
                                     : renderer->shaders.textured.shader));
  } else {
    // Naming the shared bitmap-font shader explicitly keeps the text on the shared shader.
    unique = options::object<Shader>(o, "shader") != shared_bitmapfont_shader(renderer);
  }
  Geometry::init(o);
  set_primitive_type(PrimitiveType::triangles);
  cache.clear();
  line_widths.clear();
  line_offsets[0].clear();
  line_offsets[1].clear();
  lines.clear();
  // Fresh outline and glow colours are set before default_options, so the options can still
  // replace them.
  set_outline_color(Color::create());
  set_glow_color(Color::create());
  // This runs after Geometry::init, so the texture and shader setters act on an initialised
  // geometry.
  default_options();
}

void TextGeometry::default_options() {
  // If the record has expired, defaults go into a temporary record and are not kept.
  const rt::RecordPtr o = options.lock() ? options.lock() : rt::Record::make();
  TexturePtr page0;
  if (font) {
    auto it = font->pages.find(0);
    if (it != font->pages.end()) page0 = it->second;
  }
  // The texture is page 0 of the font, or null when there is no font or no page 0.
  set_texture(page0);
  if (auto v = options::maybe(o, "letter_spacing")) set_letter_spacing(*v);
  if (auto v = options::maybe(o, "line_spacing")) set_line_spacing(*v);
  if (auto v = options::maybe(o, "point_size")) set_point_size(*v);
  // A bounds entry that is present but not a Rectangle clears the bounds.
  if (options::has(o, "bounds")) set_bounds(options::object<Rectangle>(o, "bounds"));
  if (auto v = options::flag(o, "bounds_wrap")) set_bounds_wrap(*v);
  for (const char* key : {"align", "align_vertical"})
    if (!o->has(key)) o->set(key, rt::Value(0));
  set_align(rt::Convert<int>::from(o->get("align")));
  set_align_vertical(rt::Convert<int>::from(o->get("align_vertical")));
  if (auto v = options::maybe(o, "thickness")) set_thickness(*v);
  if (auto v = options::maybe(o, "smoothness")) set_smoothness(*v);
  if (auto v = options::maybe(o, "outline")) set_outline(*v);
  if (auto c = options::object<Color>(o, "outline_color")) set_outline_color(c);
  if (auto v = options::maybe(o, "glow_threshold")) set_glow_threshold(*v);
  if (auto v = options::maybe(o, "glow_amount")) set_glow_amount(*v);
  if (auto c = options::object<Color>(o, "glow_color")) set_glow_color(c);
  // Settings that the setters above did not send, because the shader was shared, are pushed here
  // in one go.
  if (sdf) flush_uniforms();
  const rt::Value t = o->get("text");
  // The text is applied last, so its layout uses every setting above.
  if (!t.is_null()) set_text(text_of(t));
}

std::string TextGeometry::set_text(const std::string& value) {
  // Setting identical text returns without laying it out again.
  if (value == text) return text;
  text = value;
  // Empty text drops the vertices without measuring, while the cache keeps its quads for reuse.
  if (text.empty()) {
    vertices.clear();
    return text;
  }
  set_dirty_sizing(true);
  update_text();
  return text;
}

bool TextGeometry::set_dirty_sizing(bool value) {
  // Any sizing change also forces new alignment offsets, even when the flag is being cleared.
  dirty_align = true;
  return dirty_sizing = value;
}

template <typename T>
T TextGeometry::relayout(T& field, T value) {
  field = std::move(value);
  set_dirty_sizing(true);
  update_text();
  return field;
}

RectanglePtr TextGeometry::set_bounds(RectanglePtr value) {
  return relayout(bounds, std::move(value));
}
bool TextGeometry::set_bounds_wrap(bool value) {
  return relayout(bounds_wrap, value);
}
double TextGeometry::set_line_spacing(double value) {
  return relayout(line_spacing, value);
}
double TextGeometry::set_letter_spacing(double value) {
  return relayout(letter_spacing, value);
}

// NaN also fails the test below and keeps the current size.
double TextGeometry::set_point_size(double value) {
  // A size of zero draws nothing and one below it measures backwards: keep the current size.
  if (!(value > 0)) return point_size;
  return relayout(point_size, value);
}

// Alignment needs no re-measuring, only new offsets for each line.
int32_t TextGeometry::set_align(int32_t value) {
  align = value;
  dirty_align = true;
  update_text();
  return align;
}

int32_t TextGeometry::set_align_vertical(int32_t value) {
  align_vertical = value;
  dirty_align = true;
  update_text();
  return align_vertical;
}

// This returns false without work when sizing is clean, and true after re-measuring.
bool TextGeometry::update_sizes() {
  if (!dirty_sizing) return false;
  std::string t = expand_tabs(text);
  // Wrapping applies only when bounds_wrap is on and both bounds and a font exist.
  if (bounds_wrap && bounds && font)
    t = font->wrap_string_to_bounds(t, bounds.get(), point_size, letter_spacing);
  lines.clear();
  for (std::string_view line : split_text(t, '\n')) lines.emplace_back(line);
  line_widths.clear();
  text_width = 0;
  for (const std::string& line : lines) {
    // Without font info, every line measures 0 wide.
    const double w = font && font->info ? font->width_of_line(line, point_size, letter_spacing) : 0;
    line_widths.push_back(w);
    if (w > text_width) text_width = w;
  }
  const bool measured = font && font->info;
  // For a font measured at 32 points with line height 32, a point_size of 16, a line_spacing of 0
  // and three lines, the ratio is 0.5 and text_height is 32 × 0.5 × 3 = 48; line_spacing is scaled
  // by the ratio as well.
  const double ratio = measured ? point_size / font->info->point_size : 1;
  const double line_height = measured ? font->info->line_height : 0;
  text_height = (line_height + line_spacing) * ratio * static_cast<double>(lines.size());
  text_h_w = text_width * 0.5;
  text_h_h = text_height * 0.5;
  point_ratio = ratio;
  set_dirty_sizing(false);
  return true;
}

void TextGeometry::update_text() {
  if (dropped) return;
  // Bounds also place the text: the transform moves to the bounds' corner on every layout, and the
  // offsets are relative to it.
  if (bounds) {
    const VectorPtr& pos = transform->get_pos();
    pos->set_x(bounds->x);
    pos->set_y(bounds->y);
  }
  double pen_x = 0, pen_y = 0;
  size_t n = 0;
  update_sizes();
  const bool measured = font && font->info;
  for (size_t i = 0; i < lines.size(); ++i) {
    double x_off = 0, y_off = 0;
    // Offsets are worked out only after an alignment or sizing change; otherwise the stored
    // offsets for each line are reused.
    if (dirty_align) {
      const double lw = i < line_widths.size() ? line_widths[i] : 0;
      const double room_w = bounds ? bounds->w : 0, room_h = bounds ? bounds->h : 0;
      // With bounds 100 wide, a 40-wide line gets x_off 60 when right-aligned and 30 when centred;
      // without bounds the room is 0, so right alignment ends the line at the origin.
      if (align == TextAlign::right)
        x_off = room_w - lw;
      else if (align == TextAlign::center)
        x_off = room_w * 0.5 - lw * 0.5;
      // With bounds 50 high and text 20 high, vertical centring gives y_off 15 and bottom
      // alignment gives 30.
      if (align_vertical == TextAlign::center)
        y_off = room_h * 0.5 - text_h_h;
      else if (align_vertical == TextAlign::bottom)
        y_off = room_h - text_height;
      for (auto* list : {&line_offsets[0], &line_offsets[1]})
        if (list->size() <= i) list->resize(i + 1, 0);
      line_offsets[0][i] = x_off;
      line_offsets[1][i] = y_off;
    } else {
      x_off = i < line_offsets[0].size() ? line_offsets[0][i] : 0;
      y_off = i < line_offsets[1].size() ? line_offsets[1][i] : 0;
    }
    // Each line after the first moves the pen down one scaled line height plus spacing and returns
    // it to the left.
    if (i > 0) {
      pen_y += ((measured ? font->info->line_height : 0) + line_spacing) * point_ratio;
      pen_x = 0;
    }
    // Without font info no quad is placed, n stays 0, and the trim below removes every vertex.
    if (!measured) continue;
    const std::vector<int32_t> codes = code_points(lines[i]);
    for (size_t k = 0; k < codes.size(); ++k) {
      const int32_t c = codes[k];
      const FontChar* glyph = nullptr;
      // Only codes above 32 found in the font draw; space, control characters and unknown codes
      // fall to the space branch.
      if (auto it = font->info->chars.find(c); it != font->info->chars.end() && c > 32)
        glyph = &it->second;
      TexturePtr page;
      if (glyph) {
        auto p = font->pages.find(glyph->page.value_or(0));
        if (p != font->pages.end()) page = p->second;
      }
      if (glyph && page) {
        // Positions scale by point_ratio, while the uv divides the glyph's pixel box by the page's
        // actual size; for example, x 64 and width 16 on a 256-wide page give u from 0.25 to
        // 0.3125.
        const double wa = page->width_actual, ha = page->height_actual;
        update_char(n, glyph->xoffset * point_ratio + (x_off + pen_x),
                    glyph->yoffset * point_ratio + (y_off + pen_y), glyph->width * point_ratio,
                    glyph->height * point_ratio, glyph->x / wa, glyph->y / ha,
                    (glyph->x + glyph->width) / wa, (glyph->y + glyph->height) / ha, color);
        // n is both the number of quads drawn so far and the cache index of the next one.
        ++n;
      } else {
        // Spaces, control characters and glyphs the font cannot draw advance like a space.
        glyph = font->space_char ? &*font->space_char : nullptr;
      }
      // If the font has no space character, a non-drawing code advances 0.
      double advance = glyph ? glyph->xadvance : 0;
      // Kerning and letter spacing apply only between characters, and letter spacing is skipped
      // after control characters below 32.
      if (k + 1 < codes.size()) {
        advance += font->kerning(c, codes[k + 1]);
        if (c >= 32) advance += letter_spacing;
      }
      // The whole advance, including letter_spacing, is scaled by point_ratio.
      pen_x += advance * point_ratio;
    }
  }
  const size_t quads = vertices.size() / QuadCorners::count;
  // Vertices past the last drawn quad are cut off, while their cached quads stay available for
  // reuse until tidy.
  if (quads > n) vertices.resize(n * QuadCorners::count);
  dirty_align = false;
  // Listeners hear of every layout pass, including passes that place no quad.
  emitter->emit(EvTextGeometry::update_text);
}

void TextGeometry::update_char(size_t i, double x, double y, double w, double h, double u_min,
                               double v_min, double u_max, double v_max, const ColorPtr& c) {
  // A cached six-vertex quad is moved and recoloured in place, so a layout pass allocates only for
  // glyph slots never used before.
  if (i < cache.size() && cache[i].size() == QuadCorners::count) {
    QuadCorners::place(cache[i], 0, x, y, w, h);
    // A reused quad shows the colour the text has now, not the one it was first made with.
    for (const VertexPtr& v : cache[i]) v->color = c;
  } else {
    if (cache.size() <= i) cache.resize(i + 1);
    cache[i] = QuadCorners::make(x, y, w, h, c);
  }
  QuadCorners::map(cache[i], 0, u_min, v_min, u_max, v_max);
  // Quads below the listed count are taken to be in the vertex list already, so only quads beyond
  // it are appended; this relies on update_text placing glyphs in index order from 0.
  if (i >= vertices.size() / QuadCorners::count)
    for (const VertexPtr& v : cache[i]) add(v);
}

void TextGeometry::tidy() {
  const size_t n = vertices.size() / QuadCorners::count;
  // Cached quads past the listed ones are released; the next longer text must build them again.
  if (cache.size() > n) cache.resize(n);
}

std::string TextGeometry::stats() const {
  return "letters:" + rt::number_to_string(static_cast<double>(vertices.size()) / 6) +
         " / cache:" + rt::number_to_string(static_cast<double>(cache.size()));
}

bool TextGeometry::default_settings() const {
  // The values are compared exactly, so any setting moved off its default, even slightly, counts
  // as custom.
  return smoothness == default_smoothness && thickness == default_thickness && outline == 0 &&
         glow_threshold == 0 && glow_amount == 0 && same_color(outline_color, 1, 1, 1, 1) &&
         same_color(glow_color, 1, 1, 1, 1);
}

// This returns true only when a single setting should go straight to the shader. When the text is
// on a shared shader, it stays there while the settings are defaults; once they differ, it
// switches to a clone and flushes every setting there, and returns false because there is nothing
// left to send.
bool TextGeometry::shader_takes_settings() {
  const ShaderPtr s = get_shader();
  if (!s || !sdf) return false;
  if (unique) return true;
  if (default_settings()) return false;
  unique = true;
  set_shader(s->clone(s->id + "#" + uuid));
  flush_uniforms();
  return false;
}

void TextGeometry::send_float(const char* name, double value) {
  if (shader_takes_settings()) get_shader()->set_float(name, value);
}

void TextGeometry::send_color(const char* name, const ColorPtr& value) {
  if (shader_takes_settings()) get_shader()->set_color(name, value);
}

double TextGeometry::set_smoothness(double v) {
  // Negative values clamp to 0, and the same holds for thickness and both glow values.
  smoothness = std::max(v, 0.0);
  send_float("smoothness", smoothness);
  return smoothness;
}

double TextGeometry::set_thickness(double v) {
  thickness = std::max(v, 0.0);
  send_float("thickness", thickness);
  return thickness;
}

double TextGeometry::set_outline(double v) {
  // Outline is limited to the range 0 to 1; for example, 1.5 becomes 1 and -2 becomes 0.
  outline = std::clamp(v, 0.0, 1.0);
  send_float("outline", outline);
  return outline;
}

double TextGeometry::set_glow_threshold(double v) {
  glow_threshold = std::max(v, 0.0);
  send_float("glow_threshold", glow_threshold);
  return glow_threshold;
}

double TextGeometry::set_glow_amount(double v) {
  glow_amount = std::max(v, 0.0);
  send_float("glow_amount", glow_amount);
  return glow_amount;
}

ColorPtr TextGeometry::set_outline_color(ColorPtr c) {
  // A null colour is stored as given and counts as default in default_settings.
  outline_color = std::move(c);
  send_color("outline_color", outline_color);
  return outline_color;
}

ColorPtr TextGeometry::set_glow_color(ColorPtr c) {
  glow_color = std::move(c);
  send_color("glow_color", glow_color);
  return glow_color;
}

void TextGeometry::flush_uniforms() {
  const ShaderPtr s = get_shader();
  if (!s || !sdf) return;
  // A text on a shared shader with settings of its own moves to its own copy first; the
  // shared shader is only ever given the settings every text starts with.
  if (!unique && !default_settings()) {
    shader_takes_settings();
    return;
  }
  // This is reached only for a unique shader, or for a shared one while every setting is default.
  s->set_float("smoothness", smoothness);
  s->set_float("thickness", thickness);
  s->set_float("outline", outline);
  s->set_float("glow_threshold", glow_threshold);
  s->set_float("glow_amount", glow_amount);
  s->set_color("outline_color", outline_color);
  s->set_color("glow_color", glow_color);
}

const rt::TypeInfo& TextGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& TextGeometry::info() {
  using T = TextGeometry;
  // This adapts a numeric setter into a property writer, converting the script value with
  // to_number.
  auto num = [](double (T::*setter)(double)) {
    return [setter](T& t, const rt::Value& v) { (t.*setter)(v.to_number()); };
  };
  static const rt::TypeInfo table =
      tables::shape<T>("calvane.geometry.TextGeometry")
          .field("font", &T::font)
          .field("sdf", &T::sdf)
          .field("unique", &T::unique)
          .field("text_width", &T::text_width)
          .field("text_height", &T::text_height)
          .field("text_h_w", &T::text_h_w)
          .field("text_h_h", &T::text_h_h)
          .field("point_ratio", &T::point_ratio)
          .field("dirty_align", &T::dirty_align)
          .field("emitter", &T::emitter, false)
          .field("options", [](T& t) { return rt::Value(t.options.lock()); })
          .field("lines",
                 [](T& t) {
                   rt::Array out;
                   for (const auto& l : t.lines) out.emplace_back(l);
                   return rt::Value::array(std::move(out));
                 })
          .field("line_widths",
                 [](T& t) {
                   rt::Array out;
                   for (double w : t.line_widths) out.emplace_back(w);
                   return rt::Value::array(std::move(out));
                 })
          .property("text", tables::Get<T>([](T& t) { return rt::Value(t.text); }),
                    tables::Put<T>([](T& t, const rt::Value& v) { t.set_text(text_of(v)); }))
          .property("point_size", tables::Get<T>([](T& t) { return rt::Value(t.point_size); }),
                    tables::Put<T>(num(&T::set_point_size)))
          .property("line_spacing", tables::Get<T>([](T& t) { return rt::Value(t.line_spacing); }),
                    tables::Put<T>(num(&T::set_line_spacing)))
          .property("letter_spacing",
                    tables::Get<T>([](T& t) { return rt::Value(t.letter_spacing); }),
                    tables::Put<T>(num(&T::set_letter_spacing)))
          .property("bounds", tables::Get<T>([](T& t) { return rt::Value(t.bounds); }),
                    tables::Put<T>(
                        [](T& t, const rt::Value& v) { t.set_bounds(v.object_as<Rectangle>()); }))
          .property(
              "bounds_wrap", tables::Get<T>([](T& t) { return rt::Value(t.bounds_wrap); }),
              tables::Put<T>([](T& t, const rt::Value& v) { t.set_bounds_wrap(v.to_flag()); }))
          .property("align", tables::Get<T>([](T& t) { return rt::Value(t.align); }),
                    tables::Put<T>(
                        [](T& t, const rt::Value& v) { t.set_align(rt::Convert<int>::from(v)); }))
          .property("align_vertical",
                    tables::Get<T>([](T& t) { return rt::Value(t.align_vertical); }),
                    tables::Put<T>([](T& t, const rt::Value& v) {
                      t.set_align_vertical(rt::Convert<int>::from(v));
                    }))
          .property(
              "dirty_sizing", tables::Get<T>([](T& t) { return rt::Value(t.dirty_sizing); }),
              tables::Put<T>([](T& t, const rt::Value& v) { t.set_dirty_sizing(v.to_flag()); }))
          .property("smoothness", tables::Get<T>([](T& t) { return rt::Value(t.smoothness); }),
                    tables::Put<T>(num(&T::set_smoothness)))
          .property("thickness", tables::Get<T>([](T& t) { return rt::Value(t.thickness); }),
                    tables::Put<T>(num(&T::set_thickness)))
          .property("outline", tables::Get<T>([](T& t) { return rt::Value(t.outline); }),
                    tables::Put<T>(num(&T::set_outline)))
          .property("glow_threshold",
                    tables::Get<T>([](T& t) { return rt::Value(t.glow_threshold); }),
                    tables::Put<T>(num(&T::set_glow_threshold)))
          .property("glow_amount", tables::Get<T>([](T& t) { return rt::Value(t.glow_amount); }),
                    tables::Put<T>(num(&T::set_glow_amount)))
          .property("outline_color",
                    tables::Get<T>([](T& t) { return rt::Value(t.outline_color); }),
                    tables::Put<T>([](T& t, const rt::Value& v) {
                      t.set_outline_color(v.object_as<Color>());
                    }))
          .property("glow_color", tables::Get<T>([](T& t) { return rt::Value(t.glow_color); }),
                    tables::Put<T>(
                        [](T& t, const rt::Value& v) { t.set_glow_color(v.object_as<Color>()); }))
          .method("tidy", [](T& t, const rt::Args&) { t.tidy(); })
          .method("default_options", [](T& t, const rt::Args&) { t.default_options(); })
          .method(
              "set_text",
              [](T& t, const rt::Args& a) { return rt::Value(t.set_text(text_of(rt::arg(a, 0)))); })
          .method("stats", [](T& t, const rt::Args&) { return rt::Value(t.stats()); })
          .method("update_sizes", [](T& t, const rt::Args&) { return rt::Value(t.update_sizes()); })
          .method("update_text", [](T& t, const rt::Args&) { t.update_text(); })
          .method("update_char",
                  [](T& t, const rt::Args& a) {
                    auto n = [&a](size_t i) { return rt::arg(a, i).to_number(); };
                    const double index = n(0);
                    // A negative or NaN index is ignored, and a tenth argument that is not a Color
                    // falls back to the text's colour.
                    if (!(index >= 0)) return;
                    t.update_char(
                        static_cast<size_t>(index), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8),
                        rt::arg(a, 9).object_as<Color>() ? rt::arg(a, 9).object_as<Color>()
                                                         : t.color);
                  })
          .method("flush_uniforms", [](T& t, const rt::Args&) { t.flush_uniforms(); })
          .build();
  return table;
}

}  // namespace calvane::geometry
