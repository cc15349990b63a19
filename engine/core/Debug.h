#pragma once
// The engine's debug service: the program-wide trace path (every log line prints to standard
// output and reaches the trace listeners registered by name), the average frame time, and the
// debug console's views, which this program never creates or shows. The profiling hooks
// `start` and `end` record nothing; their section names are the constants of `Tag`.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/InputEvents.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {
class Batcher;
class Camera;
class BitmapFont;
class Vector;
namespace geometry {
class QuadGeometry;
}
}  // namespace calvane

namespace vesk {

namespace debug {
class DebugView;
class Inspector;
}  // namespace debug

class Core;

// Names of the profiled sections of the frame.
struct Tag {
  static constexpr const char* update = "real dt";
  static constexpr const char* renderdt = "render dt";
  static constexpr const char* game_update = "game.update";
  static constexpr const char* render = "core.render";
  static constexpr const char* debug = "core.debug";
  static constexpr const char* updates = "core.updates";
  static constexpr const char* events = "core.events";
  static constexpr const char* audio = "core.audio";
  static constexpr const char* input = "core.input";
  static constexpr const char* timer = "core.timer";
  static constexpr const char* scene = "core.scene";
};

// Receives every log line: the value and the position record of the emitting call
// (`fileName`, `lineNumber`, `className`, `methodName`, optional `customParams`).
using TraceCallback = std::function<void(const rt::Value& value, const rt::RecordPtr& position)>;

class Debug : public rt::Object {
 public:
  explicit Debug(Core* core);
  ~Debug() override = default;

  static bool shut_down;
  static std::vector<std::shared_ptr<debug::DebugView>> views;
  static std::map<std::string, TraceCallback> trace_callbacks;
  // The program's trace hook: where every log line goes. Until a debug service's `init`
  // installs internal_trace it prints only.
  static TraceCallback trace_hook;

  // Emits one log line through the program's trace hook.
  static void trace(const rt::Value& value, const rt::RecordPtr& position = nullptr);
  static void default_cpp_trace(const rt::Value& value, const rt::RecordPtr& position);
  static void internal_trace(const rt::Value& value, const rt::RecordPtr& position);
  // The statics back to their program-start state (tests).
  static void reset();

  Core* core = nullptr;
  bool visible = false;
  std::shared_ptr<debug::Inspector> debug_inspector;
  std::shared_ptr<calvane::geometry::QuadGeometry> overlay;
  std::shared_ptr<calvane::Batcher> batcher;
  std::shared_ptr<calvane::Camera> view;
  std::shared_ptr<calvane::BitmapFont> debug_font;
  double dt_average = 0;
  double dt_average_accum = 0;
  int dt_average_span = 60;
  int dt_average_count = 0;
  int current_view_index = 0;
  int last_view_index = 0;
  std::shared_ptr<debug::DebugView> current_view;
  std::shared_ptr<calvane::Vector> padding;
  bool started = false;
  std::string profile_path = "profile.txt";
  bool profiling = false;
  bool last_cursor_shown = true;
  bool last_cursor_grab = false;

  // Sets the inspector's title to the status line; installed by the console's owner.
  static std::function<void(debug::Inspector&, const std::string&)> set_inspector_title;

  virtual void init();
  virtual std::shared_ptr<debug::DebugView> get_view(const std::string& name);
  virtual void start(const std::string& name, double max = 0) {}
  virtual void end(const std::string& name) {}
  virtual void remove_trace_listener(const std::string& name);
  virtual void add_trace_listener(const std::string& name, TraceCallback callback);
  virtual void create_debug_console() {}
  virtual void mouseup(const std::shared_ptr<MouseEvent>& event);
  virtual void mousedown(const std::shared_ptr<MouseEvent>& event);
  virtual void mousewheel(const std::shared_ptr<MouseEvent>& event);
  virtual void mousemove(const std::shared_ptr<MouseEvent>& event);
  virtual void keyup(const std::shared_ptr<KeyEvent>& event);
  virtual void keydown(const std::shared_ptr<KeyEvent>& event);
  virtual void refresh();
  virtual void switch_view();
  virtual void show_console(bool show) {}
  virtual void destroy();
  virtual void process();

  // The status line shown in the console's title.
  std::string status_line() const;

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
