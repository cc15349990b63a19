#pragma once
// The platform IO service, reduced to what start-up needs: its native module and whole-file
// JSON reading for the asset manifest and the runtime configuration. The full service (the
// load pipeline, saves, string slots) grows in this class.
#include <memory>
#include <string>

#include "platform/assets/NativeIO.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::io {

class IO : public rt::Object {
 public:
  explicit IO(zerv::Zerv* app);
  zerv::Zerv* app;
  std::shared_ptr<zerv::core::native::io::IO> module;

  // The parsed JSON content of a file. A file that cannot be read raises types::Error case
  // `error`; content that is not JSON raises case `parse`; both name the file.
  virtual rt::Value read_json(const std::string& path);
};

}  // namespace zerv::system::io
