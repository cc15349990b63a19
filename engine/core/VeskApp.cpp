/*
 * Holds the program's top-level objects in statics, builds them in `main` from two configuration
 * records, and forgets them all in `reset`.
 */
#include "engine/core/VeskApp.h"

#include "engine/core/Core.h"
#include "engine/core/Game.h"
#include "platform/Zerv.h"

namespace vesk {

std::shared_ptr<Game> VeskApp::_game;
std::shared_ptr<Core> VeskApp::_core;
std::shared_ptr<zerv::Zerv> VeskApp::_zerv;
rt::RecordPtr VeskApp::_conf;
std::function<std::shared_ptr<Game>()> VeskApp::make_game;
bool macros::BuildVersion::_save = false;

rt::RecordPtr VeskApp::engine_config() {
  // The window opens at 960 by 640, resizable, windowed and with a border.
  return rt::Record::make({{"window", rt::Record::make({{"width", 960},
                                                         {"height", 640},
                                                         {"fullscreen", false},
                                                         {"resizable", true},
                                                         {"borderless", false},
                                                         {"title", "vesk app"}})}});
}

rt::RecordPtr VeskApp::app_config() {
  return rt::Record::make({{"has_loop", true},
                           {"config_custom_assets", false},
                           {"config_custom_runtime", false},
                           {"config_runtime_path", "config.json"},
                           {"config_assets_path", "manifest"},
                           {"app_package", app_package}});
}

// The configuration and the game must exist before `Core::create`, which takes both; the
// platform's `init` comes last because it receives the finished core.
void VeskApp::main() {
  _conf = engine_config();
  _zerv = std::make_shared<zerv::Zerv>();
  // Without an installed factory the base `Game` runs.
  _game = make_game ? make_game() : std::make_shared<Game>();
  _core = Core::create(_game, _conf);
  _zerv->init(app_config(), _core);
}

void VeskApp::reset() {
  _game = nullptr;
  _core = nullptr;
  _zerv = nullptr;
  _conf = nullptr;
  // `make_game` is cleared too, so a later `main` falls back to the base `Game` unless a factory
  // is installed again.
  make_game = nullptr;
}

}  // namespace vesk
