#pragma once
// The platform IO service, reduced to what start-up needs: its native module and whole-file
// JSON reading for the asset manifest and the runtime configuration. The full service (the
// load pipeline, saves, string slots) grows in this class.
#include <memory>
#include <string>

#include "platform/api/Promise.h"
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

  // A promise of the parsed JSON content of a file, read when the promise queue is next
  // stepped. A file that cannot be read rejects with types::Error case `error`; content that
  // is not JSON with case `parse`; both name the file.
  virtual api::PromisePtr load_json(const std::string& path);
};

}  // namespace zerv::system::io
