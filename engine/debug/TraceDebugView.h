#pragma once
// The console's log ("Log"): keeps every traced line from its construction on and shows the
// newest `max_lines` of them in one bottom-aligned text inside the console margins. While
// hidden it only collects; `show` brings the text up to date.
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/DebugView.h"
#include "renderer/math/Forward.h"

namespace vesk {
class Text;
}

namespace vesk::debug {

class TraceDebugView : public DebugView {
 public:
  // Registers the trace listener "TraceDebugView" with the debug service and logs the banner.
  TraceDebugView();
  ~TraceDebugView() override;

  // Every line ever added, oldest first; null (through reflection) stops collecting.
  std::shared_ptr<std::vector<std::string>> logged;
  std::shared_ptr<Text> lines;
  int max_lines = 35;
  int _last_logged_length = 0;

  // One trace: "fileName:lineNumber value", "null" standing for a missing field.
  virtual void on_trace(const rt::Value& v, const rt::RecordPtr& info);
  virtual void add_line(const std::string& t);
  // Refills the text from the newest lines, only when lines were added since the last fill.
  virtual void refresh_lines();

  void create() override;
  void onwindowsized(const rt::RecordPtr& event) override;
  void show() override;
  void hide() override;
  void refresh() override {}
  void process() override {}

  // The text the view shows for the lines logged now: the newest `max_lines`, each ending in
  // a line break.
  std::string shown_text() const;
  // The rectangle the text fills: the screen inside the console margins, below the title.
  static calvane::RectanglePtr log_rect();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // The trace listener outlives no view: it reaches the view only while this token lives.
  std::shared_ptr<TraceDebugView*> _alive;
};

}  // namespace vesk::debug
