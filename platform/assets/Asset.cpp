/*
 * Holds the constructor check and the load pipeline shared by every asset kind. flow wraps the IO
 * service's data_flow in a new promise; that promise stores the loaded value through the caller's
 * callback and then resolves with the asset itself.
 */
#include "platform/assets/Asset.h"

#include "platform/Zerv.h"
#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/assets/Assets.h"
#include "platform/types/Error.h"

namespace zerv::system::assets {

Asset::Asset(AssetsPtr system, std::string id, int32_t type)
    : system(std::move(system)), id(std::move(id)), type(type) {
  // A null system is refused up front, because flow later reads system->app.
  api::DebugError::check_not_null(this->system, "_system");
}

api::PromisePtr Asset::flow(io::Processor processor, io::Provider provider,
                            std::function<void(const rt::Value&)> store) {
  // The captured shared pointer keeps the asset alive until the pipeline settles, which is what
  // makes the captured this usable later; the asset must already be owned by a shared_ptr when
  // flow runs.
  auto self = shared_from_this();
  return api::Promise::create(
      [self, this, processor, provider, store](const api::PromiseCallback& resolve,
                                               const api::PromiseCallback& reject) {
        zerv::Zerv* app = system->app;
        // A missing app or IO service rejects at once rather than dereferencing null.
        if (!app || !app->io)
          return reject(api::ExceptionValue::from(types::Error(
              types::Error::error, "cannot load " + id + ": the platform has no IO service")));
        app->io->data_flow(id, processor, provider)
            ->then(
                [self, store, resolve](const rt::Value& value) {
                  // store runs before resolve, so whoever awaits the promise already sees the new
                  // content.
                  store(value);
                  resolve(rt::Value(self));
                },
                reject);
      });
}

}  // namespace zerv::system::assets
