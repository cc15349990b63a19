#pragma once
// The backend's small system services as entry points: the application and preference
// folders, the file and folder dialogs (zenity where it is installed, an empty answer
// otherwise) and opening a URL or a file with the desktop's handler.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace zerv::native {

class NativeSystem {
 public:
  enum class Dialog { open, save, folder };
  // {extension, description} pairs from an array of {extension, desc} records.
  using Filters = std::vector<std::pair<std::string, std::string>>;

  static Filters filters_from_value(const rt::Value& value);
  // The dialog program's arguments (after the program name).
  static std::vector<std::string> dialog_arguments(Dialog kind, const std::string& title,
                                                   const Filters& filters);
  // The chosen path, or "" when cancelled or when no dialog program exists.
  static std::string dialog(Dialog kind, const std::string& title, const Filters& filters);
  // Runs `program` (searched in PATH) with `args`, no shell; its standard output when it exits
  // with 0, nothing otherwise.
  static std::optional<std::string> run_program(const std::string& program,
                                                const std::vector<std::string>& args);

  static std::string app_path();
  // The preference folder; the first successful answer is kept for every later call.
  static rt::Value pref_path(const std::string& organisation, const std::string& application);
  static void url_open(const std::string& url);

  // Enters zerv_app_path__0, zerv_pref_path__2, zerv_io_dialog_open__2,
  // zerv_io_dialog_save__2, zerv_io_dialog_folder__1 and zerv_io_url_open__1.
  static void register_entry_points();
  static void reset();
};

}  // namespace zerv::native
