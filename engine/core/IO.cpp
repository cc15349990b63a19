/*
 * Forwards the engine's IO calls to the platform IO service reached through the core's app, and
 * describes the service to the runtime by name: two read-only path properties and a url_open
 * method.
 */
#include "engine/core/IO.h"

#include "engine/core/Core.h"
#include "platform/Zerv.h"
#include "platform/assets/IO.h"
#include "platform/assets/NativeIO.h"
#include "runtime/Reflect.h"

namespace vesk {

// Needs core and its app set before any other call, since each forwarder dereferences both.
IO::IO(Core* core_) : core(core_) {}

void IO::url_open(const std::string& url) { core->app->io->module->url_open(url); }

bool IO::string_save(const std::string& key, const std::string& value, int slot) {
  return core->app->io->string_save(key, value, slot);
}

std::optional<std::string> IO::string_load(const std::string& key, int slot) {
  return core->app->io->string_load(key, slot);
}

std::string IO::get_app_path() { return core->app->io->module->app_path(); }
std::string IO::get_app_path_prefs() { return core->app->io->module->app_path_prefs(); }

const rt::TypeInfo& IO::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<IO>("vesk.IO")
          .property("app_path", &IO::get_app_path, nullptr)
          .property("app_path_prefs", &IO::get_app_path_prefs, nullptr)
          .method("url_open",
                  [](IO& io, const rt::Args& a) {
                    // The comma operator runs url_open for its effect and then yields an empty
                    // value, because the method itself returns void.
                    return io.url_open(rt::Convert<std::string>::from(rt::arg(a, 0))), rt::Value();
                  })
          .build();
  return info;
}

}  // namespace vesk
