#pragma once
// The native IO module: whole-file loads and saves over file streams, the application and
// preference folders, the string-slot files, directory watching, file dialogs and opening
// URLs, over the native entry points.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/EntryPoint.h"
#include "platform/api/Promise.h"
#include "platform/api/buffers/Uint8Array.h"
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

  static api::EntryPoint zerv_io_url_open;
  static api::EntryPoint zerv_app_path;
  static api::EntryPoint zerv_pref_path;
  static api::EntryPoint zerv_io_add_watch;
  static api::EntryPoint zerv_io_remove_watch;
  static api::EntryPoint zerv_io_dialog_open;
  static api::EntryPoint zerv_io_dialog_save;
  static api::EntryPoint zerv_io_dialog_folder;

  // The folder of the executable, with its trailing separator.
  virtual std::string app_path();
  // The user's preference folder for the application identifier (split at its last dot into
  // organisation and application); "" when there is none.
  virtual std::string app_path_prefs();
  virtual void watch_add(const std::string& path);
  virtual void watch_remove(const std::string& path);
  virtual rt::Value dialog_open(const std::string& title = "Select file",
                                const rt::Value& filters = rt::Value());
  virtual rt::Value dialog_save(const std::string& title = "Save file",
                                const rt::RecordPtr& filter = nullptr);
  virtual rt::Value dialog_folder(const std::string& title = "Select folder");
  // The slot's file in the preference folder: "<prefix>.<slot>".
  virtual std::string string_save_path(int32_t slot = 0);
  virtual void url_open(const std::string& url);
  // Promise of the file's bytes; rejected with types::Error "data_load file cannot be opened
  // <path>" when it cannot be read.
  virtual api::PromisePtr data_load(const std::string& path, const rt::RecordPtr& options);
  virtual bool data_save(const std::string& path, const api::buffers::Uint8Array& data,
                         const rt::RecordPtr& options);
  virtual void init() {}
  virtual void update() {}
  virtual void destroy() {}
  virtual void on_event(const rt::RecordPtr&) {}
  virtual bool string_slot_save(int32_t slot, const std::string& contents);
  virtual std::optional<std::string> string_slot_load(int32_t slot = 0);
  virtual std::string string_slot_encode(const std::optional<std::string>& text);
  virtual std::string string_slot_decode(const std::optional<std::string>& text);
  // The whole file as a view (empty for an empty file), or none when it cannot be read.
  virtual std::optional<api::buffers::Uint8Array> _data_load(const std::string& path,
                                                             const rt::RecordPtr& options);

  // Only a leading "/" makes a path absolute here.
  static bool isAbsolute(const std::string& path);
  // Absolute against the current directory, normalised, without trailing separators.
  static std::string path_resolve(const std::string& path);
  // "\" to "/", "." dropped, ".." removes the segment before it (never the root), runs of "/"
  // collapsed except after ":".
  static std::string normalize(const std::string& path);
  // The non-empty pieces joined by "/" and normalised.
  static std::string join(std::initializer_list<std::string> pieces);
};

}  // namespace zerv::core::native::io
