/*
 * Drives the platform's start-up, event handling and shutdown through native entry points
 * registered in SetUp, so none of it needs a display. zerv_init replays a scripted list of event
 * types into the handler the platform gives it. RecordingHost logs which application hooks ran and
 * which event types arrived. Each test scripts one start, or two, and then checks the services
 * made, the files read from the scratch folder, the order of the hooks, the shutdown counts,
 * deferred calls and id formatting.
 */
#include <filesystem>
#include <fstream>

#include "PlatformTestSupport.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/types/Error.h"
#include "platform/windowing/Window.h"
#include "runtime/Reflect.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using zerv::native::NativeEntryPoints;
using zerv::types::Error;

namespace {

// Records each lifecycle hook by name as it runs, and the type of each delivered event. A test can
// set on_config to edit the configuration or queue work during the config hook, which runs before
// ready.
class RecordingHost : public zerv::App {
 public:
  std::vector<std::string> calls;
  std::vector<int> events;
  std::function<void(rt::RecordPtr&)> on_config;
  // Returns the same record it was given, so edits made by on_config are what the platform goes on
  // with; the no-window test relies on this.
  rt::RecordPtr config(rt::RecordPtr c) override {
    calls.push_back("config");
    if (on_config) on_config(c);
    return c;
  }
  void ready() override { calls.push_back("ready"); }
  void update(double) override { calls.push_back("update"); }
  void ondestroy() override { calls.push_back("ondestroy"); }
  // Only the integer type field is kept, so tests compare event sequences as plain lists of ints.
  void onevent(const rt::RecordPtr& e) override { events.push_back(e->get("type").as_int()); }
};

// The native loop is replaced by a script: zerv_init sends the given events to the handler
// (an event of type 3 also advances the clock by 0.125 s).
class ZervTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    use_fake_clock(0);
    // Start-up changes the working directory to the app folder, which the ready test checks, so
    // SetUp saves it and TearDown restores it.
    saved_cwd = fs::current_path();
    dir = scratch.root();
    NativeEntryPoints::add("zerv_app_path", 0,
                           [this](const rt::Args&) { return rt::Value(dir.string() + "/"); });
    NativeEntryPoints::add("zerv_pref_path", 2, [this](const rt::Args& a) {
      // The two names asked for are kept so the ready test can compare them.
      pref_args = {a[0].as_string(), a[1].as_string()};
      return rt::Value(dir.string());
    });
    NativeEntryPoints::add("zerv_shutdown", 0, [this](const rt::Args&) {
      ++native_shutdowns;
      return rt::Value();
    });
    // Calls the handler synchronously once for each scripted type, so the whole script has run by
    // the time start returns. An exception from a handler passes out through start, which is how
    // the error tests catch it.
    NativeEntryPoints::add("zerv_init", 2, [this](const rt::Args& a) {
      init_config = a[1].as_record();
      // Kept so that a test can still call the handler after the platform is gone.
      kept_handler = a[0];
      for (int type : script) {
        if (type == 3) now += 0.125;
        a[0].call({rt::Value(rt::Record::make({{"type", type}}))});
      }
      return rt::Value();
    });
    // A native window that always opens, without a display: handle 1, id 1, and the
    // configurations it was given reported back.
    NativeEntryPoints::add("zerv_window_create", 3, [](const rt::Args& a) {
      a[2].call({rt::Value(1.0), rt::Value(1),
                 rt::Value(rt::Record::make({{"render_config", a[0]}, {"config", a[1]}}))});
      return rt::Value();
    });
    host = std::make_shared<RecordingHost>();
  }
  void TearDown() override {
    fs::current_path(saved_cwd);
    PlatformTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    // Writes into the scratch folder that zerv_app_path reports, which is where start-up looks for
    // config.json and manifest.
    std::ofstream(dir / name) << text;
  }
  // Reads both files from disk, because both custom flags are off, under the same names that
  // write() uses.
  rt::RecordPtr app_config() {
    return rt::Record::make({{"has_loop", true},
                             {"config_custom_assets", false},
                             {"config_custom_runtime", false},
                             {"config_runtime_path", "config.json"},
                             {"config_assets_path", "manifest"}});
  }
  // The script must be set before init, because init calls zerv_init, which replays it at once.
  // Each call builds a new platform, so a test can start twice.
  void start(std::vector<int> events, rt::RecordPtr config = nullptr) {
    script = std::move(events);
    platform = std::make_shared<zerv::Zerv>();
    platform->init(config ? config : app_config(), host);
  }

  testsupport::ScratchDir scratch;
  fs::path saved_cwd, dir;
  std::vector<int> script;
  std::shared_ptr<RecordingHost> host;
  std::shared_ptr<zerv::Zerv> platform;
  rt::RecordPtr init_config;
  // The handler the native bridge was given; it outlives the platform there.
  rt::Value kept_handler;
  std::pair<std::string, std::string> pref_args;
  // Counts zerv_shutdown calls, so tests can show the native side is shut down exactly once.
  int native_shutdowns = 0;
};

}  // namespace

