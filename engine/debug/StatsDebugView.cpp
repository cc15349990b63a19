/*
 * Builds the "Statistics" console view from two Text entities: renderer counters on the left and
 * the resource cache, grouped by kind and right aligned, on the right. On each update while
 * visible, update_render_stats copies the renderer's counters into _render_stats, less the
 * console's own batcher while hide_debug is set. process then redraws the left text only when a
 * counter differs from _last_render_stats. refresh rebuilds the right text on show and on any
 * resource event while visible. Every rebuild or resize restarts a tween that moves the list up
 * and down when it is taller than its clip area.
 */
#include "engine/debug/StatsDebugView.h"

#include <array>
#include <cmath>

#include "engine/core/HeldHandler.h"
#include "engine/core/Vesk.h"
#include "engine/debug/DebugContext.h"
#include "engine/debug/ConsoleList.h"
#include "engine/resources/ResourceStats.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/IGenericActuator.h"
#include "engine/tween/easing/Easing.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Text.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererStats.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/resource/ResourceTypes.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

namespace {
// The counters in the order `process` compares them.
constexpr std::array<const char*, 8> stat_names = {
    "batchers",      "geometry_count", "dynamic_batched_count", "static_batched_count",
    "visible_count", "draw_calls",     "group_count",           "vert_count"};

std::string stat_text(const rt::RecordPtr& stats, const char* name) {
  // A null record gives the text of an empty value.
  return value_text(stats ? stats->get(name) : rt::Value());
}

int stat_of(const rt::RecordPtr& stats, const char* name) {
  // Needs a non-null record; the counter is turned into a 32-bit integer with
  // rt::to_int32_nan_min.
  return rt::to_int32_nan_min(stats->get(name).to_number());
}

void subtract(const rt::RecordPtr& stats, const char* name, int amount) {
  // Writes the counter back less amount: with batchers 4 and amount 1 it becomes 3.
  stats->set(name, stat_of(stats, name) - amount);
}

rt::Value position_of(const std::shared_ptr<Text>& text) {
  // The Text's position wrapped as a value; it is the target Actuate tweens and stops.
  return rt::Value(text->get_pos());
}
}  // namespace

StatsDebugView::StatsDebugView() {
  set_name("Statistics");
  // Both records start with every counter at 0, so the first process redraws only the counters
  // that differ from 0.
  _last_render_stats = new_render_stats();
  _render_stats = new_render_stats();
}

rt::RecordPtr StatsDebugView::new_render_stats() {
  return rt::Record::make({{"batchers", 0},
                           {"geometry_count", 0},
                           {"dynamic_batched_count", 0},
                           {"static_batched_count", 0},
                           {"visible_count", 0},
                           {"draw_calls", 0},
                           {"vert_count", 0},
                           {"group_count", 0}});
}

void StatsDebugView::create() {
  // Shared defaults for both texts, overwritten key by key by extra; both start hidden, outside
  // any scene, on the debug batcher.
  auto text = [this](const rt::RecordPtr& extra) {
    auto options = rt::Record::make({{"depth", 999.3},
                                     {"no_scene", true},
                                     {"color", rgb(0xf6007b)},
                                     {"pos", calvane::Vector::create()},
                                     {"font", default_font()},
                                     {"batcher", debug_batcher()},
                                     {"visible", false}});
    for (const auto& key : extra->keys()) options->set(key, extra->get(key));
    return Entity::create<Text>(options);
  };
  render_stats_text =
      text(rt::Record::make({{"text", get_render_stats_string()}, {"point_size", font_size}}));
  resource_list_text = text(rt::Record::make(
      {{"text", ""}, {"align", calvane::TextAlign::right}, {"point_size", font_size * 0.9}}));
  // Places both texts and starts the list's tween once both exist.
  resize();
  // The resource handler is added only when resources exist at create time; it refreshes the list
  // only while the view is visible.
  if (Vesk::resources)
    Vesk::resources->on(ResourceEvent::any, held_with<&StatsDebugView::refresh, const rt::Value&>(
                                                this, [](StatsDebugView* self, const rt::Value&) {
                                                  if (self->visible) self->refresh();
                                                }));
}

