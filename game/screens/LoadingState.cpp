#include "game/screens/LoadingState.h"

#include <cmath>

#include "engine/core/HeldHandler.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/scene/Scene.h"
#include "game/screens/ScreenOptions.h"
#include "game/utility/GameLog.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/Promise.h"
#include "renderer/core/Texture.h"
#include "runtime/Json.h"

namespace screenstates {

namespace tp = vesk::importers::texturepacker;

LoadingState::LoadingState(const rt::RecordPtr& options)
    : ScreenState(named(options, "LoadingState")) {}

std::shared_ptr<LoadingState> LoadingState::create(const rt::RecordPtr& options) {
  auto state = std::make_shared<LoadingState>(options);
  state->requestAtlas();
  return state;
}

void LoadingState::requestAtlas() {
  auto cache = vesk::Vesk::resources;
  if (!cache) return;
  std::weak_ptr<LoadingState> weak = std::static_pointer_cast<LoadingState>(shared_from_this());
  auto report = [](const rt::Value&) {
    GameLog::warn("loading screen: its atlas could not be loaded; changes of screen show no band");
  };
  cache->load_json(ATLAS_JSON)->then(
      [weak, report](const rt::Value& value) {
        auto self = weak.lock();
        auto json = value.object_as<vesk::resource::JSONResource>();
        if (!self || !json || !json->asset) return;
        tp::TexturePackerDataPtr data;
        try {
          data = tp::TexturePackerJSON::parse(json->asset->json);
        } catch (const std::exception& e) {
          return GameLog::warn(std::string(ATLAS_JSON) + ": " + e.what());
        }
        if (!data || !vesk::Vesk::resources) return;
        vesk::Vesk::resources->load_texture(ATLAS_TEXTURE)->then(
            [weak, data](const rt::Value& texture) {
              auto self = weak.lock();
              auto image = texture.object_as<calvane::Texture>();
              if (!self || !image) return;
              image->set_filter_min(calvane::FilterType::nearest);
              image->set_filter_mag(calvane::FilterType::nearest);
              self->m_packData = data;
              self->m_texture = image;
              auto paper = data->frame("non-angled_papers");
              self->m_paperWidth = paper && paper->size ? paper->size->x : 0;
            },
            report);
      },
      report);
}

void LoadingState::onenter(const rt::Value& payload) {
  auto record = payload.object_as<HandOver>();
  if (!record || !record->bundle || !record->bundle->parcel) {
    GameLog::warn("loading screen: entered without a hand-over naming a bundle");
    return;
  }
  if (record->show_load.value_or(true))
    enableSprites();
  else
    disableSprites();
  if (vesk::Vesk::scene) vesk::Vesk::scene->empty();
  m_loadOptions = record;
  m_waiting = true;
  auto parcel = record->bundle->parcel;
  parcel->on(vesk::ParcelEvent::progress,
             vesk::held<&LoadingState::onProgress, const rt::Value&>(this));
  parcel->on(vesk::ParcelEvent::failed,
             vesk::held<&LoadingState::onFailed, const rt::Value&>(this));
  parcel->on(vesk::ParcelEvent::complete,
             vesk::held<&LoadingState::onComplete, const rt::Value&>(this));
  if (record->bundle->loaded) return onComplete(rt::Value(parcel));
  rt::Value list;
  try {
    list = rt::json_parse(record->bundle->resource_list);
  } catch (const std::exception& e) {
    GameLog::warn("loading screen: the load list of " + record->to_load + " is broken: " +
                  e.what());
    return onComplete(rt::Value(parcel));
  }
  parcel->from_json(list);
  parcel->load();
}

void LoadingState::onleave(const rt::Value& payload) { disableSprites(); }

void LoadingState::onProgress(const rt::Value& event) {}

void LoadingState::onFailed(const rt::Value& event) {
  const rt::Value id = rt::get(event, "load_id");
  const rt::Value error = rt::get(event, "error");
  std::string why = "failed";
  if (auto carried = zerv::api::ExceptionValue::of(error))
    why = carried->toString();
  else if (error.is_string())
    why = error.as_string();
  GameLog::warn("loading: " + (id.is_string() ? id.as_string() : std::string("an item")) +
                ": " + why);
}

void LoadingState::onComplete(const rt::Value& parcel) {
  // Only a completion while this screen waits ends a hand-over.
  auto record = m_loadOptions;
  if (!record || !m_waiting) return;
  m_waiting = false;
  if (auto machine = m_machine.lock()) machine->set(record->to_load, record->enter_with);
  record->bundle->loaded = true;
  GameLog::info("screen: " + record->to_load);
}

void LoadingState::disableSprites() {}

void LoadingState::enableSprites() {}

void LoadingState::onWindowSized(const rt::RecordPtr& event) { onResolutionChange(); }

void LoadingState::onResolutionChange() {}

int LoadingState::paperCount(double screenWidth, double paperWidth) {
  if (!(paperWidth > 0) || !(screenWidth >= 0) || !std::isfinite(screenWidth / paperWidth))
    return 0;
  return static_cast<int>(std::floor(screenWidth / paperWidth)) + 2;
}

}  // namespace screenstates
