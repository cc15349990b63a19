#pragma once
// The base of every platform asset: content loaded from the file named by its id. `loaded` is
// true exactly while the asset holds content.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/api/Promise.h"
#include "platform/assets/IO.h"
#include "runtime/Object.h"

namespace zerv::system::assets {

class Assets;
using AssetsPtr = std::shared_ptr<Assets>;

class Asset : public rt::Object {
 public:
  // A missing system raises the null assertion "_system was null".
  Asset(AssetsPtr system, std::string id, int32_t type = 0);

  AssetsPtr system;
  std::string id;
  bool loaded = false;
  int32_t type = 0;

  virtual void destroy() {}

 protected:
  // A promise of this asset that reads the file named by the id through the IO service's
  // pipeline with `processor` (or `provider`), stores the result with `store` and resolves
  // with the asset; a failure passes the pipeline's reason on.
  api::PromisePtr flow(io::Processor processor, io::Provider provider,
                       std::function<void(const rt::Value&)> store);
};

}  // namespace zerv::system::assets
