#pragma once
// What a screen passes to the loading screen to change screens: the screen to enter, the
// bundle it needs, whether the loading band shows, and what the target is entered with.
#include <memory>
#include <optional>
#include <string>

#include "game/model/ParcelManager.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace screenstates {

struct HandOver : rt::Object {
  std::string to_load;
  BundlePtr bundle;
  // Absent shows the band.
  std::optional<bool> show_load;
  rt::Value enter_with;

  static rt::Value make(std::string to_load, BundlePtr bundle,
                        std::optional<bool> show_load = std::nullopt,
                        rt::Value enter_with = {});
};

// The payload most screens are entered with.
struct EnterWith : rt::Object {
  rt::Value data;
  bool new_game = false;

  static rt::Value make(rt::Value data, bool new_game);
};

}  // namespace screenstates
