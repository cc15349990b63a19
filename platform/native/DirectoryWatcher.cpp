/*
 * Each watched path gets one `FileWatcher`: an inotify descriptor covering the directory tree, an
 * eventfd used to wake it, and a worker thread. The worker turns notifications into records on the
 * shared `FileWatchQueue`. All watchers, their paths and the queue live in one function-local
 * static. Any change to the path list tears down every watcher and builds them again from the
 * list. `drain` runs on the caller's thread and converts queued records into file events.
 */
#include "platform/native/DirectoryWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/types/EventTypes.h"
#include "runtime/Reflect.h"

namespace zerv::native {

// One watched directory: an inotify instance with a watch on the directory and on every
// folder below it, and a worker that turns notifications into queued change records.
class FileWatcher {
 public:
  FileWatcher(std::string path, FileWatchQueue& queue) : _path(std::move(path)), _queue(queue) {}
  ~FileWatcher() { stop(); }

  // False when the directory cannot be watched: no worker then.
  bool start() {
    // The non-blocking inotify descriptor lets a read after poll return at once instead of
    // stalling the worker.
    _inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_inotify < 0 || _wake < 0 || !watch_tree(_path, "")) {
      close_fds();
      return false;
    }
    _running = true;
    // `_running` is set before the thread starts, so the loop condition is already true on its
    // first check.
    _worker = std::thread([this] { run(); });
    return true;
  }

  void stop() {
    // The flag is cleared first, and the eventfd write then wakes a poll that is blocked with no
    // timeout.
    _running = false;
    if (_wake >= 0) {
      uint64_t one = 1;
      [[maybe_unused]] auto n = write(_wake, &one, sizeof one);
    }
    if (_worker.joinable()) _worker.join();
    // Calling stop again, as the destructor does after `stop_all`, finds no worker to join and
    // descriptors set to -1, so it does nothing.
    close_fds();
  }

  bool running() const { return _running; }

 private:
  static constexpr uint32_t MASK = IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO;

  // Watches `dir` and the folders below it; `relative` is dir's name below the watched path
  // ("" for the watched path itself, else ending in "/").
  bool watch_tree(const std::string& dir, const std::string& relative) {
    int wd = inotify_add_watch(_inotify, dir.c_str(), MASK | IN_ONLYDIR);
    if (wd < 0) return false;
    _names[wd] = relative;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
        std::string name = entry.path().filename().string();
        watch_tree(entry.path().string(), relative + name + "/");
      }
    }
    return true;
  }

  void run() {
    alignas(inotify_event) char buffer[16384];
    pollfd fds[2] = {{_inotify, POLLIN, 0}, {_wake, POLLIN, 0}};
    while (_running) {
      // A failed poll, for example after a signal, simply retries.
      if (poll(fds, 2, -1) < 0) continue;
      // The wake signal wins even when file notifications are pending, so those are dropped on
      // shutdown.
      if (!_running || (fds[1].revents & POLLIN)) break;
      ssize_t len = read(_inotify, buffer, sizeof buffer);
      if (len <= 0) continue;
      // inotify records vary in length: a fixed header followed by `len` bytes of name. A record
      // that runs past the bytes read stops the parse.
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= len;) {
        auto* ev = reinterpret_cast<inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        if (at > len) break;
        handle(*ev);
      }
    }
  }

  void handle(const inotify_event& ev) {
    // The kernel sends IN_IGNORED when a watch ends, for example when its directory is deleted, so
    // its name mapping is dropped.
    if (ev.mask & IN_IGNORED) {
      _names.erase(ev.wd);
      return;
    }
    auto dir = _names.find(ev.wd);
    // `len` is 0 for events on the watched directory itself, which carry no entry name.
    if (dir == _names.end() || ev.len == 0) return;
    int type = 0;
    if (ev.mask & (IN_CREATE | IN_MOVED_TO))
      type = types::FileEventType::create;
    else if (ev.mask & (IN_DELETE | IN_MOVED_FROM))
      type = types::FileEventType::remove;
    else if (ev.mask & IN_MODIFY)
      type = types::FileEventType::modify;
    if (type == 0) return;
    std::string relative = dir->second + ev.name;
    // A new subfolder gets its own watch, with its relative name plus a slash as the prefix for
    // events inside it.
    if ((ev.mask & IN_ISDIR) && type == types::FileEventType::create)
      watch_tree(_path + "/" + relative, relative + "/");
    _queue.push({type, zerv::timestamp(), _path + "/" + relative});
  }

  void close_fds() {
    if (_inotify >= 0) close(_inotify);
    if (_wake >= 0) close(_wake);
    _inotify = _wake = -1;
  }

  std::string _path;
  FileWatchQueue& _queue;
  std::atomic<bool> _running{false};
  int _inotify = -1;
  int _wake = -1;
  std::thread _worker;
  std::map<int, std::string> _names;  // worker-owned once the worker runs
};

