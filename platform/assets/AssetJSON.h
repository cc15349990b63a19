#pragma once
// The parsed JSON content of a file, read whole through the IO service's pipeline.
#include <optional>
#include <string>

#include "platform/api/Promise.h"
#include "platform/assets/Asset.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::assets {

class AssetJSON : public Asset {
 public:
  AssetJSON(AssetsPtr system, std::string id, rt::Value json = rt::Value());
  rt::Value json;

  void destroy() override;
  virtual api::PromisePtr reload();
  virtual rt::Value set_json(rt::Value json);

  static api::PromisePtr load(const AssetsPtr& system, const std::optional<std::string>& id);
  // Promise of the parsed text of the bytes; rejected with types::Error case `parse`, naming
  // the file, when it is not JSON.
  static api::PromisePtr processor(zerv::Zerv* app, const std::string& id, const rt::Value& bytes);
};

}  // namespace zerv::system::assets
