#include "platform/input/Input.h"

namespace zerv::system::input {

Input::Input(zerv::Zerv* app) : app(app) {}
void Input::on_event(const rt::RecordPtr&) {}
void Input::update() {}
void Input::destroy() {}

}  // namespace zerv::system::input
