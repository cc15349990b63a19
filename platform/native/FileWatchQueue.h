#pragma once
// The queue between the directory-watch workers and the main loop: many producers, one
// consumer, no lock. Producers serialise on an atomic exchange of the tail and publish their
// node with a release store into the previous node's next link; the consumer (the main
// thread) follows next links from a permanent placeholder node.
#include <atomic>
#include <optional>
#include <string>

namespace zerv {

struct FileChange {
  int type = 0;  // a FileEventType: modify, remove or create
  double timestamp = 0;
  std::string path;
};

class FileWatchQueue {
 public:
  FileWatchQueue();
  ~FileWatchQueue();
  FileWatchQueue(const FileWatchQueue&) = delete;
  FileWatchQueue& operator=(const FileWatchQueue&) = delete;

  // Back to empty (head and tail at the placeholder); records still queued are dropped.
  // Only while no producer runs.
  void prepare();
  // Any thread.
  void push(FileChange change);
  // Consumer only: the oldest record, or nothing when the queue is empty or a producer is
  // between its exchange and its link (that record is taken by a later pop).
  std::optional<FileChange> pop();
  // Consumer only: true when head sits on the placeholder with nothing behind it.
  bool empty() const;

 private:
  struct Node {
    std::atomic<Node*> next{nullptr};
    FileChange change;
  };
  void push_node(Node* node);
  void free_nodes();

  Node _placeholder;
  std::atomic<Node*> _tail;
  Node* _head;
};

}  // namespace zerv