namespace {
struct WatchState {
  std::vector<std::string> paths;
  std::vector<std::unique_ptr<FileWatcher>> watchers;
  FileWatchQueue queue;
};
WatchState& watch_state() {
  static WatchState s;
  return s;
}
}  // namespace

void DirectoryWatcher::add_watch(const std::string& path) {
  watch_state().paths.push_back(path);
  restart();
}

bool DirectoryWatcher::remove_watch(const std::string& path) {
  auto& paths = watch_state().paths;
  for (auto it = paths.begin(); it != paths.end(); ++it) {
    if (*it == path) {
      paths.erase(it);
      restart();
      return true;
    }
  }
  return false;
}

void DirectoryWatcher::restart() {
  auto& s = watch_state();
  stop_all();
  if (s.paths.empty()) return;
  for (const auto& path : s.paths) {
    // Watchers whose `start` fails are still kept, which is why `running_count` can be smaller
    // than the number of paths.
    auto watcher = std::make_unique<FileWatcher>(path, s.queue);
    watcher->start();
    s.watchers.push_back(std::move(watcher));
  }
  zerv::log(NativeCore::LOG_PROGRESS, "/ zerv / filewatch started");
}

void DirectoryWatcher::stop_all() {
  auto& s = watch_state();
  if (s.watchers.empty()) return;
  for (auto& w : s.watchers) w->stop();
  s.watchers.clear();
  zerv::log(NativeCore::LOG_PROGRESS, "/ zerv / filewatch stopped");
}

void DirectoryWatcher::prepare() {
  watch_state().queue.prepare();
  zerv::log(NativeCore::LOG_PROGRESS, "/ zerv / initialized file watch ok");
}

void DirectoryWatcher::drain() {
  auto& q = watch_state().queue;
  // `pop` yields records until the queue is empty. Each record becomes one system file event with
  // type, timestamp and full path.
  while (auto change = q.pop()) {
    auto file = rt::Record::make(
        {{"type", change->type}, {"timestamp", change->timestamp}, {"path", change->path}});
    zerv::send_event(rt::Record::make({{"type", types::SystemEventType::file}, {"file", file}}));
  }
}

void DirectoryWatcher::shutdown() {
  stop_all();
  zerv::log(NativeCore::LOG_PROGRESS, "/ zerv / filewatch shutdown");
}

const std::vector<std::string>& DirectoryWatcher::watched_paths() {
  return watch_state().paths;
}

size_t DirectoryWatcher::running_count() {
  size_t n = 0;
  for (auto& w : watch_state().watchers) n += w->running() ? 1 : 0;
  return n;
}

FileWatchQueue& DirectoryWatcher::queue() {
  return watch_state().queue;
}

void DirectoryWatcher::register_entry_points() {
  NativeEntryPoints::add("zerv_io_add_watch", 1, [](const rt::Args& a) {
    const rt::Value& p = rt::arg(a, 0);
    if (p.is_string()) add_watch(p.as_string());
    return rt::Value();
  });
  NativeEntryPoints::add("zerv_io_remove_watch", 1, [](const rt::Args& a) {
    const rt::Value& p = rt::arg(a, 0);
    // A non-string argument returns false without touching the list.
    return rt::Value(p.is_string() && remove_watch(p.as_string()));
  });
}

void DirectoryWatcher::reset() {
  auto& s = watch_state();
  for (auto& w : s.watchers) w->stop();
  s.watchers.clear();
  s.paths.clear();
  // Unlike `shutdown`, this also empties the queue, so records left from earlier tests are not
  // delivered.
  s.queue.prepare();
}

}  // namespace zerv::native