void StatsDebugView::show() {
  DebugView::show();
  // Rebuilds the list, which also restarts its tween, before the texts become visible.
  refresh();
  if (render_stats_text) render_stats_text->set_visible(true);
  if (resource_list_text) resource_list_text->set_visible(true);
}

void StatsDebugView::hide() {
  DebugView::hide();
  if (render_stats_text) render_stats_text->set_visible(false);
  if (resource_list_text) {
    resource_list_text->set_visible(false);
    // Stops the list's tween so hidden text does not keep moving; show starts it again through
    // refresh.
    tween::Actuate::stop(position_of(resource_list_text), {}, true, true);
  }
}

void StatsDebugView::process() {
  if (!visible) return;
  // Reads the fresh counters first, so the comparison below sees this frame's values.
  update_render_stats();
  bool changed = false;
  // Copies each changed counter into the last record, so a change is redrawn once and not again
  // until it changes again.
  for (const char* name : stat_names) {
    rt::Value now = _render_stats->get(name);
    if (now != _last_render_stats->get(name)) {
      _last_render_stats->set(name, now);
      changed = true;
    }
  }
  if (changed) refresh_render_stats();
}

void StatsDebugView::onkeydown(const std::shared_ptr<KeyEvent>& e) {
  // The 2 key flips hide_debug while visible; the counters change on the next process, which then
  // redraws them.
  if (e && e->keycode == key_2 && visible) toggle_debug_stats();
}

void StatsDebugView::onmousewheel(const std::shared_ptr<MouseEvent>& e) {
  if (!resource_list_text) return;
  // Stops the tween so it does not fight the hand scroll. The next refresh or resize starts it
  // again.
  tween::Actuate::stop(position_of(resource_list_text), {}, true, true);
  wheel_scroll(*resource_list_text, margin, e ? e->y : 0);
}

void StatsDebugView::onwindowsized(const rt::RecordPtr&) {
  resize();
}

void StatsDebugView::toggle_debug_stats() {
  hide_debug = !hide_debug;
}

void StatsDebugView::update_render_stats() {
  auto b = debug_batcher();
  if (b) {
    // The console batcher's geometry and draw call counts are kept for the subtraction below.
    // Without a batcher the previous values stay, 13 and 3 at first.
    debug_geometry_count = b->geometry ? b->geometry->size() : 0;
    debug_draw_call_count = b->draw_calls;
  }
  // The counters are copied only when a renderer with stats exists; group_count is not copied.
  if (Vesk::renderer && Vesk::renderer->stats) {
    const auto& s = *Vesk::renderer->stats;
    _render_stats->set("batchers", s.batchers);
    _render_stats->set("geometry_count", s.geometry_count);
    _render_stats->set("visible_count", s.visible_count);
    _render_stats->set("dynamic_batched_count", s.dynamic_batched_count);
    _render_stats->set("static_batched_count", s.static_batched_count);
    _render_stats->set("draw_calls", s.draw_calls);
    _render_stats->set("vert_count", s.vert_count);
  }
  // With hide_debug off the renderer's counters are shown as they are.
  if (!hide_debug) return;
  // Takes the console's own batcher and its work off each counter: draw_calls 10 with 3 from the
  // console shows 7.
  subtract(_render_stats, "batchers", 1);
  subtract(_render_stats, "geometry_count", debug_geometry_count);
  subtract(_render_stats, "visible_count", b ? b->visible_count : 0);
  subtract(_render_stats, "dynamic_batched_count", b ? b->dynamic_batched_count : 0);
  subtract(_render_stats, "static_batched_count", b ? b->static_batched_count : 0);
  subtract(_render_stats, "draw_calls", debug_draw_call_count);
  subtract(_render_stats, "vert_count", b ? b->vert_count : 0);
}

void StatsDebugView::refresh_render_stats() {
  // Does nothing while hidden or before create.
  if (!visible || !render_stats_text) return;
  render_stats_text->set_text(get_render_stats_string());
  render_stats_text->set_locked(true);
  if (render_stats_text->geometry) render_stats_text->geometry->set_dirty(true);
}

