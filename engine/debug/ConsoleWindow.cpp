/*
 * Builds the debug console window and the script bindings for it. The constructor only stores a
 * font, batcher, size and position centred on the screen, with options overriding them. The first
 * `refresh` or `show` creates the window sprite and the title and build texts from those stored
 * values. After that, `set_pos` and `set_size` move the live sprite and texts, and script
 * assignments to `pos` and `size` reach these setters through the type table.
 */
#include "engine/debug/ConsoleWindow.h"

#include <cmath>

#include "engine/core/Vesk.h"
#include "engine/debug/DebugContext.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

namespace {
using Get = std::function<rt::Value(Inspector&)>;
using Set = std::function<void(Inspector&, const rt::Value&)>;
}  // namespace

namespace {
// Distance of the title and build texts from the window's top corners. The title is inset from the
// left edge and the build from the right.
constexpr double text_inset_x = 14;
constexpr double text_inset_y = 6;

// The record field as given, or null when absent.
rt::Value option(const rt::RecordPtr& options, const char* name) {
  // A null options record yields a null value, so callers can test each field the same way.
  return options ? options->get(name) : rt::Value();
}

void place(const std::shared_ptr<Text>& text, double x, double y) {
  if (text) text->set_pos(calvane::Vector::create(x, y));
}
}  // namespace

Inspector::Inspector(const rt::RecordPtr& options) {
  font = default_font();
  const int w = screen_w();
  const int h = screen_h();
  // Size is set before position because the centring below reads `size`. At this point `pos` is
  // still null, so `set_size` places nothing.
  set_size(calvane::Vector::create(std::trunc(w * 0.2), std::trunc(h * 0.6)));
  // On a 1920×1080 screen the size is 384×648 and the position is (768, 216).
  set_pos(calvane::Vector::create(w * 0.5 - size->x * 0.5, h * 0.5 - size->y * 0.5));
  _batcher = default_batcher();
  // Without options, the screen-derived defaults stand.
  if (!options) return;
  if (auto v = option(options, "title"); !v.is_null()) title = value_text(v);
  // Each override applies only when the lookup yields a non-null object. Otherwise the default set
  // above is kept.
  if (auto v = option(options, "font").object_as<calvane::BitmapFont>()) font = v;
  if (auto v = option(options, "pos").object_as<calvane::Vector>()) set_pos(v);
  // This runs after the position override, so a given size keeps the centred or given position
  // rather than re-centring.
  if (auto v = option(options, "size").object_as<calvane::Vector>()) set_size(v);
  if (auto v = option(options, "batcher").object_as<calvane::Batcher>()) _batcher = v;
}

Inspector::~Inspector() = default;

void Inspector::refresh() {
  // The window is created once, lazily. Later calls run only the `onrefresh` hook.
  if (!_window) _create_window();
  if (onrefresh) onrefresh();
}

void Inspector::show() {
  // Refreshing first guarantees the window and texts exist. The texts are created hidden, so only
  // this call reveals them.
  refresh();
  if (_window) _window->set_visible(true);
  if (_title_text) _title_text->set_visible(true);
  if (_version_text) _version_text->set_visible(true);
}

void Inspector::hide() {
  // Before the first refresh all three are null and hiding does nothing.
  if (_window) _window->set_visible(false);
  if (_title_text) _title_text->set_visible(false);
  if (_version_text) _version_text->set_visible(false);
}

calvane::VectorPtr Inspector::set_pos(const calvane::VectorPtr& v) {
  // The sprite is moved only once it exists. During construction `pos` and `_window` are null, so
  // only the stored vector changes. Marking the geometry dirty makes the new placement take
  // effect.
  if (pos && _window) {
    _window->set_pos(v);
    if (_window->geometry) _window->geometry->set_dirty(true);
  }
  place(_title_text, v->x + text_inset_x, v->y + text_inset_y);
  // The build text is right-aligned, so it is anchored at the right edge minus the inset. A
  // missing size counts as 0.
  place(_version_text, v->x + (size ? size->x : 0) - text_inset_x, v->y + text_inset_y);
  pos = v;
  return v;
}

