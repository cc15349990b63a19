/*
 * Loads a bitmap font description and its page textures, then measures and wraps text with them. A
 * font is filled either from options that carry the description text and ready textures, or by
 * reload. Reload clears the font, fetches the text of its id through the current asset service and
 * parses it. It then asks the resource cache for each page's texture and applies them once all
 * have arrived. set_info keeps space_char in step with info, so glyph can fall back to the space
 * glyph. The measuring methods scale the font's own units by the requested point size over the
 * description's point size.
 */
#include "renderer/core/BitmapFont.h"

#include <algorithm>

#include "platform/api/ExceptionValue.h"
#include "platform/assets/AssetText.h"
#include "platform/types/Error.h"
#include "renderer/core/CodePoints.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Error.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace calvane {

using vesk::importers::bitmapfont::BitmapFontParseError;
using vesk::importers::bitmapfont::BitmapFontParser;
using zerv::api::Promise;
using zerv::api::PromisePtr;

namespace {

// Marks the options as a font resource before the base constructor reads them; it writes into the
// caller's record and hands back that same pointer.
const rt::RecordPtr& font_typed(const rt::RecordPtr& options) {
  options->set("resource_type", vesk::ResourceType::font);
  return options;
}

// Directory part of an id, cut at its last forward or back slash: "fonts/ui.fnt" gives "fonts",
// and "ui.fnt" with no slash gives an empty string.
std::string folder_of(const std::string& id) {
  size_t slash = id.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : id.substr(0, slash);
}

// Parses a description, naming the font in the error a malformed one raises.
FontInfoPtr parse_font(const std::string& font_id, const std::optional<std::string>& text) {
  // Only parser errors are rewrapped with the font's id; any other exception passes through
  // unchanged.
  try {
    return std::make_shared<FontInfo>(BitmapFontParser::parse(text));
  } catch (const BitmapFontParseError& e) {
    throw Error("Font `" + font_id + "`: " + e.what());
  }
}

// Each array element is converted in place, so an element's position in the list stays the page
// index that apply_pages gives it; a non-array value gives an empty list.
std::vector<std::shared_ptr<Texture>> textures_of(const rt::Value& list) {
  std::vector<std::shared_ptr<Texture>> out;
  if (list.is_array())
    for (const auto& v : *list.as_array()) out.push_back(v.object_as<Texture>());
  return out;
}

}  // namespace

// The base Resource sees the options only after font_typed has set their resource type.
BitmapFont::BitmapFont(const rt::RecordPtr& options) : Resource(font_typed(options)) {
  rt::Value path = options->get("texture_path");
  // Without an explicit texture_path, pages are looked up beside the description, in the folder
  // part of the id.
  texture_path = path.is_string() ? path.as_string() : folder_of(id);
  rt::Value data = options->get("font_data");
  // The font is filled at once only when description text is supplied; otherwise info stays unset
  // here.
  if (data.is_string()) {
    set_info(parse_font(id, data.as_string()));
    apply_pages(textures_of(options->get("pages")));
  }
}

BitmapFontPtr BitmapFont::create(const rt::RecordPtr& options) {
  return Resource::create<BitmapFont>(options);
}

// Replaces the description and refreshes space_char from its entry for code point 32. A null value
// leaves space_char as it was, so clearing info does not drop the cached space glyph.
FontInfoPtr BitmapFont::set_info(FontInfoPtr value) {
  info = std::move(value);
  if (info) {
    auto space = info->chars.find(32);
    if (space != info->chars.end())
      space_char = space->second;
    else
      space_char.reset();
  }
  return info;
}

// Texture i becomes page i and is told its slot; a null entry still overwrites page i with null.
// Pages whose keys lie beyond the list's length are left in place.
void BitmapFont::apply_pages(const std::vector<std::shared_ptr<Texture>>& textures) {
  for (size_t i = 0; i < textures.size(); ++i) {
    if (textures[i]) textures[i]->slot = static_cast<int32_t>(i);
    pages[static_cast<int32_t>(i)] = textures[i];
  }
}