// One line per counter under a heading; group_count is not shown.
std::string StatsDebugView::get_render_stats_string() {
  const auto& s = _render_stats;
  return "Renderer Statistics\n\nbatcher count : " + stat_text(s, "batchers") + "\n" +
         "total geometry : " + stat_text(s, "geometry_count") + "\n" +
         "visible geometry : " + stat_text(s, "visible_count") + "\n" +
         "dynamic batch count : " + stat_text(s, "dynamic_batched_count") + "\n" +
         "static batch count : " + stat_text(s, "static_batched_count") + "\n" +
         "total draw calls : " + stat_text(s, "draw_calls") + "\n" +
         "total vert count : " + stat_text(s, "vert_count");
}

std::string StatsDebugView::get_resource_stats_string() {
  // Gives "null" when there are no resources or no resource stats.
  return Vesk::resources && Vesk::resources->stats ? Vesk::resources->stats->toString() : "null";
}

std::string StatsDebugView::resource_list_string() const {
  // One list per kind, in the order the sections are shown.
  std::array<std::string, 7> lists;
  // Maps a resource type to its section, 0 for bytes through 6 for shaders. Any other type gives
  // -1, and that resource is not listed.
  auto section = [](int32_t type) -> int {
    switch (type) {
      case ResourceType::bytes:
        return 0;
      case ResourceType::text:
        return 1;
      case ResourceType::json:
        return 2;
      case ResourceType::texture:
        return 3;
      case ResourceType::render_texture:
        return 4;
      case ResourceType::font:
        return 5;
      case ResourceType::shader:
        return 6;
      default:
        return -1;
    }
  };
  const std::string bullet = " \u2022 ";
  if (Vesk::resources) {
    for (const auto& [key, resource] : Vesk::resources->cache) {
      if (!resource) continue;
      const int index = section(resource->resource_type);
      if (index < 0) continue;
      // Every line is the resource id, a bullet and its get_ref value, ending in a tab and a
      // newline.
      std::string line = resource->id + bullet + std::to_string(resource->get_ref()) + "\t\n";
      // A texture line starts with its actual size and memory use, as "(256x256 ~<memory>)    "
      // for a 256 by 256 texture. The memory is truncated to whole bytes and printed by
      // bytes_to_string, or as "N bytes" without utils.
      if (auto texture = std::dynamic_pointer_cast<calvane::Texture>(resource)) {
        const double bytes = std::trunc(texture->memory_use());
        std::string memory = Vesk::utils ? Vesk::utils->bytes_to_string(bytes)
                                         : rt::number_to_string(bytes) + " bytes";
        line = "(" + std::to_string(texture->width_actual) + "x" +
               std::to_string(texture->height_actual) + " ~" + memory + ")    " + line;
      } else if (auto shader = std::dynamic_pointer_cast<calvane::Shader>(resource)) {
        // A shader line starts with its vertex and fragment ids.
        line = "(" + shader->vert_id + ", " + shader->frag_id + ")    " + line;
      }
      lists[size_t(index)] += line;
    }
  }
  // Reads one ResourceStats counter through a member pointer and gives "null" when no stats exist.
  auto count = [](int32_t ResourceStats::*counter) {
    return Vesk::resources && Vesk::resources->stats
               ? std::to_string(Vesk::resources->stats.get()->*counter)
               : std::string("null");
  };
  auto body = [&lists](int index) {
    // An empty section prints "-" so its heading never stands alone.
    return lists[size_t(index)].empty() ? std::string("-\t\n") : lists[size_t(index)];
  };
  // Each section's count comes from ResourceStats, not from the lines listed under it.
  return "Resource list (" + count(&ResourceStats::total) + ")\n\n" + "Bytes (" +
         count(&ResourceStats::bytes) + ")\n" + body(0) + "\nText (" +
         count(&ResourceStats::texts) + ")\n" + body(1) + "\nJSON (" +
         count(&ResourceStats::jsons) + ")\n" + body(2) + "\nTexture (" +
         count(&ResourceStats::textures) + ")\n" + body(3) + "\nRenderTexture (" +
         count(&ResourceStats::render_textures) + ")\n" + body(4) + "\nFont (" +
         count(&ResourceStats::fonts) + ")\n" + body(5) + "\nShader (" +
         count(&ResourceStats::shaders) + ")\n" + body(6);
}

void StatsDebugView::refresh() {
  // Nothing to rebuild before create.
  if (!resource_list_text) return;
  resource_list_text->set_text(resource_list_string());
  if (resource_list_text->geometry) resource_list_text->geometry->set_dirty(true);
  // The text's height may have changed, so the scroll range and tween are worked out again.
  reset_tween();
}

void StatsDebugView::resize() {
  // Both texts must exist, so a resize before create is skipped.
  if (!render_stats_text || !resource_list_text) return;
  const double m = margin;
  auto clip = list_clip_rect(m);
  auto p = console_padding();
  const double width = console_window_size()->x;
  // The list is right aligned, so its x is the right edge less the margin. Both texts start 1.5
  // margins below the padding, 48 pixels for margin 32.
  resource_list_text->set_pos(calvane::Vector::create(p->x + width - m, p->y + 1.5 * m));
  resource_list_text->set_clip_rect(clip);
  render_stats_text->set_pos(calvane::Vector::create(p->x + m, p->y + 1.5 * m));
  render_stats_text->set_clip_rect(clip);
  reset_tween();
}

void StatsDebugView::reset_tween() {
  if (!resource_list_text) return;
  auto target = position_of(resource_list_text);
  // Any running tween is stopped and the list snaps to the top of its range before a new one
  // starts.
  tween::Actuate::stop(target, {}, true, true);
  const ScrollRange r = scroll_range(*resource_list_text, margin);
  resource_list_text->get_pos()->set_y(r.top);
  // A list that fits, with an overflow of 0 or less, stays at the top with no tween.
  if (r.overflow <= 0) return;
  auto tween =
      tween::Actuate::tween(target, 8, rt::Value(rt::Record::make({{"y", r.lowest}})), true);
  if (tween) tween->repeat()->delay(4)->reflect()->ease(tween::easing::Linear::get_easeNone());
}

const rt::TypeInfo& StatsDebugView::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<StatsDebugView>("vesk.debug.StatsDebugView", &DebugView::type_table())
          .factory([](const rt::Args&) { return std::make_shared<StatsDebugView>(); })
          .field("_last_render_stats", &StatsDebugView::_last_render_stats)
          .field("_render_stats", &StatsDebugView::_render_stats)
          .field("debug_draw_call_count", &StatsDebugView::debug_draw_call_count)
          .field("debug_geometry_count", &StatsDebugView::debug_geometry_count)
          .field("font_size", &StatsDebugView::font_size)
          .field("render_stats_text", &StatsDebugView::render_stats_text)
          .field("resource_list_text", &StatsDebugView::resource_list_text)
          .field("margin", &StatsDebugView::margin)
          .field("hide_debug", &StatsDebugView::hide_debug)
          .method("get_resource_stats_string",
                  [](StatsDebugView& v, const rt::Args&) {
                    return rt::Value(v.get_resource_stats_string());
                  })
          .method("get_render_stats_string",
                  [](StatsDebugView& v, const rt::Args&) {
                    return rt::Value(v.get_render_stats_string());
                  })
          .method("resize", [](StatsDebugView& v, const rt::Args&) { v.resize(); })
          .method("reset_tween", [](StatsDebugView& v, const rt::Args&) { v.reset_tween(); })
          .method("refresh_render_stats",
                  [](StatsDebugView& v, const rt::Args&) { v.refresh_render_stats(); })
          .method("toggle_debug_stats",
                  [](StatsDebugView& v, const rt::Args&) { v.toggle_debug_stats(); })
          .method("update_render_stats",
                  [](StatsDebugView& v, const rt::Args&) { v.update_render_stats(); })
          .listed({"_last_render_stats", "_render_stats", "debug_draw_call_count",
                   "debug_geometry_count", "font_size", "render_stats_text", "resource_list_text",
                   "margin", "hide_debug"})
          .build();
  return info;
}

const rt::TypeInfo& StatsDebugView::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
