#pragma once
// vesk::Resources: the engine's resource cache. Keeps every resource by id, counts them per
// kind, keeps the parcels in use, and re-emits every resource and parcel event on its emitter
// (each first under `any`). Each kind is loaded through a loader slot: the simple kinds
// (bytes, text, JSON) are built in; the renderer installs textures, fonts and shaders.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <set>
#include <vector>

#include "engine/core/Emitter.h"
#include "renderer/resource/Resource.h"
#include "engine/resources/ResourceStats.h"
#include "platform/api/Promise.h"
#include "runtime/Object.h"

namespace vesk {

class Parcel;
using ParcelPtr = std::shared_ptr<Parcel>;

// How the cache makes and recognises one kind of resource.
struct ResourceLoader {
  // Builds (through Resource::create) from the constructor record {id, system, ...options}.
  std::function<resource::ResourcePtr(const rt::RecordPtr& record)> create;
  // Whether a listed resource is of this kind (and may be handed out for it).
  std::function<bool(const resource::ResourcePtr&)> is_kind;
};

class Resources : public resource::ResourceSystem {
 public:
  Resources();

  std::vector<ParcelPtr> parcels;
  std::unordered_map<std::string, resource::ResourcePtr> cache;
  // Every resource added and not yet removed, replaced entries included: `remove` of anything
  // else leaves the counters alone, so they never fall below what was added.
  std::set<std::weak_ptr<resource::Resource>, std::owner_less<>> listed;
  std::shared_ptr<ResourceStats> stats;
  std::shared_ptr<Emitter> emitter;

  virtual void track(const ParcelPtr& parcel);
  virtual void untrack(const ParcelPtr& parcel);
  void add(const resource::ResourcePtr& resource) override;
  bool remove(const resource::ResourcePtr& resource) override;
  virtual bool destroy(const std::string& id, bool force = false);
  virtual bool invalidate(const std::string& id);
  virtual void on(int32_t event, const EmitHandler& handler);
  virtual void off(int32_t event, const EmitHandler& handler);
  void emit(int32_t event, const rt::Value& payload) override;
  virtual zerv::api::PromisePtr load_bytes(const std::string& id);
  virtual zerv::api::PromisePtr load_text(const std::string& id);
  virtual zerv::api::PromisePtr load_json(const std::string& id);
  // Options: filter_min, filter_mag, clamp_s, clamp_t, load_premultiply_alpha.
  zerv::api::PromisePtr load_texture(const std::string& id,
                                     const rt::RecordPtr& options = nullptr) override;
  // Options: texture_path.
  virtual zerv::api::PromisePtr load_font(const std::string& id,
                                          const rt::RecordPtr& options = nullptr);
  // Options (required): frag_id, vert_id.
  virtual zerv::api::PromisePtr load_shader(const std::string& id, const rt::RecordPtr& options);
  virtual bool has(const std::string& id) const;
  resource::ResourcePtr get(const std::string& id) const override;
  // The entry when it is of that kind; null otherwise.
  virtual resource::ResourcePtr bytes(const std::string& id) const;
  virtual resource::ResourcePtr text(const std::string& id) const;
  virtual resource::ResourcePtr json(const std::string& id) const;
  virtual resource::ResourcePtr texture(const std::string& id) const;
  virtual resource::ResourcePtr font(const std::string& id) const;
  virtual resource::ResourcePtr shader(const std::string& id) const;
  virtual rt::Value fetch(const std::string& id) const;
  virtual void update_stats(const resource::ResourcePtr& resource, int32_t amount);

  // The loader slots by ResourceType. `reset_loaders` keeps only the built-in simple kinds.
  static void set_loader(int32_t resource_type, ResourceLoader loader);
  static const ResourceLoader* loader(int32_t resource_type);
  static void reset_loaders();
  // The simple kinds (bytes, text, JSON).
  static std::map<int32_t, ResourceLoader> built_in_loaders();
  // The renderer's kinds (texture, font, shader); the engine core installs them at start.
  static void install_renderer_loaders();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  rt::RecordPtr record_for(const std::string& id);
  zerv::api::PromisePtr load_kind(int32_t resource_type, const rt::RecordPtr& record);
  resource::ResourcePtr entry_of_kind(int32_t resource_type, const std::string& id) const;
};

}  // namespace vesk
