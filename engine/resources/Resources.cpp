/*
 * Runs the engine's resource cache. The load_* calls build a constructor record {id, system,
 * options}, and load_kind either reuses the listed entry of that kind or creates one through its
 * loader slot, adds it, starts its load and returns a promise. add and remove keep cache, listed
 * and the counters in step and announce each change through emit, which fires `any` before the
 * specific event. Loader slots live in one process-wide map started from the built-in kinds, and
 * the by-name table exposes the same operations to scripts.
 */
#include "engine/resources/Resources.h"

#include <algorithm>

#include "engine/core/MethodHandler.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/ResourceHooks.h"
#include "platform/api/DebugError.h"
#include "runtime/Reflect.h"

namespace vesk {

using resource::ResourcePtr;
using zerv::api::Promise;
using zerv::api::PromisePtr;

// After this call both slots reach the same cache through the same getter; passing an empty
// function clears both.
void ResourceHooks::set_resources(std::function<std::shared_ptr<Resources>()> get) {
  resources = get;
  if (get) {
    resource::ResourceSystem::global = [get]() -> std::shared_ptr<resource::ResourceSystem> {
      return get();
    };
  } else {
    resource::ResourceSystem::global = nullptr;
  }
}

namespace {

// A function-local static made from built_in_loaders on first use, so a set_loader before any load
// still starts from the simple kinds.
std::map<int32_t, ResourceLoader>& loaders() {
  static std::map<int32_t, ResourceLoader> all = Resources::built_in_loaders();
  return all;
}

// A null options record reads as an empty value for every name, so load_texture and load_font
// accept null options.
rt::Value option(const rt::RecordPtr& options, const char* name) {
  return options ? options->get(name) : rt::Value();
}

// The load operations by name: an id, and for some kinds an options record.
template <PromisePtr (Resources::*Load)(const std::string&)>
rt::Value by_id(Resources& r, const rt::Args& a) {
  // Argument 0 is converted to the id string, and the returned promise is wrapped as a script
  // value.
  return rt::Value((r.*Load)(rt::Convert<std::string>::from(rt::arg(a, 0))));
}
template <PromisePtr (Resources::*Load)(const std::string&, const rt::RecordPtr&)>
rt::Value with_options(Resources& r, const rt::Args& a) {
  return rt::Value((r.*Load)(rt::Convert<std::string>::from(rt::arg(a, 0)),
                             rt::Convert<rt::RecordPtr>::from(rt::arg(a, 1))));
}

}  // namespace

Resources::Resources()
    : stats(std::make_shared<ResourceStats>()), emitter(std::make_shared<Emitter>()) {}

// Duplicates are not checked: tracking one parcel twice lists it twice, and each untrack removes
// one copy.
void Resources::track(const ParcelPtr& parcel) {
  parcels.push_back(parcel);
  emit(ResourceEvent::cache_tracked, rt::Value(parcel));
}

void Resources::untrack(const ParcelPtr& parcel) {
  auto it = std::find(parcels.begin(), parcels.end(), parcel);
  // Untracking a parcel that is not listed changes nothing and emits nothing.
  if (it == parcels.end()) return;
  parcels.erase(it);
  emit(ResourceEvent::cache_untracked, rt::Value(parcel));
}

// A second resource under an already cached id replaces the first in `cache`. Listing happens
// before the event and the counters after it, so a listener on `listed` still sees the old counts.
void Resources::add(const ResourcePtr& resource) {
  cache[resource->id] = resource;
  listed.insert(resource);
  emit(ResourceEvent::listed, rt::Value(resource));
  update_stats(resource, 1);
}

bool Resources::remove(const ResourcePtr& resource) {
  // Counters drop only for a resource that was listed, so a second remove of the same resource
  // leaves them untouched.
  if (listed.erase(resource) > 0) {
    emit(ResourceEvent::unlisted, rt::Value(resource));
    update_stats(resource, -1);
  }
  // Only the resource itself leaves: a newer entry that replaced it under the same id stays.
  auto it = cache.find(resource->id);
  // False when the id is absent or now maps to another resource. For example, after add(a) and
  // add(b) under one id, remove(a) unlists a and returns false while b stays cached.
  if (it == cache.end() || it->second != resource) return false;
  cache.erase(it);
  return true;
}

bool Resources::destroy(const std::string& id, bool force) {
  ResourcePtr r = get(id);  // held here: the teardown takes the entry out
  if (r) r->destroy(force);
  // True whenever an entry with that id existed, whatever the teardown did.
  return r != nullptr;
}

bool Resources::invalidate(const std::string& id) {
  ResourcePtr r = get(id);
  if (r) r->invalidate();
  return r != nullptr;
}

void Resources::on(int32_t event, const EmitHandler& handler) {
  emitter->on(event, handler);
}

void Resources::off(int32_t event, const EmitHandler& handler) {
  emitter->off(event, handler);
}

// Each event is sent twice, first under `any` and then under its own number, so listeners on `any`
// see every payload before the specific listeners do.
void Resources::emit(int32_t event, const rt::Value& payload) {
  emitter->emit(ResourceEvent::any, payload);
  emitter->emit(event, payload);
}

PromisePtr Resources::load_kind(int32_t resource_type, const rt::RecordPtr& record) {
  const ResourceLoader* kind = loader(resource_type);
  // record must not be null. Its id is read before the loader check so that the reject message can
  // name it.
  std::string id = record->get("id").as_string();
  if (!kind)
    return Promise::reject(rt::Value(std::string("no loader for ") + "resources of type " +
                                     std::to_string(resource_type) + " (" + id + ")"));
  // Only an entry of the requested kind is reused. An entry of another kind under the same id is
  // passed over, and the newly created one replaces it in `cache` through add.
  if (ResourcePtr existing = entry_of_kind(resource_type, id)) {
    // Every hand-out of an existing entry, reuse included, adds one reference before anything else
    // happens.
    existing->set_ref(existing->get_ref() + 1);
    existing->demand();
    // A failed resource is loaded again rather than handed out as if it had arrived.
    if (existing->get_state() == ResourceState::failed)
      if (PromisePtr again = existing->track_load(existing->reload())) return again;
    // One still loading is handed out when its load ends, and fails with it.
    if (PromisePtr pending = existing->pending_load()) {
      // The wrapper keeps only a weak reference, so it does not keep the resource alive. If the
      // resource is freed before its load ends, the promise resolves with a null resource.
      std::weak_ptr<resource::Resource> weak = existing;
      return Promise::create([pending, weak](const zerv::api::PromiseCallback& resolve,
                                             const zerv::api::PromiseCallback& reject) {
        // Resolves with the resource itself rather than with the pending load's result; a
        // rejection of the pending load is passed on unchanged.
        pending->then([weak, resolve](const rt::Value&) { resolve(rt::Value(weak.lock())); },
                      reject);
      });
    }
    // No pending load: the promise resolves at once with the listed entry.
    return Promise::resolve(rt::Value(existing));
  }
  // The new resource is added, so it is cached and counted, before reload() starts its load.
  ResourcePtr created = kind->create(record);
  add(created);
  PromisePtr promise = created->track_load(created->reload());
  // When track_load gives no promise, the caller still gets one, resolved at once with the created
  // resource.
  return promise ? promise : Promise::resolve(rt::Value(created));
}

// Every new resource receives this cache as its `system`. shared_from_this requires the cache to
// be owned by a shared_ptr when a load is called.
rt::RecordPtr Resources::record_for(const std::string& id) {
  return rt::Record::make(
      {{"id", id}, {"system", rt::Value(std::static_pointer_cast<Resources>(shared_from_this()))}});
}

PromisePtr Resources::load_bytes(const std::string& id) {
  return load_kind(ResourceType::bytes, record_for(id));
}

PromisePtr Resources::load_text(const std::string& id) {
  return load_kind(ResourceType::text, record_for(id));
}

PromisePtr Resources::load_json(const std::string& id) {
  return load_kind(ResourceType::json, record_for(id));
}

PromisePtr Resources::load_texture(const std::string& id, const rt::RecordPtr& options) {
  auto record = record_for(id);
  // All five names are set even when absent, as empty values, so the texture record carries the
  // same keys every time.
  for (const char* name :
       {"filter_min", "filter_mag", "clamp_s", "clamp_t", "load_premultiply_alpha"})
    record->set(name, option(options, name));
  return load_kind(ResourceType::texture, record);
}

PromisePtr Resources::load_font(const std::string& id, const rt::RecordPtr& options) {
  auto record = record_for(id);
  record->set("texture_path", option(options, "texture_path"));
  return load_kind(ResourceType::font, record);
}

PromisePtr Resources::load_shader(const std::string& id, const rt::RecordPtr& options) {
  // Options are checked before anything else, so a null record fails before any record is built or
  // any loader is looked up.
  zerv::api::DebugError::check_not_null(options, "options");
  auto record = record_for(id);
  // Only frag_id and vert_id are passed on; any other option key is ignored.
  record->set("frag_id", options->get("frag_id"));
  record->set("vert_id", options->get("vert_id"));
  return load_kind(ResourceType::shader, record);
}

bool Resources::has(const std::string& id) const {
  // Any entry counts, whatever its kind or load state.
  return cache.count(id) != 0;
}

ResourcePtr Resources::get(const std::string& id) const {
  auto it = cache.find(id);
  return it == cache.end() ? nullptr : it->second;
}

ResourcePtr Resources::entry_of_kind(int32_t resource_type, const std::string& id) const {
  ResourcePtr r = get(id);
  const ResourceLoader* kind = loader(resource_type);
  // Null when the id is missing, the kind has no loader slot or no is_kind test, or the entry is
  // of another kind. For example, texture("a") for a cached text resource "a" is null while
  // get("a") returns it.
  return r && kind && kind->is_kind && kind->is_kind(r) ? r : nullptr;
}

ResourcePtr Resources::bytes(const std::string& id) const {
  return entry_of_kind(ResourceType::bytes, id);
}
ResourcePtr Resources::text(const std::string& id) const {
  return entry_of_kind(ResourceType::text, id);
}
ResourcePtr Resources::json(const std::string& id) const {
  return entry_of_kind(ResourceType::json, id);
}
ResourcePtr Resources::texture(const std::string& id) const {
  return entry_of_kind(ResourceType::texture, id);
}
ResourcePtr Resources::font(const std::string& id) const {
  return entry_of_kind(ResourceType::font, id);
}
ResourcePtr Resources::shader(const std::string& id) const {
  return entry_of_kind(ResourceType::shader, id);
}

rt::Value Resources::fetch(const std::string& id) const {
  // Unlike get, this wraps the entry, or its absence, as a script value.
  return rt::Value(get(id));
}

void Resources::update_stats(const ResourcePtr& resource, int32_t amount) {
  // amount is +1 from add and -1 from remove.
  if (int32_t* c = stats->counter(resource->resource_type)) *c += amount;
  stats->total += amount;
}

void Resources::set_loader(int32_t resource_type, ResourceLoader loader) {
  // Replaces any loader already in that slot; the map is shared by every Resources instance.
  loaders()[resource_type] = std::move(loader);
}

const ResourceLoader* Resources::loader(int32_t resource_type) {
  auto it = loaders().find(resource_type);
  // A slot whose create function is empty counts as no loader, so setting an empty ResourceLoader
  // switches that kind off and its loads reject.
  return it == loaders().end() || !it->second.create ? nullptr : &it->second;
}

void Resources::reset_loaders() {
  // Afterwards load_texture, load_font and load_shader reject until install_renderer_loaders runs
  // again.
  loaders() = built_in_loaders();
}

const rt::TypeInfo& Resources::type_info() const {
  return type_table();
}

const rt::TypeInfo& Resources::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Resources>("vesk.Resources")
          .factory([](const rt::Args&) { return std::make_shared<Resources>(); })
          .field("stats", &Resources::stats, false)
          .field("emitter", &Resources::emitter, false)
          .field("cache",
                 [](Resources& r) {
                   // cache and parcels are computed on each read as a fresh record or array copied
                   // from the current contents.
                   auto all = rt::Record::make();
                   for (const auto& [id, resource] : r.cache) all->set(id, rt::Value(resource));
                   return rt::Value(all);
                 })
          .field("parcels",
                 [](Resources& r) {
                   return rt::Value::array(rt::Array(r.parcels.begin(), r.parcels.end()));
                 })
          .method("load_bytes", by_id<&Resources::load_bytes>)
          .method("load_text", by_id<&Resources::load_text>)
          .method("load_json", by_id<&Resources::load_json>)
          .method("load_texture", with_options<&Resources::load_texture>)
          .method("load_font", with_options<&Resources::load_font>)
          .method("load_shader", with_options<&Resources::load_shader>)
          .method("add",
                  [](Resources& r, const rt::Args& a) {
                    // An argument that is not a resource is ignored without error.
                    if (auto res = rt::arg(a, 0).object_as<resource::Resource>()) r.add(res);
                  })
          .method("remove",
                  [](Resources& r, const rt::Args& a) {
                    auto res = rt::arg(a, 0).object_as<resource::Resource>();
                    // Also false when argument 0 is not a resource.
                    return rt::Value(res && r.remove(res));
                  })
          .method("on",
                  [](Resources& r, const rt::Args& a) {
                    // Argument 0 is the event number. When argument 1 yields no function handler,
                    // nothing is registered.
                    if (auto h = function_handler(rt::arg(a, 1))) r.on(rt::arg(a, 0).as_int(), h);
                  })
          .method("off",
                  [](Resources& r, const rt::Args& a) {
                    if (auto h = function_handler(rt::arg(a, 1))) r.off(rt::arg(a, 0).as_int(), h);
                  })
          .method("emit", [](Resources& r,
                             const rt::Args& a) { r.emit(rt::arg(a, 0).as_int(), rt::arg(a, 1)); })
          .method("has",
                  [](Resources& r, const rt::Args& a) {
                    return rt::Value(r.has(rt::arg(a, 0).as_string()));
                  })
          .method("get",
                  [](Resources& r, const rt::Args& a) {
                    return rt::Value(r.get(rt::arg(a, 0).as_string()));
                  })
          .method("fetch", [](Resources& r,
                              const rt::Args& a) { return r.fetch(rt::arg(a, 0).as_string()); })
          .method("destroy",
                  [](Resources& r, const rt::Args& a) {
                    // The force flag comes from argument 1 through to_flag.
                    return rt::Value(r.destroy(rt::arg(a, 0).as_string(), rt::arg(a, 1).to_flag()));
                  })
          .method("invalidate",
                  [](Resources& r, const rt::Args& a) {
                    return rt::Value(r.invalidate(rt::arg(a, 0).as_string()));
                  })
          .build();
  return info;
}

}  // namespace vesk
