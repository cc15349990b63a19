#pragma once
// The native IO module, reduced to what start-up needs: the application and preference
// folders and the per-event, per-update and shutdown calls. The full module (loads, saves,
// slots, dialogs, watching) grows in this class.
#include <string>

#include "platform/EntryPoint.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::io {
class IO;
}

namespace zerv::core::native::io {

class IO : public rt::Object {
 public:
  explicit IO(zerv::system::io::IO* system);
  zerv::system::io::IO* system;

  static api::EntryPoint zerv_app_path;
  static api::EntryPoint zerv_pref_path;

  // The folder of the executable, with its trailing separator.
  virtual std::string app_path();
  // The user's preference folder for the application identifier (split at its last dot into
  // organisation and application); "" when there is none.
  virtual std::string app_path_prefs();
  virtual void init() {}
  virtual void update() {}
  virtual void destroy() {}
  virtual void on_event(const rt::RecordPtr& event) {}
};

}  // namespace zerv::core::native::io