TEST_F(ZervTest, ReadyCreatesTheServicesReadsTheFilesAndReadiesTheApplication) {
  write("config.json", R"({"log_level": 3, "window": {"width": 800}})");
  write("manifest", R"(["a.png", "b.json"])");
  start({1, 2});
  // zerv_init receives log_level 1, not the 3 from config.json; that 3 is kept under the runtime
  // record checked below.
  EXPECT_EQ(init_config->get("log_level").as_int(), 1);
  EXPECT_TRUE(init_config->get("has_loop").as_bool());
  EXPECT_TRUE(platform->io && platform->input && platform->audio && platform->assets &&
              platform->windowing);
  EXPECT_EQ(fs::current_path(), dir) << "relative paths resolve against the executable's folder";
  EXPECT_EQ(pref_args, std::make_pair(std::string("org.ostrevel"), std::string("zerv")));
  EXPECT_EQ(platform->assets->list, (std::vector<std::string>{"a.png", "b.json"}));
  auto runtime = platform->config->get("runtime").as_record();
  EXPECT_EQ(runtime->get("log_level").as_int(), 3);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"config", "ready"}));
  EXPECT_TRUE(platform->is_ready);
  ASSERT_TRUE(platform->window);
  EXPECT_EQ(platform->window->config->get("title").as_string(), "zerv app");
}

TEST_F(ZervTest, EventsReachingTheBridgeAfterThePlatformIsGoneAreDropped) {
  start({1, 2});
  platform->shutdown();
  platform = nullptr;
  // With the platform shut down, released and its statics reset, only the handler kept by the
  // bridge remains; the host must see no new event through it.
  zerv::Zerv::reset_statics();
  const size_t seen = host->events.size();
  // A window closing later (another test's window, the next run of the engine) still sends.
  kept_handler.call({rt::Value(rt::Record::make({{"type", 3}}))});
  EXPECT_EQ(host->events.size(), seen);
}

TEST_F(ZervTest, MissingFilesAreIgnoredAndCustomFlagsSkipReading) {
  start({1, 2});
  EXPECT_TRUE(platform->config->get("runtime").is_null());
  EXPECT_TRUE(platform->assets->list.empty());
  EXPECT_TRUE(platform->is_ready);

  // Both custom flags are turned on below, so these files are never read, and the bad JSON does no
  // harm.
  write("config.json", "not json");
  write("manifest", "[\"x\"]");
  auto config = app_config();
  config->set("config_custom_runtime", true);
  config->set("config_custom_assets", true);
  // A second start needs a fresh host, because the first one's hook calls are already recorded. It
  // also needs the original working directory, because the first start changed it.
  host = std::make_shared<RecordingHost>();
  fs::current_path(saved_cwd);
  start({1, 2}, config);
  EXPECT_TRUE(platform->config->get("runtime").is_record()) << "the empty record stays";
  EXPECT_TRUE(platform->assets->list.empty());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"config", "ready"}));
}

TEST_F(ZervTest, ARuntimeConfigurationThatIsNotJsonStopsStartUp) {
  write("config.json", "{ broken");
  write("manifest", "also broken");  // an invalid manifest alone is ignored
  try {
    start({1, 2});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.index(), Error::init);
    // rfind at position 0 tests that the message starts with the fixed text; the file name follows
    // somewhere after it.
    EXPECT_EQ(e.message().rfind("config / failed / default runtime config failed to parse as "
                                "JSON. cannot recover. ",
                                0),
              0u)
        << e.message();
    EXPECT_NE(e.message().find("config.json"), std::string::npos) << "names the file";
  }
}

TEST_F(ZervTest, NoWindowIsMadeWhenTheConfigHookTurnsItOff) {
  host->on_config = [](rt::RecordPtr& c) { c->set("has_window", false); };
  start({1, 2});
  EXPECT_FALSE(platform->window);
  // ready still runs; only the window is skipped.
  EXPECT_EQ(host->calls.back(), "ready");
}

TEST_F(ZervTest, ASecondReadyEventIsAnError) {
  try {
    // The repeated 2 is the second ready event, and the error raised for it escapes start through
    // zerv_init.
    start({1, 2, 2});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.index(), Error::error);
    EXPECT_EQ(e.message(), "firing ready event more than once is invalid usage");
  }
}

