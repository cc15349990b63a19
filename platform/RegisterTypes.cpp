/*
 * Wires the platform layer together at start-up. It keeps the frame heap, installs two registrars
 * into the native entry-point table and sets Audio's module factory so the audio service's module
 * is the OpenAL one. It then adds the OpenAL asset loaders and the windowing types, and registers
 * nine type tables with the class registry so their classes can be looked up by name.
 */
#include "platform/RegisterTypes.h"

#include "platform/App.h"
#include "platform/AppFixedTimestep.h"
#include "platform/Core.h"
#include "platform/Zerv.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "platform/audio/openal/Audio.h"
#include "platform/audio/openal/sound/Sound.h"
#include "platform/native/DirectoryWatcher.h"
#include "platform/native/HeapPolicy.h"
#include "platform/native/IOSrc.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/native/NativeOpenAL.h"
#include "platform/native/NativeSystem.h"
#include "platform/timer/Timer.h"
#include "platform/windowing/WindowingTypes.h"
#include "runtime/Reflect.h"

namespace zerv {

namespace {
// Bundles the four native registrars into one callback, so install takes them as a single entry
// next to the OpenAL registrar.
void register_native_core() {
  native::NativeCore::register_entry_points();
  native::DirectoryWatcher::register_entry_points();
  native::NativeSystem::register_entry_points();
  io::IOSrc::register_entry_points();
}
}  // namespace

void register_types() {
  // Every program on the platform starts here, the game and the benchmarks alike, before it
  // draws a frame.
  native::keep_frame_heap();
  native::NativeEntryPoints::install(register_native_core);
  native::NativeEntryPoints::install(native::NativeOpenAL::register_entry_points);
  // Sound goes through OpenAL; the silent module remains for a system made without start-up.
  system::audio::Audio::module_factory = [](system::audio::Audio* audio) {
    // The factory receives the owning Audio service and returns a shared OpenAL module built on
    // it.
    return std::make_shared<modules::openal::Audio>(audio);
  };
  modules::openal::Audio::install_asset_loaders();
  system::window::register_windowing_types();
  auto& registry = rt::ClassRegistry::instance();
  // Each table in this list is added in the order written, so a new platform class is registered
  // by adding its type_table() to the list.
  for (const rt::TypeInfo* info :
       {&Zerv::type_table(), &App::type_table(), &AppFixedTimestep::type_table(),
        &core::native::Core::type_table(), &api::Timer::type_table(),
        &system::audio::Audio::type_table(), &system::audio::Sound::type_table(),
        &modules::openal::Audio::type_table(), &modules::openal::sound::Sound::type_table()})
    registry.add(*info);
}

}  // namespace zerv
