/*
 * Desktop services for the runtime: the application and preference paths, file dialogs run through
 * the zenity program, and opening URLs. A dialog builds a zenity argument list, runs it through
 * run_program, which captures standard output over a pipe, and trims the answer to one path. The
 * preference path is cached process-wide after its first success until reset clears it.
 * register_entry_points binds each service to a "zerv_" name taking runtime values.
 */
#include "platform/native/NativeSystem.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <optional>

#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "runtime/Reflect.h"

extern char** environ;

namespace zerv::native {

namespace {
// A function-local static, so it exists on first use; reset() empties it.
std::optional<std::string>& cached_pref_path() {
  static std::optional<std::string> p;
  return p;
}

std::string text_of(const rt::Value& v) {
  return v.is_string() ? v.as_string() : std::string();
}
}  // namespace

// A non-array gives no filters, which later yields the "All Files" filter. An item missing a field
// contributes empty text.
NativeSystem::Filters NativeSystem::filters_from_value(const rt::Value& value) {
  Filters out;
  if (!value.is_array()) return out;
  for (const auto& item : *value.as_array())
    out.emplace_back(text_of(rt::get(item, "extension")), text_of(rt::get(item, "desc")));
  return out;
}

std::vector<std::string> NativeSystem::dialog_arguments(Dialog kind, const std::string& title,
                                                        const Filters& filters) {
  std::vector<std::string> args{"--file-selection"};
  // A folder dialog returns at once, so the title and filters are never passed.
  if (kind == Dialog::folder) {
    args.push_back("--directory");
    return args;
  }
  if (kind == Dialog::save) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  args.push_back("--title=" + title);
  if (filters.empty()) {
    args.push_back("--file-filter=All Files (*.*) | *");
  } else {
    // For example, {extension "png", desc "Images"} becomes "--file-filter=Images (*.png) |
    // *.png".
    for (const auto& [ext, desc] : filters)
      args.push_back("--file-filter=" + desc + " (*." + ext + ") | *." + ext);
  }
  return args;
}

std::optional<std::string> NativeSystem::run_program(const std::string& program,
                                                     const std::vector<std::string>& args) {
  int out[2];
  // Both pipe ends close on exec. dup2 in the child makes a fresh stdout that stays open, so only
  // stdout reaches the program.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so read sees end-of-file once the child exits.
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buf[4096];
    ssize_t n;
    // Reads until end-of-file or a real error, retrying reads interrupted by signals.
    while ((n = read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A spawn failure, death by signal or non-zero exit all give no answer, whatever was printed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::string NativeSystem::dialog(Dialog kind, const std::string& title, const Filters& filters) {
  auto answer = run_program("zenity", dialog_arguments(kind, title, filters));
  if (!answer) return "";
  std::string path = *answer;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

std::string NativeSystem::app_path() {
  return NativeCore::base_path();
}

rt::Value NativeSystem::pref_path(const std::string& organisation, const std::string& application) {
  auto& cached = cached_pref_path();
  // The first successful result is returned for every later call, whatever names those calls pass.
  if (cached) return *cached;
  char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!path) return {};
  cached = std::string(path);
  SDL_free(path);
  return *cached;
}

void NativeSystem::url_open(const std::string& url) {
  if (url.empty()) return;
  // When SDL reports failure, xdg-open is tried. Its result is ignored.
  if (SDL_OpenURL(url.c_str()) != 0) run_program("xdg-open", {url});
}

void NativeSystem::register_entry_points() {
  NativeEntryPoints::add("zerv_app_path", 0, [](const rt::Args&) { return rt::Value(app_path()); });
  NativeEntryPoints::add("zerv_pref_path", 2, [](const rt::Args& a) {
    return pref_path(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)));
  });
  NativeEntryPoints::add("zerv_io_dialog_open", 2, [](const rt::Args& a) {
    return rt::Value(
        dialog(Dialog::open, text_of(rt::arg(a, 0)), filters_from_value(rt::arg(a, 1))));
  });
  NativeEntryPoints::add("zerv_io_dialog_save", 2, [](const rt::Args& a) {
    return rt::Value(
        dialog(Dialog::save, text_of(rt::arg(a, 0)), filters_from_value(rt::arg(a, 1))));
  });
  NativeEntryPoints::add("zerv_io_dialog_folder", 1, [](const rt::Args& a) {
    return rt::Value(dialog(Dialog::folder, text_of(rt::arg(a, 0)), {}));
  });
  NativeEntryPoints::add("zerv_io_url_open", 1, [](const rt::Args& a) {
    url_open(text_of(rt::arg(a, 0)));
    return rt::Value();
  });
}

void NativeSystem::reset() {
  cached_pref_path().reset();
}

}  // namespace zerv::native