const FontChar* BitmapFont::glyph(int32_t code) const {
  if (!info) return nullptr;
  auto it = info->chars.find(code);
  if (it != info->chars.end()) return &it->second;
  // The fallback returns a pointer into space_char, which a later set_info can replace.
  return space_char ? &*space_char : nullptr;
}

// Scale from font units to the requested size: point size 24 on a 32-point description gives 0.75.
// It is 0 when there is no description or its point size is not positive, so every measure then
// comes out as 0.
double BitmapFont::ratio(double point_size) const {
  return info && info->point_size > 0 ? point_size / info->point_size : 0;
}

double BitmapFont::kerning(int32_t first, int32_t second) const {
  if (!info) return 0;
  // Kerning is a two-level map, keyed by first then second code point; a missing pair adds
  // nothing.
  auto row = info->kernings.find(first);
  if (row == info->kernings.end()) return 0;
  auto amount = row->second.find(second);
  return amount == row->second.end() ? 0 : amount->second;
}

// Walks the code points with a pen in scaled units and returns the farthest right edge any glyph
// reaches, not the final pen position. A last glyph drawn wider than its advance still counts.
double BitmapFont::width_of_line(const std::string& text, double point_size,
                                 double letter_spacing) const {
  double r = ratio(point_size);
  std::vector<int32_t> codes = code_points(text);
  double pen = 0, widest = 0;
  // A zeroed glyph used when glyph returns null, so such a code point adds no width and no
  // advance.
  static const FontChar none{};
  for (size_t i = 0; i < codes.size(); ++i) {
    // A code point with no glyph and no space to stand in for it advances nothing.
    const FontChar* g = glyph(codes[i]);
    if (!g) g = &none;
    // A glyph's extent is the larger of its drawn width and its advance.
    double extent = std::max(g->width, g->xadvance);
    double right = (g->xoffset * r + pen) + (g->xoffset + extent) * r;
    double advance = g->xadvance;
    // Kerning and letter spacing apply only between two code points, never after the last. Letter
    // spacing is skipped before a control code below 32.
    if (i + 1 < codes.size()) {
      int32_t next = codes[i + 1];
      advance += kerning(codes[i], next);
      if (next >= 32) advance += letter_spacing;
    }
    // Kerning and spacing are in font units too, so they are scaled together with the advance.
    pen += advance * r;
    widest = std::max(widest, right);
  }
  return widest;
}

// Splits on newlines, measures each line and returns the widest. When line_widths is given, one
// width per line is appended in order, including 0 for an empty line.
double BitmapFont::width_of(const std::string& text, double point_size, double letter_spacing,
                            std::vector<double>* line_widths) const {
  double widest = 0;
  for (std::string_view piece : split_text(text, '\n')) {
    double w = width_of_line(std::string(piece), point_size, letter_spacing);
    if (line_widths) line_widths->push_back(w);
    widest = std::max(widest, w);
  }
  return widest;
}

double BitmapFont::height_of(const std::string& text, double point_size,
                             double line_spacing) const {
  // Every piece counts as a line, so "" is one line and a trailing newline adds another. For
  // example, line height 20, spacing 4, ratio 0.5 and two lines give (20 + 4) * 0.5 * 2 = 24.
  double lines = static_cast<double>(split_text(text, '\n').size());
  return ((info ? info->line_height : 0) + line_spacing) * ratio(point_size) * lines;
}

double BitmapFont::height_of_lines(const std::vector<std::string>& lines, double point_size,
                                   double line_spacing) const {
  // Same formula as height_of, but it counts the given lines without splitting them.
  return ((info ? info->line_height : 0) + line_spacing) * ratio(point_size) *
         static_cast<double>(lines.size());
}

