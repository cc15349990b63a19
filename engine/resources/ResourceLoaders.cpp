#include "engine/resources/BytesResource.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"

namespace vesk {

namespace {
template <class T>
ResourceLoader simple_loader() {
  return {
      [](const rt::RecordPtr& record) { return resource::Resource::create<T>(record); },
      [](const resource::ResourcePtr& r) { return std::dynamic_pointer_cast<T>(r) != nullptr; }};
}
}  // namespace

std::map<int32_t, ResourceLoader> Resources::built_in_loaders() {
  return {{ResourceType::bytes, simple_loader<resource::BytesResource>()},
          {ResourceType::text, simple_loader<resource::TextResource>()},
          {ResourceType::json, simple_loader<resource::JSONResource>()}};
}

}  // namespace vesk
