#pragma once
// Counters of the resources listed in the cache, one per kind and a total.
#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace vesk {

class ResourceStats : public rt::Object {
 public:
  int32_t total = 0;
  int32_t fonts = 0;
  int32_t textures = 0;
  int32_t render_textures = 0;
  int32_t shaders = 0;
  int32_t texts = 0;
  int32_t jsons = 0;
  int32_t bytes = 0;
  int32_t unknown = 0;

  virtual void reset();
  // The counter of a resource kind; null for a value outside the kinds.
  int32_t* counter(int32_t resource_type);
  virtual std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk
