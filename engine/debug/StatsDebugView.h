#pragma once
// The console's statistics ("Statistics"): the renderer's counters of the last frame on the
// left, without what the console itself draws unless the 2 key says otherwise, and every cached
// resource, by kind, on the right. The resource list scrolls up and down by itself when it is
// taller than the inspector; the mouse wheel scrolls it by hand.
//
// Held by a shared_ptr, as the console holds its views: the resource cache reaches the view
// through a handler that keeps only a weak link to it.
#include <memory>
#include <string>

#include "engine/debug/DebugView.h"

namespace vesk {
class Text;
}

namespace vesk::debug {

class StatsDebugView : public DebugView {
 public:
  StatsDebugView();

  // Records of the counters "batchers", "geometry_count", "dynamic_batched_count",
  // "static_batched_count", "visible_count", "draw_calls", "vert_count", "group_count".
  rt::RecordPtr _last_render_stats;
  rt::RecordPtr _render_stats;
  int debug_draw_call_count = 3;
  int debug_geometry_count = 13;
  int font_size = 15;
  std::shared_ptr<Text> render_stats_text;
  std::shared_ptr<Text> resource_list_text;
  int margin = 32;
  bool hide_debug = true;

  static rt::RecordPtr new_render_stats();

  virtual std::string get_resource_stats_string();
  virtual std::string get_render_stats_string();
  virtual void resize();
  virtual void reset_tween();
  virtual void refresh_render_stats();
  virtual void toggle_debug_stats();
  virtual void update_render_stats();

  // The resource list as the view shows it.
  std::string resource_list_string() const;

  void refresh() override;
  void process() override;
  void onmousewheel(const std::shared_ptr<MouseEvent>& event) override;
  void onkeydown(const std::shared_ptr<KeyEvent>& event) override;
  void onwindowsized(const rt::RecordPtr& event) override;
  void create() override;
  void show() override;
  void hide() override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::debug
