/*
 * Gives a cached resource its base behaviour: a reference count and a load state whose changes are
 * reported as events through the cache it points to, teardown when the count reaches zero, and
 * promise-based loading. A kind wraps its load in run_load, which moves the state through loading
 * to loaded or failed. run_load records the promise as the pending load through track_load until
 * it settles. defer_load holds a start until demand runs it, and type_table exposes the fields and
 * methods to the runtime by name.
 */
#include "renderer/resource/Resource.h"

#include "runtime/Reflect.h"

namespace vesk::resource {

// Missing defaults are written into the given record itself.
Resource::Resource(const rt::RecordPtr& options) {
  _ref = 0;
  if (!options->has("system")) {
    // With no global cache installed the system stays empty, and every later emit and remove is
    // skipped.
    auto global = ResourceSystem::global ? ResourceSystem::global() : nullptr;
    options->set("system", rt::Value(global));
  }
  if (!options->has("resource_type")) options->set("resource_type", ResourceType::unknown);
  rt::Value id_value = options->get("id");
  // A non-string id becomes the empty string.
  id = id_value.is_string() ? id_value.as_string() : std::string();
  system = options->get("system").object_as<ResourceSystem>();
  resource_type = options->get("resource_type").as_int();
}

void Resource::_init() {
  // The state write emits nothing, since unknown has no event; the count going from 0 to 1 emits
  // reference.
  set_state(ResourceState::unknown);
  set_ref(1);
}

void Resource::emit(int32_t event) {
  if (auto cache = system.lock()) cache->emit(event, rt::Value(shared_from_this()));
}

void Resource::destroy(bool force) {
  // An unforced call drops one reference, and only the call that reaches zero tears down: ref 2
  // gives 1 and returns, and the next call gives 0 and destroys. A forced call keeps the count and
  // destroys at once. A count already at 0 goes to -1 and returns.
  if (!force) set_ref(_ref - 1);
  if (_ref != 0 && !force) return;
  clear();
  // set_state(destroyed) emits nothing, so the destroyed event is sent explicitly at the end,
  // after the cache has dropped the resource.
  set_state(ResourceState::destroyed);
  auto self = std::static_pointer_cast<Resource>(shared_from_this());  // may be the last holder
  if (auto cache = system.lock()) cache->remove(self);
  emit(ResourceEvent::destroyed);
}

void Resource::invalidate() {
  clear();
  set_state(ResourceState::invalidated);
  emit(ResourceEvent::invalidated);
}

zerv::api::PromisePtr Resource::reload() {
  return nullptr;
}

int32_t Resource::set_ref(int32_t value) {
  int32_t old = _ref;
  _ref = value;
  // Writing the same count emits nothing.
  if (value > old) emit(ResourceEvent::reference);
  if (value < old) emit(ResourceEvent::dereference);
  return _ref;
}

int32_t Resource::set_state(int32_t value) {
  _state = value;
  // Only these three states emit here; invalidate and destroy send their own events.
  switch (value) {
    case ResourceState::loading:
      emit(ResourceEvent::loading);
      break;
    case ResourceState::loaded:
      emit(ResourceEvent::loaded);
      break;
    case ResourceState::failed:
      emit(ResourceEvent::failed);
      break;
    default:
      break;
  }
  return _state;
}

std::string Resource::state_string() const {
  switch (_state) {
    case ResourceState::listed:
      return "listed";
    case ResourceState::loading:
      return "loading";
    case ResourceState::loaded:
      return "loaded";
    case ResourceState::failed:
      return "failed";
    case ResourceState::invalidated:
      return "invalidated";
    case ResourceState::destroyed:
      return "destroyed";
    default:
      return "unknown";
  }
}

std::string Resource::type_string() const {
  switch (resource_type) {
    case ResourceType::text:
      return "text";
    case ResourceType::json:
      return "json";
    case ResourceType::bytes:
      return "bytes";
    case ResourceType::texture:
      return "texture";
    case ResourceType::font:
      return "font";
    case ResourceType::shader:
      return "shader";
    default:
      // render_texture has no case, so it prints as its number.
      return std::to_string(resource_type);
  }
}

std::string Resource::toString() const {
  return "Resource(`" + id + "`, " + type_string() + ", " + state_string() + ")";
}

zerv::api::PromisePtr Resource::run_load(LoadStart start) {
  // The weak captures keep the promise and its callbacks from holding the resource alive.
  std::weak_ptr<Resource> weak = std::static_pointer_cast<Resource>(shared_from_this());
  auto promise = zerv::api::Promise::create(
      [weak, start = std::move(start)](const zerv::api::PromiseCallback& resolve,
                                       const zerv::api::PromiseCallback& reject) {
        auto self = weak.lock();
        // If the resource is gone when the executor runs, the load is rejected without starting.
        if (!self) return reject(rt::Value("resource was released before its load began"));
        self->set_state(ResourceState::loading);
        start(
            [weak, resolve] {
              auto r = weak.lock();
              if (!r) return;
              r->set_state(ResourceState::loaded);
              resolve(rt::Value(std::static_pointer_cast<rt::Object>(r)));
            },
            [weak, reject](const rt::Value& reason) {
              // A failed load says so: it is never handed out as if it had arrived.
              if (auto r = weak.lock()) r->set_state(ResourceState::failed);
              // The rejection goes out even if the resource is gone.
              reject(reason);
            });
      });
  return track_load(promise);
}

zerv::api::PromisePtr Resource::track_load(const zerv::api::PromisePtr& load) {
  // A null load, or the one already pending, is returned untouched so its handlers are not added
  // twice.
  if (!load || load == _pending) return load;
  _pending = load;
  std::weak_ptr<Resource> weak = std::static_pointer_cast<Resource>(shared_from_this());
  std::weak_ptr<zerv::api::Promise> which = load;
  auto mark_failed = [weak](const rt::Value&) {
    auto r = weak.lock();
    // The state check keeps a failure that run_load already reported from emitting failed a second
    // time.
    if (r && r->get_state() != ResourceState::failed) r->set_state(ResourceState::failed);
  };
  if (load->state == zerv::api::PromiseState::pending)
    load->add_reject(mark_failed);
  else
    load->then(nullptr, mark_failed);
  // Settled, the promise holds this resource as its result: the link back is dropped.
  load->add_settle([weak, which](const rt::Value&) {
    auto r = weak.lock();
    // The link is cleared only if no later track_load has replaced the pending load in the
    // meantime.
    if (r && r->_pending == which.lock()) r->_pending = nullptr;
  });
  return load;
}

void Resource::defer_load(std::function<void()> start) { _deferred = std::move(start); }

void Resource::demand() {
  if (!_deferred) return;
  // Taken out first: the start may demand again, or replace the deferred load.
  auto start = std::move(_deferred);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly and a
  // second demand does nothing.
  _deferred = nullptr;
  start();
}

const rt::TypeInfo& Resource::type_table() {
  // Built once, on the first call, and shared by every instance.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Resource>("vesk.resource.Resource")
          .field("id", &Resource::id)
          .field("system", [](Resource& r) { return rt::Value(r.get_system()); })
          .field("resource_type", &Resource::resource_type)
          .property("state", &Resource::get_state, &Resource::set_state)
          .property("ref", &Resource::get_ref, &Resource::set_ref)
          .method("destroy",
                  [](Resource& r, const rt::Args& a) { r.destroy(rt::arg(a, 0).to_flag()); })
          .method("invalidate", [](Resource& r, const rt::Args&) { r.invalidate(); })
          .method("reload", [](Resource& r, const rt::Args&) { return rt::Value(r.reload()); })
          .method("memory_use",
                  [](Resource& r, const rt::Args&) { return rt::Value(r.memory_use()); })
          .method("clear", [](Resource& r, const rt::Args&) { r.clear(); })
          .method("state_string",
                  [](Resource& r, const rt::Args&) { return rt::Value(r.state_string()); })
          .method("type_string",
                  [](Resource& r, const rt::Args&) { return rt::Value(r.type_string()); })
          .method("toString", [](Resource& r, const rt::Args&) { return rt::Value(r.toString()); })
          .listed({"id", "system", "resource_type", "state", "ref"})
          .build();
  return info;
}

const rt::TypeInfo& Resource::type_info() const {
  return type_table();
}

}  // namespace vesk::resource
