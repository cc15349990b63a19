#pragma once
// Placeholder of the input service (the input side of the platform provides the real class in
// this file): only what the platform object calls.
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::input {

class Input : public rt::Object {
 public:
  explicit Input(zerv::Zerv* app);
  zerv::Zerv* app;

  virtual void on_event(const rt::RecordPtr& event);
  virtual void update();
  virtual void destroy();
};

}  // namespace zerv::system::input
