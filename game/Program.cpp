#include "game/Program.h"

#include "engine/RegisterTypes.h"
#include "engine/core/Game.h"
#include "engine/core/Vesk.h"
#include "engine/core/VeskApp.h"
#include "game/components/RegisterComponentTypes.h"
#include "game/model/RegisterModelTypes.h"
#include "game/ui/RegisterUITypes.h"
#include "platform/RegisterTypes.h"
#include "renderer/RegisterTypes.h"
#include "runtime/RegisterTypes.h"

void Program::register_types() {
  rt::register_types();
  zerv::register_types();
  calvane::register_types();
  vesk::register_types();
  registerModelTypes();
  registerComponentTypes();
  registerUITypes();
}

void Program::run(const MakeGame& make_game) {
  register_types();
  struct Release {
    ~Release() {
      vesk::VeskApp::reset();
      vesk::Vesk::reset();
    }
  } release;
  vesk::VeskApp::make_game = make_game;
  vesk::VeskApp::main();
}
