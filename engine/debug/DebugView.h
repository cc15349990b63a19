#pragma once
// The base of the debug console's views. A view is no entity: the engine's debug service drives
// it through these hooks alone. Every hook does nothing except `show` and `hide`, which set
// `visible`; views override what they need and test `visible` before work only a shown view
// needs.
#include <memory>
#include <string>

#include "engine/core/InputEvents.h"
#include "engine/core/Objects.h"

namespace vesk::debug {

// Key code of the main keyboard's "2", the toggle of the statistics and scenes views.
inline constexpr int key_2 = 50;

class DebugView : public Objects {
 public:
  // No name and a fresh id; each view names itself.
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

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::debug