VectorPtr BitmapFont::dimensions_of(const std::string& text, double point_size,
                                    const VectorPtr& into, double letter_spacing,
                                    double line_spacing) const {
  // Requires a target vector and writes the size into it instead of allocating one.
  if (!into) throw Error("BitmapFont.dimensions_of: a vector to store into is required");
  into->set_xy(width_of(text, point_size, letter_spacing),
               height_of(text, point_size, line_spacing));
  return into;
}

// Greedy wrap: splits at spaces, tracks the pen across the current line and inserts a newline
// before any word that would pass bounds->w. With no bounds the text is returned as it is.
std::string BitmapFont::wrap_string_to_bounds(const std::string& text, const Rectangle* bounds,
                                              double point_size, double letter_spacing) {
  if (!bounds) return text;
  double limit = bounds->w;
  std::string result;
  double pen = 0;
  // Width of one space, added to the pen after each word together with letter_spacing.
  double space = width_of(" ", point_size, letter_spacing);
  // A word that does not fit goes to a new line, unless it already starts one: an over-wide
  // word at the start of a line keeps that line rather than leaving an empty one above it.
  auto place = [&](std::string_view word) {
    double w = width_of(std::string(word), point_size, letter_spacing);
    if (w + pen > limit && pen > 0) {
      pen = 0;
      result += "\n";
    }
    pen += w;
    result += word;
  };
  std::vector<std::string_view> words = split_text(text, ' ');
  for (size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    // A word that carries newlines keeps them. Each part is placed, and each newline resets the
    // pen so the next part starts a fresh line; empty parts from consecutive newlines only reset
    // the pen.
    if (word.find('\n') != std::string_view::npos) {
      std::vector<std::string_view> parts = split_text(word, '\n');
      for (size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].empty())
          pen = 0;
        else
          place(parts[p]);
        if (p + 1 < parts.size()) {
          result += "\n";
          pen = 0;
        }
      }
    } else {
      // An empty word, left by consecutive spaces, is placed as a single space.
      place(word.empty() ? std::string_view(" ") : word);
    }
    // Separators go back only between words, so nothing is added after the last word.
    if (i + 1 < words.size()) {
      result += " ";
      pen += space + letter_spacing;
    }
  }
  return result;
}

// Clears the font at once, then loads asynchronously. Each callback holds only a weak pointer and
// stops if the font has gone.
PromisePtr BitmapFont::reload() {
  clear();
  std::weak_ptr<rt::Object> weak = weak_from_this();
  return run_load([weak](const std::function<void()>& loaded,
                         const std::function<void(const rt::Value&)>& failed) {
    auto self = std::static_pointer_cast<BitmapFont>(weak.lock());
    auto assets = RendererHooks::current_assets();
    // Without an asset service the load fails at once.
    if (!assets)
      return failed(zerv::api::ExceptionValue::from(zerv::types::Error(
          zerv::types::Error::error, "cannot load font " + self->id + ": no asset service")));
    zerv::system::assets::AssetText::load(assets, self->id)
        ->then(
            [weak, loaded, failed](const rt::Value& v) {
              auto font = std::static_pointer_cast<BitmapFont>(weak.lock());
              auto asset = v.object_as<zerv::system::assets::AssetText>();
              if (!font) return;
              std::vector<PromisePtr> list;
              try {
                // A missing asset reaches the parser as no text. Parse errors and a missing cache
                // are reported through failed instead of escaping the callback.
                font->set_info(parse_font(font->id, asset ? asset->text : std::nullopt));
                auto cache = font->get_system();
                if (!cache) throw Error("Font `" + font->id + "`: no resource cache for its pages");
                for (const auto& page : font->info->pages) {
                  // Page files are relative to texture_path; when it is empty, they are used as
                  // given.
                  std::string path =
                      font->texture_path.empty() ? page.file : font->texture_path + "/" + page.file;
                  // Through the cache, which counts this font as one more holder of the page.
                  list.push_back(cache->load_texture(path));
                }
              } catch (...) {
                return failed(zerv::api::ExceptionValue::current());
              }
              // Pages are applied only after every texture load has finished, by their position in
              // the results, which matches page order. Any failure goes to failed.
              Promise::all(list)->then(
                  [weak, loaded](const rt::Value& results) {
                    auto f = std::static_pointer_cast<BitmapFont>(weak.lock());
                    if (!f) return;
                    f->apply_pages(textures_of(results));
                    loaded();
                  },
                  failed);
            },
            failed);
  });
}

