#pragma once
// What a resource needs of the cache that holds it: somewhere to report its events and to be
// taken out of when destroyed. The engine's cache implements it; the resource kinds of the
// renderer (textures, shaders, fonts) sit below the engine and reach their cache only this way.
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk::resource {

class Resource;

class ResourceSystem : public rt::Object {
 public:
  virtual bool remove(const std::shared_ptr<Resource>& resource) = 0;
  virtual void emit(int32_t event, const rt::Value& payload) = 0;

  // The engine's global cache, which a resource made without a `system` option reports to;
  // the engine core fills it at start (unset means such a resource reports nowhere).
  static inline std::function<std::shared_ptr<ResourceSystem>()> global;
};

}  // namespace vesk::resource
