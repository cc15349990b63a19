/*
 * Implements the lock-free queue of file changes. push allocates a node and links it behind the
 * atomically swapped tail. pop runs on the main thread only; it walks forward from _head and
 * deletes each node it hands out. The member placeholder is never deleted. pop pushes it again
 * behind the last real node so that node can be freed and the chain never runs dry. prepare must
 * run while no producer is active.
 */
#include "platform/native/FileWatchQueue.h"

namespace zerv {

FileWatchQueue::FileWatchQueue() : _tail(&_placeholder), _head(&_placeholder) {}

FileWatchQueue::~FileWatchQueue() {
  free_nodes();
}

void FileWatchQueue::free_nodes() {
  Node* n = _head;
  while (n) {
    Node* next = n->next.load(std::memory_order_acquire);
    // The placeholder is a member, not heap memory, so it is skipped; every other node came from
    // push.
    if (n != &_placeholder) delete n;
    n = next;
  }
}

void FileWatchQueue::prepare() {
  free_nodes();
  _placeholder.next.store(nullptr, std::memory_order_relaxed);
  _head = &_placeholder;
  _tail.store(&_placeholder, std::memory_order_seq_cst);
}

void FileWatchQueue::push_node(Node* node) {
  node->next.store(nullptr, std::memory_order_relaxed);
  // The exchange orders the producers, and each one gets the former tail as its predecessor. Until
  // the store below, the consumer sees the chain end at prev.
  Node* prev = _tail.exchange(node, std::memory_order_seq_cst);
  prev->next.store(node, std::memory_order_release);
}

void FileWatchQueue::push(FileChange change) {
  auto* node = new Node;
  node->change = std::move(change);
  push_node(node);
}

bool FileWatchQueue::empty() const {
  return _head == &_placeholder && _placeholder.next.load(std::memory_order_acquire) == nullptr;
}

std::optional<FileChange> FileWatchQueue::pop() {
  Node* head = _head;
  Node* next = head->next.load(std::memory_order_acquire);
  // Head on the placeholder: step over it to the first real record, or report empty when nothing
  // is linked yet.
  if (head == &_placeholder) {
    if (!next) return std::nullopt;
    _head = next;
    head = next;
    next = head->next.load(std::memory_order_acquire);
  }
  auto take = [&](Node* n, Node* following) {
    _head = following;
    FileChange c = std::move(n->change);
    delete n;
    return c;
  };
  if (next) return take(head, next);
  // head is the last real node: unless a producer is mid-push, put the placeholder behind it
  // so head can be released.
  if (head != _tail.load(std::memory_order_acquire)) return std::nullopt;
  // Once the placeholder is linked, head has a successor and can be deleted.
  push_node(&_placeholder);
  next = head->next.load(std::memory_order_acquire);
  if (next) return take(head, next);
  return std::nullopt;
}

}  // namespace zerv
