#pragma once
// The UTF-8 text of a file, read whole through the IO service's pipeline.
#include <optional>
#include <string>

#include "platform/api/Promise.h"
#include "platform/assets/Asset.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::assets {

class AssetText : public Asset {
 public:
  AssetText(AssetsPtr system, std::string id, std::optional<std::string> text = std::nullopt);
  std::optional<std::string> text;

  void destroy() override;
  virtual api::PromisePtr reload();
  virtual std::optional<std::string> set_text(std::optional<std::string> text);

  static api::PromisePtr load(const AssetsPtr& system, const std::optional<std::string>& id);
  // Promise of the text of the bytes (a view in the value); rejected when there are none.
  static api::PromisePtr processor(zerv::Zerv* app, const std::string& id, const rt::Value& bytes);
};

}  // namespace zerv::system::assets
