#pragma once
// A stack of reusable objects. The factory fills it when the pool is made and makes a fresh
// object whenever the pool has run dry; the object given back last is handed out first.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace utility {

template <typename T>
class ObjectPool {
 public:
  using Ptr = std::shared_ptr<T>;
  using Factory = std::function<Ptr()>;

  ObjectPool(Factory onInit, int count) : m_onInit(std::move(onInit)) {
    for (int i = 0; i < count; ++i) ret(m_onInit());
  }
  virtual ~ObjectPool() = default;

  virtual int get_size() const { return static_cast<int>(m_pool.size()); }

  // A pooled object, or a new one from the factory (not counted in the pool) when none is left.
  virtual Ptr get() {
    if (m_pool.empty()) return m_onInit();
    Ptr last = std::move(m_pool.back());
    m_pool.pop_back();
    return last;
  }

  // Takes any object, even one the pool never made or already holds.
  virtual void ret(Ptr object) { m_pool.push_back(std::move(object)); }

 protected:
  std::vector<Ptr> m_pool;
  Factory m_onInit;
};

}  // namespace utility
