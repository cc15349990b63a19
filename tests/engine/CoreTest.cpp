/*
 * Tests the core's lifecycle through HeadlessCore. It covers configuration defaults, the order of
 * service init, update and destroy, and shutdown requests before, during and after ready. It also
 * covers the static Vesk facade and the hooks the core installs and removes. Vesk::shutdown only
 * queues work on the platform's next queue, so tests call cycle_next_queue before checking that a
 * shutdown happened.
 */
#include "tests/engine/CoreFixture.h"

#include "engine/core/Ev.h"
#include "engine/core/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/utils/Utils.h"
#include "platform/api/ExceptionValue.h"
#include "renderer/math/MathHooks.h"
#include "renderer/spatial/SpatialHooks.h"

using vesk::Ev;
using vesk::Vesk;

using CoreStart = HeadlessCore;

TEST_F(CoreStart, ConfigurationTakesTheEntryWindowAndAddsEmptyPreloadLists) {
  zerv->zerv_config = rt::Record::make({{"has_loop", true}});
  core->app = zerv.get();
  auto given = rt::Record::make(
      {{"window", rt::Record::make({{"width", 100}, {"title", "x"}, {"x", 7}})}});
  // The engine's window defaults replace the given width and title, while a key it has no default
  // for, such as x = 7, is kept.
  auto result = core->config(given);
  auto window = result->get("window").as_record();
  EXPECT_EQ(window->get("width").as_int(), 960);
  EXPECT_EQ(window->get("height").as_int(), 640);
  EXPECT_EQ(window->get("fullscreen").as_bool(), false);
  EXPECT_EQ(window->get("resizable").as_bool(), true);
  EXPECT_EQ(window->get("borderless").as_bool(), false);
  EXPECT_EQ(window->get("title").as_string(), "vesk app");
  EXPECT_EQ(window->get("x").as_int(), 7);
  auto preload = result->get("preload").as_record();
  // Seven preload lists are added in this order, each one empty.
  EXPECT_EQ(preload->keys(), (std::vector<std::string>{"bytes", "texts", "jsons", "textures",
                                                       "fonts", "shaders", "sounds"}));
  for (const auto& key : preload->keys()) EXPECT_TRUE(preload->get(key).as_array()->empty());
  EXPECT_EQ(log, (spy::Log{"game.config"}));
}

TEST_F(CoreStart, HeadlessInitMakesServicesInOrderThenReadiesTheGame) {
  watch(Ev::init, "init");
  // The version reads "dev" until the core initialises.
  EXPECT_EQ(Vesk::version, "dev");
  start();
  // Configuration comes first, then the services in a fixed order, then game.ready, and the init
  // event comes last.
  EXPECT_EQ(log, (spy::Log{"game.config", "debug.init", "io.init", "timer.init", "audio.init",
                           "input.init", "physics.init", "game.ready", "ev.init"}));
  EXPECT_TRUE(core->headless);
  EXPECT_TRUE(core->inited);
  EXPECT_EQ(Vesk::version, "1.0.0-alpha.1");
  EXPECT_EQ(Vesk::build, "1.0.0-alpha.1" + Vesk::build_text());
  EXPECT_EQ(Vesk::debug, core->debug);
  EXPECT_EQ(Vesk::io, core->io);
  EXPECT_EQ(Vesk::timer, core->timer);
  EXPECT_EQ(Vesk::events, core->events);
  EXPECT_EQ(Vesk::audio, core->audio);
  EXPECT_EQ(Vesk::input, core->input);
  EXPECT_EQ(Vesk::physics, core->physics);
  EXPECT_EQ(Vesk::get_screen(), core->screen);
  EXPECT_EQ(core->screen->get_w(), 0);
  // Headless means there is no renderer and no camera, while resources and the screen still exist.
  EXPECT_EQ(Vesk::renderer, nullptr);
  EXPECT_EQ(Vesk::camera, nullptr);
  EXPECT_EQ(Vesk::resources, core->resources);
  EXPECT_NE(Vesk::resources, nullptr);
  EXPECT_EQ(game->app, core.get());
  ASSERT_NE(Vesk::utils, nullptr);
}

TEST_F(CoreStart, EachUpdateRunsTheServicesThenTheEventThenTheGame) {
  start();
  std::vector<double> steps;
  core->on(Ev::update, [&](const rt::Value& v) {
    log.push_back("ev.update");
    steps.push_back(v.as_number());
  });
  log.clear();
  pass(0.25);
  // Each pass processes the services, then emits update with dt, then calls the game, and the
  // debug service runs last.
  EXPECT_EQ(log, (spy::Log{"timer.process", "input.process", "audio.process", "events.process",
                           "physics.process", "ev.update", "game.update", "debug.process"}));
  EXPECT_EQ(steps, (std::vector<double>{0.25}));
}