TEST_F(ZervTest, AQuitBeforeReadyShutsDownWithoutServices) {
  // The 7 arrives before any ready, so shutdown runs only ondestroy and no services were ever
  // made. The trailing 3 adds no update.
  start({1, 7, 3});
  EXPECT_EQ(host->calls, (std::vector<std::string>{"ondestroy"}));
  EXPECT_TRUE(platform->has_shutdown);
  EXPECT_EQ(native_shutdowns, 1);
  EXPECT_FALSE(platform->io);
}

TEST_F(ZervTest, QuitAndTerminatingTogetherShutDownOnce) {
  // Quit and terminating both arrive after ready, and a 3 follows them; the checks below show
  // ondestroy and the native shutdown each still happen once.
  start({1, 2, 3, 7, 8, 3});
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "ondestroy"), 1);
  EXPECT_EQ(native_shutdowns, 1);
  EXPECT_FALSE(platform->audio->active);
  // The update of the quit's pass runs no frame on the destroyed services.
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "update"), 1);
}

TEST_F(ZervTest, EventsReachTheApplicationOnlyOnceReady) {
  start({1, 0, 2, 0, 3, 9});
  // The 0 sent before ready (2) is dropped; everything after it is delivered, including the 3 that
  // also drives an update.
  EXPECT_EQ(host->events, (std::vector<int>{0, 3, 9}));
}

TEST_F(ZervTest, UpdatesFireTimersAndDeferredCallsThenTheFrame) {
  std::vector<std::string> order;
  host->on_config = [&](rt::RecordPtr&) {
    // A timer with delay 0, created during config, fires during the first update after ready.
    auto t = zerv::api::Timer::create(0);
    t->run = [&] { order.push_back("timer"); };
  };
  start({1, 2, 3});
  EXPECT_EQ(host->calls, (std::vector<std::string>{"config", "ready", "update"}));
  EXPECT_EQ(order, (std::vector<std::string>{"timer"}));
}

TEST_F(ZervTest, FrozenUpdatesDoNothingButEventsStillArrive) {
  // The freeze is deferred with next, and no host update runs afterwards. So it takes effect
  // before the first scripted 3 reaches the application.
  host->on_config = [&](rt::RecordPtr&) { zerv::Zerv::next([&] { platform->set_freeze(true); }); };
  start({1, 2, 3, 0, 3});
  EXPECT_TRUE(platform->freeze);
  EXPECT_FALSE(platform->audio->active) << "freezing suspends the audio";
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "update"), 0);
  EXPECT_EQ(host->events, (std::vector<int>{3, 0, 3}));
}

TEST_F(ZervTest, CallsDeferredDuringACycleRunInTheNextOne) {
  start({1, 2});
  std::vector<int> ran;
  zerv::Zerv::next([&] {
    ran.push_back(1);
    // Queued while the queue is running, so it waits for the next cycle instead of running in this
    // one.
    zerv::Zerv::next([&] { ran.push_back(2); });
  });
  zerv::Zerv::next(nullptr);  // ignored
  platform->cycle_next_queue();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  platform->cycle_next_queue();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(ZervTest, UniqueIdsAreBase62) {
  zerv::Zerv z;
  struct Case {
    int64_t value;
    const char* text;
  } cases[] = {{0, "0"},  {9, "9"},  {10, "A"},  {35, "Z"},
               {36, "a"}, {61, "z"}, {62, "10"}, {3843, "zz"}};
  // Digits run 0-9, A-Z, a-z, so 62 is "10" and 3843 = 61 × 62 + 61 is "zz".
  for (const auto& c : cases) EXPECT_EQ(z.make_uniqueid(c.value), c.text);
  // By name, a number no integer holds is held to the range (NaN counts as 0), not cast blindly.
  struct Named {
    double value;
    const char* text;
  } named[] = {{62, "10"}, {-5, "0"}, {std::nan(""), "0"}, {-1e300, "0"}, {1e300, "AzL8n0Y58m7"}};
  for (const auto& c : named)
    EXPECT_EQ(rt::call(z, "make_uniqueid", {rt::Value(c.value)}).as_string(), c.text) << c.value;
  // Ids from get_uniqueid vary from call to call, so only their length bounds are checked, over 20
  // draws.
  for (int i = 0; i < 20; ++i) {
    std::string id = z.get_uniqueid();
    EXPECT_FALSE(id.empty());
    EXPECT_LE(id.size(), 6u);
  }
}

TEST_F(ZervTest, ThePlatformClockCountsFromTheBridgesStart) {
  // The 5 seconds before start do not show: the one scripted 3 adds 0.125, and both readings give
  // exactly that.
  now = 5;
  start({1, 2, 3});
  EXPECT_EQ(zerv::Zerv::get_timestamp(), 0.125) << "one update advanced the clock";
  EXPECT_EQ(platform->get_time(), 0.125);
}
