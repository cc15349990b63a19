#pragma once
// vesk::resource::Resource: a piece of loaded content kept by id in the resource cache, with a
// kind, a load state and a reference count; every change is reported through the cache.
// Built in two phases (construct, then `_init` through `create`) because the first reference
// is reported with the resource itself as payload.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "renderer/resource/ResourceSystem.h"
#include "renderer/resource/ResourceTypes.h"
#include "platform/api/Promise.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk::resource {

class Resource;
using ResourcePtr = std::shared_ptr<Resource>;

class Resource : public rt::Object {
 public:
  // Reads `id`, `system` and `resource_type` from the record, writing the global cache into
  // `system` and unknown into `resource_type` when they are missing. Prefer `create`.
  explicit Resource(const rt::RecordPtr& options);

  template <class T>
  static std::shared_ptr<T> create(const rt::RecordPtr& options) {
    auto r = std::make_shared<T>(options);
    r->_init();
    return r;
  }

  std::string id;
  std::weak_ptr<ResourceSystem> system;
  int32_t resource_type = ResourceType::unknown;

  int32_t get_state() const { return _state; }
  int32_t get_ref() const { return _ref; }
  std::shared_ptr<ResourceSystem> get_system() const { return system.lock(); }

  virtual void destroy(bool force = false);
  virtual void invalidate();
  // Null here; every concrete kind returns a promise of itself.
  virtual zerv::api::PromisePtr reload();
  virtual double memory_use() const { return 0; }
  virtual int32_t set_ref(int32_t value);
  virtual int32_t set_state(int32_t value);
  virtual void clear() {}
  virtual std::string state_string() const;
  virtual std::string type_string() const;
  virtual std::string toString() const;

  // The load under way, when one is: a second request of the id through the cache waits for
  // it instead of taking a resource that has not arrived yet.
  zerv::api::PromisePtr pending_load() const { return _pending; }
  // Makes `load` (a promise of this resource's reload) the pending load until it settles, and
  // marks the resource failed when it is rejected, for kinds whose reload does not say so
  // itself. Returns `load`.
  zerv::api::PromisePtr track_load(const zerv::api::PromisePtr& load);
  // A load made ready ahead of need but not begun: `start` runs once, when the resource is
  // first demanded. Content that is carried in memory for later (a packed picture) is then
  // decoded only when something wants it.
  void defer_load(std::function<void()> start);
  // Begins the deferred load, if one waits; the cache demands every resource it hands out.
  void demand();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 protected:
  // Emits through the cache with this resource as payload (nothing when it is gone).
  void emit(int32_t event);
  // Runs a kind's load as this resource's pending load: state loading, then loaded and
  // resolved with the resource, or failed (state and event) and rejected with the reason.
  // `start` receives the functions to call on success (after storing the content) and failure.
  using LoadStart = std::function<void(const std::function<void()>& loaded,
                                       const std::function<void(const rt::Value&)>& failed)>;
  zerv::api::PromisePtr run_load(LoadStart start);
  void _init();

 private:
  int32_t _state = ResourceState::unknown;
  int32_t _ref = 0;
  zerv::api::PromisePtr _pending;
  std::function<void()> _deferred;
};

}  // namespace vesk::resource
