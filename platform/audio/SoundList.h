#pragma once
// Sounds by name, in name order, for the audio registry. Every frame the registry passes over
// all of its sounds, and a sound reached in a pass may start, stop, add or remove sounds,
// itself included. A pass must then go on by the names the list held when it began, each
// looked up as it is reached. Copying those names every frame only to find them unchanged
// cost more than the pass itself, so a pass walks the list in place, and the first change of
// its names (a name added or erased) while passes are under way first copies, for each of
// them, the names it has yet to reach. Setting the sound of a name already there changes no
// name: a pass reads the sound when it reaches the name either way.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zerv::system::audio {

class Sound;

class SoundList {
 public:
  using Map = std::map<std::string, std::shared_ptr<Sound>>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;

  SoundList() = default;
  // A pass belongs to the list it walks: a copy starts with none.
  SoundList(const SoundList& other) : _map(other._map) {}
  SoundList& operator=(const SoundList& other) {
    if (this != &other) {
      before_change();
      _map = other._map;
    }
    return *this;
  }

  const_iterator begin() const { return _map.begin(); }
  const_iterator end() const { return _map.end(); }
  iterator begin() { return _map.begin(); }
  iterator end() { return _map.end(); }
  iterator find(const std::string& name) { return _map.find(name); }
  const_iterator find(const std::string& name) const { return _map.find(name); }
  size_t count(const std::string& name) const { return _map.count(name); }
  size_t size() const { return _map.size(); }
  bool empty() const { return _map.empty(); }

  std::shared_ptr<Sound>& operator[](const std::string& name) {
    auto it = _map.find(name);
    if (it != _map.end()) return it->second;
    before_change();
    return _map[name];
  }
  size_t erase(const std::string& name) {
    auto it = _map.find(name);
    if (it == _map.end()) return 0;
    erase(it);
    return 1;
  }
  iterator erase(iterator it) {
    before_change();
    return _map.erase(it);
  }
  void clear() {
    before_change();
    _map.clear();
  }

  // Calls `fn` on the sound of each name the list holds when the call starts, in name order,
  // looking each name up as it is reached and holding its sound while `fn` runs; names gone by
  // then, or holding no sound, are passed over, and names added meanwhile are not reached.
  template <typename Fn>
  void each(const Fn& fn) {
    Pass pass(*this);
    while (!pass.copied) {
      if (pass.next == _map.end()) return;
      auto sound = pass.next->second;
      ++pass.next;  // before `fn`, which may erase the name just reached
      if (sound) fn(*sound);
    }
    for (const auto& name : pass.rest) {
      auto it = _map.find(name);
      if (it == _map.end() || !it->second) continue;
      auto sound = it->second;
      fn(*sound);
    }
  }

 private:
  struct Pass {
    explicit Pass(SoundList& list) : list(list), outer(list._passes), next(list._map.begin()) {
      list._passes = this;
    }
    ~Pass() { list._passes = outer; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    SoundList& list;
    Pass* outer;
    Map::iterator next;
    bool copied = false;
    std::vector<std::string> rest;
  };

  void before_change() {
    for (Pass* p = _passes; p; p = p->outer) {
      if (p->copied) continue;
      for (auto it = p->next; it != _map.end(); ++it) p->rest.push_back(it->first);
      p->copied = true;
    }
  }

  Map _map;
  Pass* _passes = nullptr;
};

}  // namespace zerv::system::audio
