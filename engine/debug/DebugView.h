#pragma once
// The base of the debug console's views. Every operation does nothing except `show` and
// `hide`, which set `visible`; each view overrides what it needs.
#include <memory>
#include <string>

#include "engine/core/InputEvents.h"
#include "engine/core/Objects.h"

namespace vesk::debug {

class DebugView : public Objects {
 public:
  explicit DebugView(const std::string& name = "") : Objects(name) {}
  bool visible = false;

  virtual void refresh() {}
  virtual void process() {}
  virtual void onmousedown(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmousewheel(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmouseup(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmousemove(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onkeydown(const std::shared_ptr<KeyEvent>& event) {}
  virtual void onkeyup(const std::shared_ptr<KeyEvent>& event) {}
  virtual void onwindowsized(const rt::RecordPtr& event) {}
  virtual void create() {}
  virtual void show() { visible = true; }
  virtual void hide() { visible = false; }
};

}  // namespace vesk::debug
