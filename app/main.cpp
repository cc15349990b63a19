#include <cstdio>
#include <exception>
#include <memory>

#include "platform/App.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "runtime/Value.h"

namespace {
// Until the engine takes over the application's hooks, the program opens its window and runs
// the platform loop until the window is closed.
class EntryApp : public zerv::App {
 public:
  rt::RecordPtr config(rt::RecordPtr config) override {
    rt::Value window = config ? config->get("window") : rt::Value();
    if (window.is_record()) {
      const auto& w = window.as_record();
      w->set("width", 960);
      w->set("height", 640);
      w->set("fullscreen", false);
      w->set("resizable", true);
      w->set("borderless", false);
      w->set("title", "vesk app");
    }
    return config;
  }
};
}  // namespace

int main() {
  zerv::register_types();
  auto platform = std::make_shared<zerv::Zerv>();
  auto app = std::make_shared<EntryApp>();
  auto config = rt::Record::make({{"has_loop", true},
                                  {"config_custom_assets", false},
                                  {"config_custom_runtime", false},
                                  {"config_runtime_path", "config.json"},
                                  {"config_assets_path", "manifest"},
                                  {"app_package", "org.dunmarra.ostrevel"}});
  try {
    platform->init(config, app);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrevel %s: fatal: %s\n", OSTREVEL_VERSION, e.what());
    return 1;
  }
  return 0;
}
