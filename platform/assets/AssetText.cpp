/*
 * Holds a file's contents as text, with loaded true exactly while the optional string is set.
 * reload hands processor to Asset::flow. processor copies the view's bytes into a std::string and
 * resolves with it, and the store callback then sets the text.
 */
#include "platform/assets/AssetText.h"

#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"

namespace zerv::system::assets {

AssetText::AssetText(AssetsPtr system, std::string id, std::optional<std::string> value)
    : Asset(std::move(system), std::move(id), types::AssetType::text) {
  set_text(std::move(value));
}

void AssetText::destroy() {
  set_text(std::nullopt);
}

// nullopt, as destroy passes, clears loaded; an empty string still counts as loaded.
std::optional<std::string> AssetText::set_text(std::optional<std::string> value) {
  text = std::move(value);
  loaded = text.has_value();
  return text;
}

api::PromisePtr AssetText::reload() {
  return flow(&AssetText::processor, nullptr,
              [this](const rt::Value& v) { set_text(v.as_string()); });
}

api::PromisePtr AssetText::load(const AssetsPtr& system, const std::optional<std::string>& id) {
  api::DebugError::check_not_null(id, "_id");
  return std::make_shared<AssetText>(system, *id)->reload();
}

api::PromisePtr AssetText::processor(zerv::Zerv*, const std::string&, const rt::Value& bytes) {
  auto view = bytes.object_as<api::buffers::ArrayBufferView>();
  // A value that is not a byte view rejects with a plain error, so set_text never runs and the
  // previous text stays.
  if (!view)
    return api::Promise::reject(api::ExceptionValue::from(
        types::Error(types::Error::error, "AssetText processor: data was null")));
  // Bytes are copied as-is with no character decoding; embedded zero bytes are kept because the
  // length is explicit.
  return api::Promise::resolve(std::string(reinterpret_cast<const char*>(view->data()),
                                           static_cast<size_t>(view->byteLength)));
}

}  // namespace zerv::system::assets
