/*
 * Drives the native core through its zerv_init entry point with a recording handler, then checks
 * which event types reach the handler and in what order for each config, pushed SDL event and
 * installed hook. Each test builds a config record, may push SDL events from inside the handler
 * (usually at the first type-3 event), and calls NativeCore::shutdown at a later one so the loop
 * ends. The tests read the recorded types, records, logs and SDL's init state right after run
 * returns, so by then the handler has seen every event, the final one included.
 */
#include <stdexcept>

#include "PlatformTestSupport.h"
#include "platform/types/EventTypes.h"
#include "platform/types/Records.h"

using platform_test::LogCapture;
using zerv::native::NativeCore;
using zerv::native::NativeEntryPoints;

namespace {

// Runs zerv_init with a handler that records every event type and calls `on_event` with
// each record and its position.
class NativeCoreTest : public platform_test::PlatformTest {
 protected:
  // Each event adds exactly one entry to `types` and one to `records`, in delivery order. An empty
  // on_event only records.
  void run(rt::RecordPtr config,
           std::function<void(const rt::RecordPtr&, int index)> on_event = {}) {
    auto init = NativeEntryPoints::find("zerv_init__2");
    // The type is pushed before on_event runs, so the index handed on (size minus one) is this
    // event's own position: the third event gets index 2.
    rt::Function handler = [this, on_event](const rt::Args& a) {
      auto record = a[0].as_record();
      types.push_back(zerv::types::event_type(record));
      records.push_back(record);
      if (on_event) on_event(record, static_cast<int>(types.size()) - 1);
      return rt::Value();
    };
    (*init)({rt::Value(handler), rt::Value(config)});
  }
  // Index of the n-th update event (from 1).
  bool is_update(const rt::RecordPtr& r, int& counter, int n) {
    // The && leaves counter untouched by events that are not type 3. With n = 2 it is true only at
    // the second type-3 event.
    return zerv::types::event_type(r) == 3 && ++counter == n;
  }

  std::vector<int> types;
  std::vector<rt::RecordPtr> records;
};

// Zero-fills the event so that only the type is set. The loop picks such events up on a later
// poll.
void push(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(NativeCoreTest, WithoutALoopTheHandlerSeesInitReadyShutdown) {
  LogCapture log;
  // Level 2 is already high enough for the progress lines checked below; the next test shows level
  // 1 is not.
  run(rt::Record::make({{"has_loop", false}, {"log_level", 2}}));
  EXPECT_EQ(types, (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(log.has("/ zerv / no main loop requested"));
  EXPECT_TRUE(log.has("/ zerv / shutting down "));
  EXPECT_TRUE(log.has("/ zerv / initialized file watch ok"));
  EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL is shut down when the loop ends";
}

TEST_F(NativeCoreTest, LogLevelAboveOneIsAnnouncedAndFiltersMessages) {
  struct Case {
    rt::Value level;
    bool announced;
    bool progress_printed;
  } cases[] = {{3, true, true}, {1, false, false}, {rt::Value(), false, false}};
  for (const auto& c : cases) {
    LogCapture log;
    auto config = rt::Record::make({{"has_loop", false}});
    // A null level means leaving the key out of the config, not setting it to null.
    if (!c.level.is_null()) config->set("log_level", c.level);
    run(config);
    // SDL drops a trailing line break from what it logs.
    EXPECT_EQ(log.has("/ zerv / native / log level set to 3"), c.announced);
    EXPECT_EQ(log.has("/ zerv / no main loop requested"), c.progress_printed);
  }
}

TEST_F(NativeCoreTest, EveryPolledEventIsFollowedByUnknownOrQuitAndThePassStillUpdates) {
  int updates = 0;
  run(rt::Record::make(), [&](const rt::RecordPtr& r, int) {
    if (zerv::types::event_type(r) != 3) return;
    ++updates;
    if (updates == 1) {
      // These are pushed during the first update and polled on the next pass. Each user event
      // arrives as type 0 and the quit as type 7, yet a second type-3 event still follows, where
      // shutdown ends the run with type 4.
      for (int i = 0; i < 3; ++i) push(SDL_USEREVENT);
      push(SDL_QUIT);
    }
    if (updates == 2) NativeCore::shutdown();
  });
  std::vector<int> expected{1, 2, 3, 0, 0, 0, 7, 3, 4};
  EXPECT_EQ(types, expected);
}

TEST_F(NativeCoreTest, ConversionsRunInOrderForEachEventBeforeItsSystemEvent) {
  std::vector<std::string> calls;
  // The conversion hooks see raw SDL events. Filtering on SDL_USEREVENT keeps events that SDL
  // posts by itself out of `calls`.
  NativeCore::hooks().input_conversion = [&](const SDL_Event& e) {
    if (e.type == SDL_USEREVENT) calls.push_back("input");
  };
  NativeCore::hooks().window_conversion = [&](const SDL_Event& e) {
    if (e.type == SDL_USEREVENT) calls.push_back("window");
  };
  int updates = 0;
  run(rt::Record::make(), [&](const rt::RecordPtr& r, int) {
    int type = zerv::types::event_type(r);
    if (type == 0) calls.push_back("system");
    // The single user event pushed here must reach input conversion, then window conversion, then
    // the handler as type 0.
    if (type == 3 && ++updates == 1) push(SDL_USEREVENT);
    if (type == 3 && updates == 2) NativeCore::shutdown();
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"input", "window", "system"}));
}

TEST_F(NativeCoreTest, ADroppedFileBecomesAFileEventWithItsPath) {
  int updates = 0;
  run(rt::Record::make(), [&](const rt::RecordPtr& r, int) {
    if (zerv::types::event_type(r) != 3) return;
    if (++updates == 1) {
      SDL_Event e{};
      e.type = SDL_DROPFILE;
      // SDL_strdup gives the path an allocation from SDL's own allocator, which is the form a drop
      // event carries.
      e.drop.file = SDL_strdup("/tmp/dropped.png");
      SDL_PushEvent(&e);
    } else {
      NativeCore::shutdown();
    }
  });
  // Index 3 is the type-14 event made from the drop, and it carries the `file` record read below.
  // A type-0 event follows it before the next update.
  ASSERT_EQ(types, (std::vector<int>{1, 2, 3, 14, 0, 3, 4}));
  auto file = records[3]->get("file").as_record();
  EXPECT_EQ(file->get("type").as_int(), zerv::types::FileEventType::drop);
  EXPECT_EQ(file->get("path").as_string(), "/tmp/dropped.png");
  EXPECT_TRUE(file->get("timestamp").is_number());
}

TEST_F(NativeCoreTest, ATerminatingNoticeArrivesAtOnceAndAgainAsUnknownWhenPolled) {
  int updates = 0;
  run(rt::Record::make(), [&](const rt::RecordPtr& r, int) {
    if (zerv::types::event_type(r) != 3) return;
    if (++updates == 1)
      push(SDL_APP_TERMINATING);
    else
      NativeCore::shutdown();
  });
  // The 8 comes straight after the first update, ahead of the polled copy as 0. The notice is
  // therefore delivered when it is pushed and again when the loop polls it.
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 8, 0, 3, 4}));
}

