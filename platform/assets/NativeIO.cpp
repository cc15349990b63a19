/*
 * Implements the native IO module over the "zerv" entry points: the application and preference
 * folders, directory watches, file dialogs and URL opening go straight to those calls. Whole files
 * are loaded by `_data_load`, which first takes any read-ahead of the path and otherwise reads
 * through a file stream. `data_load` wraps it in a promise, and the string-slot load uses it
 * directly. Slot files live in the preference folder under `string_save_path`. Paths are handled
 * as plain strings by `normalize`, `join` and `path_resolve`; watches are added and removed with
 * resolved absolute paths.
 */
#include "platform/assets/NativeIO.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/Zerv.h"
#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/assets/File.h"
#include "platform/assets/IO.h"
#include "platform/assets/ReadAhead.h"
#include "platform/types/Error.h"
#include "runtime/Base64.h"
#include "runtime/Number.h"

namespace zerv::core::native::io {

using api::buffers::Uint8Array;

api::EntryPoint IO::zerv_io_url_open("zerv", "zerv_io_url_open", 1);
api::EntryPoint IO::zerv_app_path("zerv", "zerv_app_path", 0);
api::EntryPoint IO::zerv_pref_path("zerv", "zerv_pref_path", 2);
api::EntryPoint IO::zerv_io_add_watch("zerv", "zerv_io_add_watch", 1);
api::EntryPoint IO::zerv_io_remove_watch("zerv", "zerv_io_remove_watch", 1);
api::EntryPoint IO::zerv_io_dialog_open("zerv", "zerv_io_dialog_open", 2);
api::EntryPoint IO::zerv_io_dialog_save("zerv", "zerv_io_dialog_save", 2);
api::EntryPoint IO::zerv_io_dialog_folder("zerv", "zerv_io_dialog_folder", 1);

namespace {
// True only when options exist and "binary" holds the boolean true; missing options, a missing key
// or a non-boolean value all mean text mode.
bool binary(const rt::RecordPtr& options) {
  return options && options->get("binary").is_bool() && options->get("binary").as_bool();
}
}  // namespace

IO::IO(zerv::system::io::IO* system) : system(system) {}

std::string IO::app_path() {
  rt::Value p = zerv_app_path();
  return p.is_string() ? p.as_string() : std::string();
}

std::string IO::app_path_prefs() {
  std::string package;
  // Without a system, app or config, the package stays "", so both organisation and application
  // are "".
  if (system && system->app && system->app->zerv_config) {
    rt::Value v = system->app->zerv_config->get("app_package");
    if (v.is_string()) package = v.as_string();
  }
  // Example: "a.b.c" gives org "a.b" and app "c". A package with no dot gives org "" and the whole
  // package as app.
  auto dot = package.rfind('.');
  std::string org = dot == std::string::npos ? std::string() : package.substr(0, dot);
  std::string app = dot == std::string::npos ? package : package.substr(dot + 1);
  rt::Value p = zerv_pref_path(org, app);
  return p.is_string() ? p.as_string() : std::string();
}

void IO::watch_add(const std::string& path) {
  // An empty path is ignored; resolving it would otherwise yield the current directory.
  if (!path.empty()) zerv_io_add_watch(path_resolve(path));
}

void IO::watch_remove(const std::string& path) {
  if (!path.empty()) zerv_io_remove_watch(path_resolve(path));
}

rt::Value IO::dialog_open(const std::string& title, const rt::Value& filters) {
  // A non-array filter value is replaced by an empty array, so the native call always receives an
  // array.
  return zerv_io_dialog_open(title, filters.is_array() ? filters : rt::Value::array());
}

rt::Value IO::dialog_save(const std::string& title, const rt::RecordPtr& filter) {
  // The single optional filter is wrapped in a one-element array, or an empty array when absent.
  return zerv_io_dialog_save(title,
                             filter ? rt::Value::array({rt::Value(filter)}) : rt::Value::array());
}

rt::Value IO::dialog_folder(const std::string& title) {
  return zerv_io_dialog_folder(title);
}

std::string IO::string_save_path(int32_t slot) {
  // Example: prefix "slot", slot 3 and preference folder "/p/" give "/p//slot.3", which `join`
  // normalises to "/p/slot.3". With no preference folder the empty piece is skipped, leaving the
  // relative "slot.3".
  std::string prefix = system ? system->string_save_prefix : std::string("slot");
  return join({app_path_prefs(), prefix + "." + std::to_string(slot)});
}

void IO::url_open(const std::string& url) {
  if (!url.empty()) zerv_io_url_open(url);
}

api::PromisePtr IO::data_load(const std::string& path, const rt::RecordPtr& options) {
  // The callback holds a shared pointer, so this object stays alive for as long as the callback is
  // kept.
  auto self = std::static_pointer_cast<IO>(shared_from_this());
  return api::Promise::create([self, path, options](const api::PromiseCallback& resolve,
                                                    const api::PromiseCallback& reject) {
    auto view = self->_data_load(path, options);
    if (!view)
      return reject(api::ExceptionValue::from(
          types::Error(types::Error::error, "data_load file cannot be opened " + path)));
    resolve(rt::Value(view->view()));
  });
}

std::optional<Uint8Array> IO::_data_load(const std::string& path, const rt::RecordPtr& options) {
  // Read while the program started: taken as it is (one that could not be read is read here
  // again, and fails here as it would have).
  if (auto ahead = zerv::system::io::ReadAhead::take(path); ahead && *ahead)
    return Uint8Array(*ahead);
  // Text mode unless the options ask for binary.
  auto file = api::File::from_file(path, std::string(binary(options) ? "rb" : "r"));
  if (!file) return std::nullopt;
  file->seek(0, api::FileSeek::end);
  int32_t size = file->tell();
  file->seek(0, api::FileSeek::set);
  // A size that cannot be right (a folder, a stream without an end) is not read.
  if (size < 0 || size == INT32_MAX) {
    file->close();
    return std::nullopt;
  }
  Uint8Array view(static_cast<double>(size));
  // The file is read as one item of `size` bytes, so a short read returns 0 and fails the whole
  // load. An empty file skips the read and yields an empty view.
  bool whole = size == 0 || file->read(view, size, 1) == 1;
  file->close();
  if (!whole) return std::nullopt;
  return view;
}

bool IO::data_save(const std::string& path, const Uint8Array& data, const rt::RecordPtr& options) {
  auto file = api::File::from_file(path, std::string(binary(options) ? "wb" : "w"));
  if (!file) return false;
  // Nothing to write is a complete write of nothing.
  bool ok = data.length() == 0 || file->write(data, data.length(), 1) == 1;
  file->close();
  return ok;
}

bool IO::string_slot_save(int32_t slot, const std::string& contents) {
  // The string's bytes are copied one to one, with no encoding step.
  Uint8Array bytes(std::vector<uint8_t>(contents.begin(), contents.end()));
  return data_save(string_save_path(slot), bytes, nullptr);
}

std::optional<std::string> IO::string_slot_load(int32_t slot) {
  // Goes through `_data_load` without a promise, so it may also take a read-ahead of the slot
  // path; a missing or unreadable file gives none.
  auto view = _data_load(string_save_path(slot), nullptr);
  if (!view) return std::nullopt;
  // The length comes from the byte length, so embedded zero bytes are kept.
  return std::string(reinterpret_cast<const char*>(view->data()),
                     static_cast<size_t>(view->byte_length()));
}

std::string IO::string_slot_encode(const std::optional<std::string>& text) {
  // The text must be present; the check runs before it is dereferenced.
  api::DebugError::check_not_null(text, "_string");
  return rt::base64_encode(std::string_view(*text));
}

std::string IO::string_slot_decode(const std::optional<std::string>& text) {
  api::DebugError::check_not_null(text, "_string");
  return rt::base64_decode(*text);
}

// Example: "C:/a" is relative here, so `path_resolve` puts the current directory in front of it.
bool IO::isAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

// Example: "a/./b/../../../c" gives tokens a, b (then popped), a popped, then a leading ".." kept
// because nothing is left to remove, and finally "../c". Similarly "/x/../y" gives "/y".
std::string IO::normalize(const std::string& path) {
  std::string slashed = rt::replace_all(path, "\\", "/");
  std::vector<std::string> target;
  for (const std::string& token : rt::split(slashed, "/")) {
    if (token == "..") {
      if (!target.empty() && target.back() != "..") {
        // The root ("" before a leading "/") stays: nothing goes above it.
        if (!(target.size() == 1 && target.back().empty())) target.pop_back();
      } else {
        target.push_back(token);
      }
    } else if (token != ".") {
      target.push_back(token);
    }
  }
  std::string joined;
  for (size_t i = 0; i < target.size(); ++i) joined += (i ? "/" : "") + target[i];
  std::string out;
  for (size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == '/' && !out.empty() && out.back() == '/' &&
        !(out.size() >= 2 && out[out.size() - 2] == ':'))
      continue;
    out += joined[i];
  }
  return out;
}

std::string IO::join(std::initializer_list<std::string> pieces) {
  std::string out;
  for (const std::string& p : pieces) {
    // Empty pieces are skipped, so they never add a stray separator.
    if (p.empty()) continue;
    out += (out.empty() ? "" : "/") + p;
  }
  return normalize(out);
}

std::string IO::path_resolve(const std::string& path) {
  std::string full = path;
  if (!isAbsolute(path)) {
    char cwd[PATH_MAX];
    // If getcwd fails, the empty piece is skipped and the path is left relative.
    full = join({::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(), path});
  }
  std::string out = normalize(full);
  while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
  return out;
}

}  // namespace zerv::core::native::io