calvane::VectorPtr Inspector::set_size(const calvane::VectorPtr& v) {
  if (size && _window) {
    _window->set_size(v);
    if (_window->geometry) _window->geometry->set_dirty(true);
  }
  // Only the build text depends on the width. The title stays where it is.
  if (pos) place(_version_text, v->x - text_inset_x + pos->x, pos->y + text_inset_y);
  size = v;
  return v;
}

void Inspector::_create_window() {
  // A rebuild destroys the old sprite first, so no stale window stays in the batcher.
  if (_window) _window->destroy();
  // A rebuild replaces the texts as well, so the old ones are not left drawn behind the new.
  if (_title_text) _title_text->destroy();
  if (_version_text) _version_text->destroy();
  // One wrapped batcher is shared by the sprite and both texts.
  auto batcher = rt::Value(_batcher);
  // Depth 999.1 keeps the window below its texts at 999.2. `no_scene` keeps it out of any scene.
  _window = Entity::create<Sprite>(rt::Record::make({{"centered", false},
                                                     {"size", size},
                                                     {"pos", pos},
                                                     {"no_scene", true},
                                                     {"batcher", batcher},
                                                     {"color", rgb(0x161619)},
                                                     {"depth", 999.1}}));
  if (_window->geometry) {
    _window->geometry->id = "debug.Inspector";
    _window->set_locked(true);
  }
  // Every text starts hidden at the window's top inset; only `show` makes them visible. This reads
  // `pos` and `size`, so both must be non-null here.
  auto text = [&](const char* name, double x, int align, const std::string& content,
                  double point_size, int color) {
    return Entity::create<Text>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(x, pos->y + text_inset_y)},
                          {"align", align},
                          {"font", font},
                          {"text", content},
                          {"point_size", point_size},
                          {"visible", false},
                          {"no_scene", true},
                          {"batcher", batcher},
                          {"color", rgb(color)},
                          {"depth", 999.2}}));
  };
  _title_text =
      text("debug.title", pos->x + text_inset_x, calvane::TextAlign::left, title, 15, 0xf6007b);
  _version_text = text("debug.version", pos->x + size->x - text_inset_x, calvane::TextAlign::right,
                       Vesk::build, 16, 0x333333);
  if (_title_text->geometry) _title_text->geometry->id = "debug.title.text";
  if (_version_text->geometry) _version_text->geometry->id = "debug.version.text";
}

// Built once on first call. The factory passes its first argument as the options record. The `pos`
// and `size` properties route through the setters, so a script assignment also moves the live
// window and texts. A value that is not a vector is ignored.
const rt::TypeInfo& Inspector::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Inspector>("vesk.debug.Inspector")
          .factory([](const rt::Args& a) {
            return std::make_shared<Inspector>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("title", &Inspector::title)
          .field("font", &Inspector::font)
          .field("pos", &Inspector::pos)
          .field("size", &Inspector::size)
          .field("_title_text", &Inspector::_title_text)
          .field("_version_text", &Inspector::_version_text)
          .field("_window", &Inspector::_window)
          .field("_batcher", &Inspector::_batcher)
          .property("pos", Get([](Inspector& i) { return rt::Value(i.pos); }),
                    Set([](Inspector& i, const rt::Value& v) {
                      if (auto p = v.object_as<calvane::Vector>()) i.set_pos(p);
                    }))
          .property("size", Get([](Inspector& i) { return rt::Value(i.size); }),
                    Set([](Inspector& i, const rt::Value& v) {
                      if (auto s = v.object_as<calvane::Vector>()) i.set_size(s);
                    }))
          .method("refresh", [](Inspector& i, const rt::Args&) { i.refresh(); })
          .method("show", [](Inspector& i, const rt::Args&) { i.show(); })
          .method("hide", [](Inspector& i, const rt::Args&) { i.hide(); })
          .method("_create_window", [](Inspector& i, const rt::Args&) { i._create_window(); })
          .listed({"title", "font", "pos", "size", "_title_text", "_version_text", "_window",
                   "onrefresh", "_batcher"})
          .build();
  return info;
}

// Every instance reports the same static table.
const rt::TypeInfo& Inspector::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