TEST_F(NativeCoreTest, AnErrorRaisedInsideTheLifeCycleWatchLeavesTheLoopAfterThePoll) {
  int updates = 0;
  auto body = [&] {
    run(rt::Record::make(), [&](const rt::RecordPtr& r, int) {
      int type = zerv::types::event_type(r);
      if (type == 3 && ++updates == 1) push(SDL_APP_LOWMEMORY);
      // The low-memory notice, delivered as type 9, throws from inside the handler. The exception
      // must come out of run, and SDL must still be shut down.
      if (type == 9) throw std::runtime_error("low memory handler failed");
    });
  };
  EXPECT_THROW(body(), std::runtime_error);
  EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL is shut down when an error leaves the loop";
}

TEST_F(NativeCoreTest, AFailedSdlStartPrintsWhatFailedCleansUpAndExitsWithOne) {
  struct Exit {
    int code;
  };
  // Replaces SDL start-up with a failure. SDL_SetError supplies the text that the log line prints
  // after the returned -1.
  NativeCore::hooks().sdl_init = [](Uint32) {
    SDL_SetError("no timer");
    return -1;
  };
  // Throwing instead of exiting hands control back to the test, along with the exit code the core
  // asked for.
  NativeCore::hooks().exit_process = [](int code) { throw Exit{code}; };
  LogCapture log;
  try {
    run(rt::Record::make());
    FAIL() << "did not exit";
  } catch (const Exit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_TRUE(log.has("/ zerv / failed to initialize SDL at all : -1 no timer"));
  EXPECT_TRUE(log.has("/ zerv / unrecoverable error. exit!"));
  EXPECT_TRUE(types.empty()) << "the handler received nothing";
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(NativeCoreTest, TheClockStartsNearZeroAndNeverGoesBack) {
  double first = zerv::timestamp();
  // The clock starts under half a second on its first read, and the 1000 reads after it never
  // decrease.
  EXPECT_LT(first, 0.5);
  double previous = first;
  for (int i = 0; i < 1000; ++i) {
    double t = zerv::timestamp();
    EXPECT_GE(t, previous);
    previous = t;
  }
}

TEST_F(NativeCoreTest, InstalledDeviceStartAndResetRunAroundTheLoop) {
  std::vector<std::string> calls;
  // Device start runs before the first event and reset runs after the last, even when there is no
  // loop.
  NativeCore::hooks().devices_start = [&] { calls.push_back("start"); };
  NativeCore::hooks().devices_reset = [&] { calls.push_back("reset"); };
  run(rt::Record::make({{"has_loop", false}}), [&](const rt::RecordPtr& r, int) {
    calls.push_back("event " + std::to_string(zerv::types::event_type(r)));
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "event 1", "event 2", "event 4", "reset"}));
}

TEST_F(NativeCoreTest, ARunAfterAnEndedOneLoopsAgain) {
  // A process may start the program twice (the display tests do): the first run's end must
  // not end the second before its first frame.
  for (int round = 0; round < 2; ++round) {
    // Clearing makes types.back() refer to this round alone.
    types.clear();
    int updates = 0;
    run(rt::Record::make(), [&](const rt::RecordPtr& r, int) {
      // Shutdown comes at the second type-3 event. If the first round's shutdown carried over, the
      // second round would end before its first update and `updates` would stay below 2.
      if (zerv::types::event_type(r) == 3 && ++updates == 2) NativeCore::shutdown();
    });
    EXPECT_EQ(updates, 2) << "round " << round;
    EXPECT_EQ(types.back(), 4) << "round " << round;
  }
}
