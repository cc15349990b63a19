#pragma once
// Placeholder of the windowing service (the windowing side of the platform provides the real
// class in this file). It makes headless windows, so the loop runs without a display.
#include <memory>

#include "platform/windowing/Window.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::window {

class Windowing : public rt::Object {
 public:
  explicit Windowing(zerv::Zerv* app);
  zerv::Zerv* app;

  virtual std::shared_ptr<Window> create(const rt::RecordPtr& config);
  virtual void on_event(const rt::RecordPtr& event);
  virtual void update();
  virtual void destroy();
};

}  // namespace zerv::system::window
