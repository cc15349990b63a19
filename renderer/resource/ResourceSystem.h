#pragma once
// What a resource needs of the cache that holds it: somewhere to report its events and to be
// taken out of when destroyed. The engine's cache implements it; the resource kinds of the
// renderer (textures, shaders, fonts) sit below the engine and reach their cache only this way.
#include <cstdint>
#include <functional>
#include <memory>

#include <string>

#include "platform/api/Promise.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk::resource {

class Resource;

class ResourceSystem : public rt::Object {
 public:
  virtual bool remove(const std::shared_ptr<Resource>& resource) = 0;
  virtual void emit(int32_t event, const rt::Value& payload) = 0;
  // Lists a resource under its id (a render texture lists itself once built).
  virtual void add(const std::shared_ptr<Resource>& resource) = 0;
  virtual std::shared_ptr<Resource> get(const std::string& id) const = 0;
  // A font's pages load through the cache like any texture.
  virtual zerv::api::PromisePtr load_texture(const std::string& id,
                                             const rt::RecordPtr& options = nullptr) = 0;

  // The engine's global cache, which a resource made without a `system` option reports to;
  // the engine core fills it at start (unset means such a resource reports nowhere).
  static inline std::function<std::shared_ptr<ResourceSystem>()> global;
};

}  // namespace vesk::resource
