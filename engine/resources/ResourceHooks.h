#pragma once
// What the resource layer needs from the engine core and its services, as slots the core
// fills when it starts (tests fill them with fakes): the global cache, the engine timer, the
// platform clock, the platform asset service and the audio facade.
#include <functional>
#include <memory>
#include <string>

#include "platform/api/Promise.h"
#include "renderer/resource/ResourceSystem.h"
#include "runtime/Value.h"

namespace zerv::system::assets {
class Assets;
}

namespace vesk {

class Resources;

struct ResourceHooks {
  // The engine's global cache (`Vesk::resources`).
  static inline std::function<std::shared_ptr<Resources>()> resources;
  // Sets `resources` and the resource base's own slot for the same cache, so resources made
  // without a cache of their own (the renderer's kinds too) report to it.
  static void set_resources(std::function<std::shared_ptr<Resources>()> get);
  // A one-shot call after `delay` seconds on the engine timer (`Vesk::timer`).
  static inline std::function<void(double delay, std::function<void()> call)> schedule;
  // The platform clock in seconds (`zerv::Zerv::get_time`); unset, the platform's timestamp.
  static inline std::function<double()> time;
  // The platform asset service of the running platform object (`Vesk::core->app->assets`).
  static inline std::function<std::shared_ptr<zerv::system::assets::Assets>()> assets;
  // The audio facade's `create(id, name, is_stream)` and `uncreate(name)` (`Vesk::audio`).
  static inline std::function<zerv::api::PromisePtr(const rt::Value& id, const rt::Value& name,
                                                    const rt::Value& is_stream)>
      audio_create;
  static inline std::function<void(const rt::Value& name)> audio_uncreate;

  static void reset() {
    resources = nullptr;
    resource::ResourceSystem::global = nullptr;
    schedule = nullptr;
    time = nullptr;
    assets = nullptr;
    audio_create = nullptr;
    audio_uncreate = nullptr;
  }
};

}  // namespace vesk
