/*
 * Holds parsed JSON, with loaded tracking whether the value is non-null. reload feeds the file's
 * bytes through processor, which copies them into a string and parses that string inside a new
 * promise. A parse failure rejects with a parse-case error that names the file.
 */
#include "platform/assets/AssetJSON.h"

#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"
#include "runtime/Json.h"

namespace zerv::system::assets {

AssetJSON::AssetJSON(AssetsPtr system, std::string id, rt::Value value)
    : Asset(std::move(system), std::move(id), types::AssetType::json) {
  set_json(std::move(value));
}

void AssetJSON::destroy() {
  set_json(rt::Value());
}

rt::Value AssetJSON::set_json(rt::Value value) {
  json = std::move(value);
  // A parse that yields a null value therefore leaves loaded false.
  loaded = !json.is_null();
  return json;
}

api::PromisePtr AssetJSON::reload() {
  return flow(&AssetJSON::processor, nullptr, [this](const rt::Value& v) { set_json(v); });
}

api::PromisePtr AssetJSON::load(const AssetsPtr& system, const std::optional<std::string>& id) {
  api::DebugError::check_not_null(id, "_id");
  return std::make_shared<AssetJSON>(system, *id)->reload();
}

api::PromisePtr AssetJSON::processor(zerv::Zerv*, const std::string& id, const rt::Value& bytes) {
  auto view = bytes.object_as<api::buffers::ArrayBufferView>();
  if (!view)
    return api::Promise::reject(
        api::ExceptionValue::from(types::Error(types::Error::error, "AssetJSON: data was null")));
  // The text spans exactly byteLength bytes from data(); no terminator is needed because the
  // length is given explicitly.
  std::string text(reinterpret_cast<const char*>(view->data()),
                   static_cast<size_t>(view->byteLength));
  return api::Promise::create(
      [id, text](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        rt::Value parsed;
        // Only JsonError is caught. It becomes a parse-case Error prefixed with the id; for an id
        // of cfg.json the message reads "cfg.json: " followed by the parser's text.
        try {
          parsed = rt::json_parse(text);
        } catch (const rt::JsonError& e) {
          return reject(
              api::ExceptionValue::from(types::Error(types::Error::parse, id + ": " + e.what())));
        }
        // Reached only when parsing succeeded, since the catch returns right after rejecting.
        resolve(parsed);
      });
}

}  // namespace zerv::system::assets