TEST_F(CoreStart, DestroyRunsOnceInOrderAndClearsWhatItOwns) {
  start();
  watch(Ev::destroy, "destroy");
  log.clear();
  core->ondestroy();
  // The game hook and the destroy event come before the services, which run in the reverse of
  // their init order. IO gets no destroy call.
  EXPECT_EQ(log, (spy::Log{"game.ondestroy", "ev.destroy", "physics.destroy", "input.destroy",
                           "audio.destroy", "timer.destroy", "events.destroy", "debug.destroy"}));
  EXPECT_TRUE(core->has_shutdown);
  EXPECT_EQ(core->emitter, nullptr);
  EXPECT_EQ(core->timer, nullptr);
  EXPECT_EQ(Vesk::utils, nullptr);
  // Destruction clears the core's own members and utils, but the facade still points at physics.
  EXPECT_NE(Vesk::physics, nullptr);  // the facade keeps the rest
  log.clear();
  // A second destroy and a later pass log nothing.
  core->ondestroy();
  pass();
  EXPECT_TRUE(log.empty());
}

TEST_F(CoreStart, AQuitBeforeInitTouchesNoServiceAndInitNeverFollows) {
  zerv->zerv_config = rt::Record::make({{"has_loop", true}});
  core->app = zerv.get();
  zerv->host = core;
  core->config(rt::Record::make());
  Vesk::shutdown();
  // The request was queued before ready. Cycling the queue runs TestZerv::shutdown, which ends the
  // host, and only the game's destroy hook runs because no service exists yet.
  zerv->cycle_next_queue();
  EXPECT_EQ(zerv->shutdowns, 1);
  EXPECT_EQ(log, (spy::Log{"game.config", "game.ondestroy"}));
  // After that shutdown, a late ready and an update create no services and do not mark the core
  // inited.
  core->ready();  // a late platform ready must not bring the engine up again
  core->update(0.1);
  EXPECT_EQ(core->debug, nullptr);
  EXPECT_FALSE(core->inited);
}

TEST_F(CoreStart, RepeatedShutdownRequestsShutTheProgramDownOnce) {
  start();
  log.clear();
  // Three requests queue a single entry, and a request made after the shutdown ran is ignored.
  for (int i = 0; i < 3; ++i) Vesk::shutdown();
  EXPECT_TRUE(core->shutting_down);
  EXPECT_EQ(zerv::Zerv::next_queue.size(), 1u);
  zerv->cycle_next_queue();
  Vesk::shutdown();
  zerv->cycle_next_queue();
  EXPECT_EQ(zerv->shutdowns, 1);
  EXPECT_EQ(only({"game.ondestroy"}).size(), 1u);
}

TEST_F(CoreStart, WithoutALoopTheCoreShutsDownAfterItsReady) {
  watch(Ev::init, "init");
  // Without a loop, ready still initialises the core, and the shutdown takes effect on the next
  // pass.
  start(false);
  EXPECT_TRUE(core->inited);
  EXPECT_EQ(only({"ev.init"}).size(), 1u);
  EXPECT_FALSE(core->has_shutdown);
  pass();
  EXPECT_TRUE(core->has_shutdown);
}

TEST_F(CoreStart, AGameThatShutsDownInItsReadyNeverRuns) {
  // A shutdown requested inside ready stops init: no init event, and update and render then do
  // nothing.
  game->on_ready = [] { Vesk::shutdown(); };
  watch(Ev::init, "init");
  start();
  EXPECT_FALSE(core->inited);
  EXPECT_TRUE(only({"ev."}).empty());
  log.clear();
  core->update(0.1);
  core->render();
  EXPECT_TRUE(log.empty());
  zerv->cycle_next_queue();
  // The services were already created, so cycling the queue destroys them after the game hook,
  // with no destroy event.
  EXPECT_EQ(log, (spy::Log{"game.ondestroy", "physics.destroy", "input.destroy",
                           "audio.destroy", "timer.destroy", "events.destroy", "debug.destroy"}));
}

TEST_F(CoreStart, AfterAShutdownRequestUpdatesStillRunButRendersDoNot) {
  start();
  watch(Ev::update, "update");
  watch(Ev::render, "render");
  // After a shutdown request, update still emits and reaches the game, but render does not. Once
  // the queue has run, update does nothing.
  core->shutdown();
  log.clear();
  core->update(0.1);
  core->render();
  EXPECT_EQ(only({"ev.", "game.update"}), (spy::Log{"ev.update", "game.update"}));
  zerv->cycle_next_queue();
  log.clear();
  core->update(0.1);
  EXPECT_TRUE(log.empty());
}

TEST_F(CoreStart, HandlersConnectedBeforeStartReceiveInitOnceAfterTheGameIsReady) {
  int inits = 0;
  // A handler connected through the facade before start gets init once, and a later pass does not
  // repeat it.
  Vesk::on(Ev::init, [&](const rt::Value&) { ++inits; });
  start();
  pass();
  EXPECT_EQ(inits, 1);
  // The log ends with debug.process, the last step of a pass.
  EXPECT_EQ(log.back(), "debug.process");
}

TEST_F(CoreStart, SystemEventsReachTheGameOnlyOnceInited) {
  // A system event sent before start is dropped, so only the one sent after start reaches the
  // game.
  core->onevent(rt::Record::make({{"type", 3}}));
  start();
  core->onevent(rt::Record::make({{"type", 3}}));
  EXPECT_EQ(only({"game.onevent"}).size(), 1u);
}

