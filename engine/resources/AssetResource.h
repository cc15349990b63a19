/*
 * Gives each single-asset resource kind its shared behaviour. The constructor stamps the kind's
 * Type into the options record before the base Resource reads it, then takes the record's "asset"
 * object. reload clears the old asset and hands run_load a loader that fetches a fresh asset by id
 * through AssetT::load on the platform asset service. The resource is held only weakly by that
 * loader, so a load that finishes after the resource is gone stores nothing.
 */
#pragma once
// The shape shared by the resources that hold one platform asset (bytes, text, JSON): the
// kind's own type, the asset taken from the constructor record, and a reload through the
// platform's asset loader of that kind.
#include <memory>

#include "renderer/resource/Resource.h"
#include "engine/resources/ResourceHooks.h"
#include "platform/api/ExceptionValue.h"
#include "platform/assets/Assets.h"
#include "platform/types/Error.h"
#include "runtime/Reflect.h"

namespace vesk::resource {

template <class AssetT, int32_t Type>
class AssetResource : public Resource {
 public:
  // with_type runs inside the base initializer, so the base constructor already sees
  // resource_type; it writes into the caller's record, which keeps the key afterwards.
  explicit AssetResource(const rt::RecordPtr& options) : Resource(with_type(options)) {
    asset = options->get("asset").object_as<AssetT>();
  }

  std::shared_ptr<AssetT> asset;

  void clear() override {
    // With no asset this only leaves the pointer null; otherwise the asset is destroyed before it
    // is dropped.
    if (asset) asset->destroy();
    asset = nullptr;
  }

  zerv::api::PromisePtr reload() override {
    clear();
    std::weak_ptr<rt::Object> weak = weak_from_this();
    return run_load([weak](const std::function<void()>& loaded,
                           const std::function<void(const rt::Value&)>& failed) {
      auto self = std::static_pointer_cast<AssetResource>(weak.lock());
      auto assets = ResourceHooks::assets ? ResourceHooks::assets() : nullptr;
      // Without a live resource or an asset service the load fails at once, with an error naming
      // the id, or "a resource" when the resource is gone.
      if (!self || !assets)
        return failed(zerv::api::ExceptionValue::from(zerv::types::Error(
            zerv::types::Error::error, "cannot load " +
                                           (self ? self->id : std::string("a resource")) +
                                           ": no platform asset service")));
      AssetT::load(assets, self->id)
          ->then(
              [weak, loaded](const rt::Value& v) {
                // A resource that died during the load drops the value, but loaded still runs, so
                // the load is reported as finished either way.
                if (auto s = std::static_pointer_cast<AssetResource>(weak.lock()))
                  s->asset = v.object_as<AssetT>();
                loaded();
              },
              failed);
    });
  }

  // The static table is built on the first call; a name passed on later calls is ignored. Each
  // kind is its own template instance, so bytes and JSON resources each get their own table.
  static const rt::TypeInfo& asset_table(const char* name) {
    static const rt::TypeInfo info =
        rt::TypeBuilder<AssetResource>(name, &Resource::type_table())
            .field("asset", [](AssetResource& r) { return rt::Value(r.asset); })
            .listed({"asset"})
            .build();
    return info;
  }

 private:
  static const rt::RecordPtr& with_type(const rt::RecordPtr& options) {
    options->set("resource_type", Type);
    return options;
  }
};

}  // namespace vesk::resource
