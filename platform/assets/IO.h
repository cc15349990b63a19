#pragma once
// The platform IO service: whole-file loads (as promises) and saves, the load pipeline that
// fetches a file's bytes through a replaceable provider and hands them to an optional
// processor, and named string slots that persist as files in the preference folder.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/Promise.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/assets/NativeIO.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::io {

// A provider fetches the raw data of an id; a processor turns raw data into the loaded value.
using Provider = std::function<api::PromisePtr(zerv::Zerv* app, const std::string& id)>;
using Processor =
    std::function<api::PromisePtr(zerv::Zerv* app, const std::string& id, const rt::Value& data)>;
using StringMap = std::map<std::string, std::string>;

class IO : public rt::Object {
 public:
  explicit IO(zerv::Zerv* app);
  zerv::Zerv* app;
  std::shared_ptr<zerv::core::native::io::IO> module;
  std::string string_save_prefix = "slot";
  // The slots read or written so far, by slot number.
  std::optional<std::map<int32_t, StringMap>> string_slots;

  virtual void url_open(const std::string& url);
  virtual api::PromisePtr data_load(const std::string& path,
                                    const rt::RecordPtr& options = nullptr);
  virtual bool data_save(const std::string& path, const api::buffers::Uint8Array& data,
                         const rt::RecordPtr& options = nullptr);
  // Provider (default: the file named by the id, read whole), then the processor when given.
  virtual api::PromisePtr data_flow(const std::string& id, Processor processor = nullptr,
                                    Provider provider = nullptr);
  virtual std::string string_save_path(int32_t slot = 0);
  // Null key or value raises the null assertion "_string was null".
  virtual bool string_save(const std::optional<std::string>& key,
                           const std::optional<std::string>& value, int32_t slot = 0);
  virtual std::optional<std::string> string_load(const std::optional<std::string>& key,
                                                 int32_t slot = 0);
  // The slot's map, read from its file the first time. A file that is not a slot file raises
  // types::Error case `parse` naming the file.
  virtual StringMap& string_slots_sync(int32_t slot = 0);
  virtual api::PromisePtr default_provider(zerv::Zerv* app, const std::string& id);
  virtual void on_event(const rt::RecordPtr& event);
  virtual void update();
  virtual void destroy();

  // A promise of the parsed JSON content of a file, read when the promise queue is next
  // stepped. A file that cannot be read rejects with types::Error case `error`; content that
  // is not JSON with case `parse`; both name the file.
  virtual api::PromisePtr load_json(const std::string& path);

  // The slot-file text of a map ("b", key and value tokens, "h") and back.
  static std::string serialize_slot(const StringMap& map);
  static StringMap parse_slot(const std::string& text);
};

}  // namespace zerv::system::io
