/*
 * Builds HandOver and EnterWith records by moving the arguments into fresh objects. Each is
 * returned wrapped as an rt::Value holding its rt::Object base, so it can travel in untyped screen
 * payloads.
 */
#include "game/screens/HandOver.h"

namespace screenstates {

rt::Value HandOver::make(std::string to_load, BundlePtr bundle, std::optional<bool> show_load,
                         rt::Value enter_with) {
  auto record = std::make_shared<HandOver>();
  record->to_load = std::move(to_load);
  record->bundle = std::move(bundle);
  record->show_load = show_load;
  record->enter_with = std::move(enter_with);
  return rt::Value(std::static_pointer_cast<rt::Object>(record));
}

rt::Value EnterWith::make(rt::Value data, bool new_game) {
  auto record = std::make_shared<EnterWith>();
  record->data = std::move(data);
  record->new_game = new_game;
  return rt::Value(std::static_pointer_cast<rt::Object>(record));
}

}  // namespace screenstates
