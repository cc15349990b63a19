#pragma once
// A map that remembers the order in which its keys were first set. The pairs live in a wrapped
// map given at construction (lookups go straight to it); beside it a list keeps each key once,
// in first-set order, and every walk over keys or values and the text form follow that list.
// Walks read the list element by element up to its current length, so a key set during a walk
// is visited at its end and a removal shifts the keys after it.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Number.h"
#include "runtime/Object.h"

namespace vesk::structural {

namespace detail {

template <typename T>
concept HasToString = requires(const T& t) {
  { t.toString() } -> std::convertible_to<std::string>;
};

// The text of a key or value inside the map's text form.
template <typename T>
std::string text_of(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string>) {
    return std::string(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return rt::number_to_string(static_cast<double>(value));
  } else if constexpr (HasToString<T>) {
    return value.toString();
  } else {
    return "[object]";
  }
}

template <typename T>
std::string text_of(const std::shared_ptr<T>& value) {
  if (!value) return "null";
  return text_of(*value);
}

}  // namespace detail

template <typename K, typename V>
class OrderedMapIterator;

template <typename K, typename V>
class OrderedMap : public rt::Object {
 public:
  using Map = std::unordered_map<K, V>;

  // Keeps `wrapped` by reference: it is neither copied nor cleared.
  explicit OrderedMap(std::shared_ptr<Map> wrapped)
      : map(wrapped ? std::move(wrapped) : std::make_shared<Map>()) {}

  std::shared_ptr<Map> map;
  std::vector<K> _keys;

  // Replacing the value of a held key leaves the key where it is.
  virtual void set(const K& key, V value) {
    if (!exists(key)) _keys.push_back(key);
    (*map)[key] = std::move(value);
  }

  virtual std::shared_ptr<OrderedMapIterator<K, V>> iterator() {
    return std::make_shared<OrderedMapIterator<K, V>>(
        std::static_pointer_cast<OrderedMap>(shared_from_this()));
  }

  virtual bool remove(const K& key) {
    if (map->erase(key) == 0) return false;
    for (auto it = _keys.begin(); it != _keys.end(); ++it) {
      if (*it == key) {
        _keys.erase(it);
        return true;
      }
    }
    return false;
  }

  virtual bool exists(const K& key) const { return map->count(key) != 0; }

  // The value, or a default (null) value when the key is absent.
  virtual V get(const K& key) const {
    auto it = map->find(key);
    return it == map->end() ? V{} : it->second;
  }

  // A walk over the keys themselves (not a copy of the list).
  class KeyIterator {
   public:
    explicit KeyIterator(const OrderedMap* owner) : _owner(owner) {}
    bool hasNext() const { return _index < _owner->_keys.size(); }
    K next() { return _owner->_keys[_index++]; }

   private:
    const OrderedMap* _owner;
    size_t _index = 0;
  };
  virtual KeyIterator keys() const { return KeyIterator(this); }

  size_t size() const { return _keys.size(); }

  virtual std::string toString() const {
    const size_t n = _keys.size();
    std::string out;
    for (size_t i = 0; i < _keys.size(); ++i) {
      out += detail::text_of(_keys[i]) + " => " + detail::text_of(get(_keys[i]));
      if (i + 1 < n) out += ", ";
    }
    return "{" + out + "}";
  }
};

template <typename K, typename V>
class OrderedMapIterator : public rt::Object {
 public:
  explicit OrderedMapIterator(std::shared_ptr<OrderedMap<K, V>> owner) : map(std::move(owner)) {}

  std::shared_ptr<OrderedMap<K, V>> map;
  int32_t index = 0;

  virtual bool hasNext() const { return static_cast<size_t>(index) < map->_keys.size(); }
  // The value of the next key.
  virtual V next() { return map->get(map->_keys[static_cast<size_t>(index++)]); }
};

}  // namespace vesk::structural
