#include "game/Program.h"

#include "engine/RegisterTypes.h"
#include "engine/core/Game.h"
#include "engine/core/Vesk.h"
#include "engine/core/VeskApp.h"
#include "game/Main.h"
#include "game/assets/HeapTrim.h"
#include "game/assets/Pack.h"
#include "game/components/RegisterComponentTypes.h"
#include "game/desk/RegisterDeskTypes.h"
#include "game/distribution/RegisterDistributionTypes.h"
#include "game/layout/RegisterLayoutTypes.h"
#include "game/model/RegisterModelTypes.h"
#include "game/ui/RegisterUITypes.h"
#include "game/utility/GlobalPool.h"
#include "game/utility/MouseEventHandler.h"
#include "platform/RegisterTypes.h"
#include "platform/types/Error.h"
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
  registerDeskTypes();
  registerLayoutTypes();
  registerDistributionTypes();
}

void Program::run(const MakeGame& make_game) {
  keepLargeBlocksOffTheHeap();
  register_types();
  struct Release {
    ~Release() {
      // The dispatcher's gesture holds entities; they must go while the engine is still there.
      MouseEventHandler::Drop();
      // The pool's scene outlives every screen; its sprites go while the renderer still holds
      // their geometry.
      GlobalPool::Reset();
      Pack::resetPrefetch();
      vesk::VeskApp::reset();
      vesk::Vesk::reset();
    }
  } release;
  vesk::VeskApp::make_game = make_game;
  try {
    vesk::VeskApp::main();
  } catch (const zerv::types::Error& e) {
    // The window's own message stays first and whole; what the configuration asked of the
    // driver is the likeliest cause, so it goes on the line under it.
    if (e.index() != zerv::types::Error::windowing || Main::openGLAsked().empty()) throw;
    throw zerv::types::Error(e.index(), e.message() + "\n" + Main::openGLAsked());
  }
}