// Takes the pages out of the map before destroying them, so the map is already empty while each
// texture's destroy runs. The explicit clear puts the moved-from map into a known empty state.
void BitmapFont::clear() {
  set_info(nullptr);
  auto held = std::move(pages);
  pages.clear();
  for (auto& [key, texture] : held)
    if (texture) texture->destroy();
}

std::string BitmapFont::toString() const {
  return "BitmapFont(" + id + ")";
}

const rt::TypeInfo& BitmapFont::type_info() const {
  return type_table();
}

// Builds the runtime type once. Arguments are read by position, and a missing or null number
// defaults to point size 1 or spacing 0.
const rt::TypeInfo& BitmapFont::type_table() {
  using F = BitmapFont;
  using Args = rt::Args;
  auto str = [](const Args& a, size_t i) { return rt::Convert<std::string>::from(rt::arg(a, i)); };
  auto num = [](const Args& a, size_t i, double fallback) {
    return rt::arg(a, i).is_null() ? fallback : rt::arg(a, i).to_number();
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<F>("calvane.BitmapFont", &Resource::type_table())
          .factory([](const Args& a) -> rt::ObjectPtr {
            rt::Value o = rt::arg(a, 0);
            // A non-record argument builds the font from an empty record.
            return F::create(o.is_record() ? o.as_record() : rt::Record::make());
          })
          .field("pages",
                 [](F& f) {
                   auto r = rt::Record::make();
                   // Exposed as a fresh record keyed by the page number as a string; editing that
                   // record does not change pages.
                   for (auto& [k, t] : f.pages) r->set(std::to_string(k), rt::Value(t));
                   return rt::Value(r);
                 })
          .field("texture_path", &F::texture_path)
          .method("kerning",
                  [](F& f, const Args& a) {
                    return f.kerning(rt::Convert<int>::from(rt::arg(a, 0)),
                                     rt::Convert<int>::from(rt::arg(a, 1)));
                  })
          .method("wrap_string_to_bounds",
                  [str, num](F& f, const Args& a) {
                    auto bounds = rt::arg(a, 1).object_as<Rectangle>();
                    // When the bounds argument yields no rectangle, the null pointer makes the
                    // method return the text unwrapped.
                    return f.wrap_string_to_bounds(str(a, 0), bounds.get(), num(a, 2, 1),
                                                   num(a, 3, 0));
                  })
          .method("width_of_line",
                  [str, num](F& f, const Args& a) {
                    return f.width_of_line(str(a, 0), num(a, 1, 1), num(a, 2, 0));
                  })
          .method("width_of",
                  [str, num](F& f, const Args& a) {
                    std::vector<double> widths;
                    double w = f.width_of(str(a, 0), num(a, 1, 1), num(a, 2, 0), &widths);
                    // Per-line widths are appended to the array argument only when one is passed.
                    if (rt::arg(a, 3).is_array())
                      for (double x : widths) rt::arg(a, 3).as_array()->push_back(x);
                    return w;
                  })
          .method("height_of",
                  [str, num](F& f, const Args& a) {
                    return f.height_of(str(a, 0), num(a, 1, 1), num(a, 2, 0));
                  })
          .method("dimensions_of",
                  [str, num](F& f, const Args& a) {
                    return rt::Value(f.dimensions_of(str(a, 0), num(a, 1, 1),
                                                     rt::arg(a, 2).object_as<Vector>(),
                                                     num(a, 3, 0), num(a, 4, 0)));
                  })
          .method("apply_pages",
                  [](F& f, const Args& a) { f.apply_pages(textures_of(rt::arg(a, 0))); })
          .listed({"pages", "texture_path"})
          .build();
  return info;
}

}  // namespace calvane
