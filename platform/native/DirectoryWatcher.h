#pragma once
// Directory watching: one worker thread per watched directory waits for the kernel's change
// notifications (inotify, on the directory and every folder below it) and queues change
// records; the main loop drains the queue once per pass into file events. Adding or removing
// a directory stops every worker and starts them again.
#include <memory>
#include <string>
#include <vector>

#include "platform/native/FileWatchQueue.h"

namespace zerv::native {

class FileWatcher;

class DirectoryWatcher {
 public:
  // zerv_io_add_watch: appends the path (duplicates allowed) and restarts watching.
  static void add_watch(const std::string& path);
  // zerv_io_remove_watch: removes the first equal path and restarts; false when none.
  static bool remove_watch(const std::string& path);

  // Loop start: an empty queue, no watcher.
  static void prepare();
  // Once per loop pass: one file event per queued change.
  static void drain();
  // Loop end: stops every watcher; records still queued are never delivered.
  static void shutdown();

  static const std::vector<std::string>& watched_paths();
  // Watchers whose directory could be opened and whose worker runs.
  static size_t running_count();
  static FileWatchQueue& queue();

  // Enters zerv_io_add_watch__1 and zerv_io_remove_watch__1.
  static void register_entry_points();
  // Stops everything and forgets every path (tests).
  static void reset();

 private:
  static void restart();
  static void stop_all();
};

}  // namespace zerv::native
