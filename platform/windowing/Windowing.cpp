#include "platform/windowing/Windowing.h"

namespace zerv::system::window {

Windowing::Windowing(zerv::Zerv* app) : app(app) {}

std::shared_ptr<Window> Windowing::create(const rt::RecordPtr& config) {
  auto w = std::make_shared<Window>();
  w->id = 1;
  w->handle = "headless";
  w->config = config;
  return w;
}

void Windowing::on_event(const rt::RecordPtr&) {}
void Windowing::update() {}
void Windowing::destroy() {}

}  // namespace zerv::system::window