TEST_F(CoreStart, FacadeTimingAndEmitterQueries) {
  start();
  EXPECT_EQ(Vesk::set_timescale(0.5), 0.5);
  EXPECT_EQ(core->timescale, 0.5);
  EXPECT_EQ(Vesk::get_timescale(), 0.5);
  Vesk::set_dt(0.02);
  EXPECT_EQ(core->delta_time, 0.02);
  vesk::EmitHandler never([](const rt::Value&) {});
  // With no handler for the id, off returns false.
  EXPECT_FALSE(Vesk::off(Ev::ready, never));  // no handler for the id
  core->on(Ev::ready, [](const rt::Value&) {});
  // Once the id has any handler, off returns true here, even though `never` itself was never
  // connected.
  EXPECT_TRUE(Vesk::off(Ev::ready, never));
  Vesk::showConsole(true);
  EXPECT_TRUE(core->console_visible);
  // By name a function is one handler: connected twice it is called once, and `off` finds it.
  const rt::TypeInfo& facade = Vesk().type_info();
  int heard = 0;
  // The comma expression counts the call and returns a null value.
  rt::Value handler(rt::Function([&](const rt::Args&) { return ++heard, rt::Value(); }));
  facade.find_static("on")->call({Ev::gamepadup, handler});
  facade.find_static("on")->call({Ev::gamepadup, handler});
  core->emit(Ev::gamepadup);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(facade.find_static("off")->call({Ev::gamepadup, handler}).as_bool());
  core->emit(Ev::gamepadup);
  EXPECT_EQ(heard, 1);
}

// What the lower layers and the utilities reach of the engine is installed by the core itself
// and taken out again when it is destroyed.
TEST_F(CoreStart, TheCoreInstallsTheEnginesHooksAndRemovesThemAtShutdown) {
  using vesk::tween::actuators::SimpleActuator;
  // This hook is set when the core is created, before start.
  EXPECT_TRUE(SimpleActuator::connect_update) << "from the core's creation";
  EXPECT_TRUE(calvane::MathHooks::tween);
  start();
  ASSERT_TRUE(calvane::SpatialHooks::screen_size);
  Vesk::get_screen()->internal_resized(320, 200);
  // The screen-size hook reports the core screen's current size after the resize.
  EXPECT_EQ(calvane::SpatialHooks::screen().w, 320);
  EXPECT_EQ(calvane::SpatialHooks::screen().h, 200);
  ASSERT_TRUE(calvane::SpatialHooks::render_state);
  calvane::SpatialHooks::render_state(2884, true);  // headless: no renderer, nothing happens
  auto& utils = *Vesk::utils;
  ASSERT_TRUE(utils.resource_exists && utils.asset_ids && utils.call_stack);
  // The utilities look up resources through the facade's store, so the id exists only after it is
  // added there.
  EXPECT_FALSE(utils.resource_exists("a.png"));
  Vesk::resources->add(vesk::resource::Resource::create<vesk::resource::Resource>(
      rt::Record::make({{"id", "a.png"}})));
  EXPECT_TRUE(utils.resource_exists("a.png"));
  EXPECT_TRUE(utils.asset_ids().empty()) << "the platform object has no asset service here";
  // Destroying the core takes every hook it installed out again.
  core->ondestroy();
  EXPECT_FALSE(SimpleActuator::connect_update);
  EXPECT_FALSE(calvane::MathHooks::tween);
  EXPECT_FALSE(calvane::SpatialHooks::screen_size);
  EXPECT_FALSE(calvane::SpatialHooks::render_state);
}

TEST_F(CoreStart, CreatingASoundWithoutAnAudioServiceIsRefused) {
  start();
  Vesk::audio = nullptr;
  rt::Value reason;
  // With the facade's audio service set to null, creation is rejected with a message that names
  // the sound and its path. The step runs the rejection handler.
  vesk::ResourceHooks::audio_create("assets/sounds/erase.wav", "erase", false)
      ->then(nullptr, [&](const rt::Value& why) { reason = why; });
  zerv::api::Promises::step();
  EXPECT_EQ(reason, rt::Value("cannot create the sound erase from assets/sounds/erase.wav: the "
                              "engine has no audio service"));
}

TEST_F(CoreStart, TheGamesHooksAreReachableByName) {
  // Calls by name reach the game's overridden hooks in order, and input hooks log the input name.
  rt::call(*game, "onmousedown", {rt::Value(std::make_shared<vesk::MouseEvent>())});
  rt::call(*game, "onwindowsized", {rt::Value(rt::Record::make())});
  rt::call(*game, "oninputdown", {"jump", rt::Value()});
  rt::call(*game, "ready", {});
  EXPECT_EQ(log, (spy::Log{"game.onmousedown", "game.onwindowsized", "game.oninputdown jump",
                           "game.ready"}));
  // The test never calls start, so the game's `app` must have been set to the core when the core
  // was created.
  EXPECT_EQ(rt::get(*game, "app").object_as<vesk::Core>(), core);
}
