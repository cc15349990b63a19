/*
 * Checks how SDL events become runtime records, and then drives those records through the input
 * module to the application's hooks. input_event_record and window_event_record wrap each event
 * twice: an outer record holds a kind number, and an inner input or window record holds the window
 * id, the time in seconds and the event payload. Event types that neither function handles yield
 * null. InputPipeline sends every converted record from NativeBridge::send into input->on_event,
 * and the fakes' last() shows the most recent hook call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/native/EventConversion.h"
#include "platform/native/input/Input.h"
#include "tests/platform/PlatformFakes.h"

namespace {

// Reads one field of a record as a record; v must itself be a record.
rt::RecordPtr rec(const rt::Value& v, const char* name) {
  return v.as_record()->get(name).as_record();
}

// Builds a keyboard event with window id 3, a timestamp in milliseconds, and state 1 only for key
// down.
SDL_Event key_event(Uint32 type, int sym, int scancode, int mod, int repeat, Uint32 ms) {
  SDL_Event e{};
  e.type = type;
  e.key.timestamp = ms;
  e.key.windowID = 3;
  e.key.state = type == SDL_KEYDOWN ? 1 : 0;
  e.key.repeat = static_cast<Uint8>(repeat);
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.mod = static_cast<Uint16>(mod);
  return e;
}

TEST(InputEventConversion, KeyRecordCarriesSecondsAndKeysym) {
  // 750 ms becomes 0.75 s in both the input record and its payload; the outer kind is 6 and the
  // input kind 1.
  rt::Value ev = zerv::native::input_event_record(key_event(SDL_KEYDOWN, 97, 4, 1, 0, 750));
  EXPECT_EQ(ev.as_record()->get("type"), rt::Value(6));
  auto input = rec(ev, "input");
  EXPECT_EQ(input->get("type"), rt::Value(1));
  EXPECT_EQ(input->get("window_id"), rt::Value(3));
  EXPECT_EQ(input->get("timestamp"), rt::Value(0.75));
  auto payload = input->get("event").as_record();
  // The payload keeps its fields in this order, which the test pins.
  EXPECT_EQ(payload->keys(), (std::vector<std::string>{"type", "timestamp", "window_id", "state",
                                                       "repeat", "keysym"}));
  // 768 is the raw SDL_KEYDOWN value; the payload keeps SDL's type while the wrappers use their
  // own numbers.
  EXPECT_EQ(payload->get("type"), rt::Value(768));
  EXPECT_EQ(payload->get("timestamp"), rt::Value(0.75));
  auto keysym = payload->get("keysym").as_record();
  EXPECT_EQ(keysym->get("sym"), rt::Value(97));
  EXPECT_EQ(keysym->get("scancode"), rt::Value(4));
  EXPECT_EQ(keysym->get("mod"), rt::Value(1));
}

TEST(InputEventConversion, WindowRecordsInSeconds) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.timestamp = 750;
  e.window.windowID = 2;
  e.window.event = SDL_WINDOWEVENT_MOVED;
  e.window.data1 = 100;
  e.window.data2 = 200;
  // A move event maps to outer kind 5 and window kind 5, and its payload keeps the raw SDL
  // sub-event 4, with data1 and data2 as x and y.
  rt::Value ev = zerv::native::window_event_record(e);
  EXPECT_EQ(ev.as_record()->get("type"), rt::Value(5));
  auto w = rec(ev, "window");
  EXPECT_EQ(w->get("type"), rt::Value(5));
  EXPECT_EQ(w->get("timestamp"), rt::Value(0.75));
  auto d = w->get("event").as_record();
  EXPECT_EQ(d->get("type"), rt::Value(4));
  EXPECT_EQ(d->get("timestamp"), rt::Value(0.75));
  EXPECT_EQ(d->get("x"), rt::Value(100));
  EXPECT_EQ(d->get("y"), rt::Value(200));

  e.window.event = SDL_WINDOWEVENT_SHOWN;
  w = rec(zerv::native::window_event_record(e), "window");
  // A shown event becomes window kind 2 and carries no x or y, and the none event becomes kind 0.
  EXPECT_EQ(w->get("type"), rt::Value(2));
  EXPECT_FALSE(w->get("event").as_record()->has("x"));
  e.window.event = SDL_WINDOWEVENT_NONE;
  EXPECT_EQ(rec(zerv::native::window_event_record(e), "window")->get("type"), rt::Value(0));
  // Past 2^31 ms stays positive.
  e.window.timestamp = 0x80000000u;
  EXPECT_GT(rec(zerv::native::window_event_record(e), "window")->get("timestamp").as_number(), 0);
}

TEST(InputEventConversion, KindsAndFields) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = 1;
  std::strcpy(text.text.text, "\xC3\xA9");
  auto p = rec(rec(zerv::native::input_event_record(text), "input"), "event");
  // 771 is the raw SDL_TEXTINPUT value; a text input payload has no start field, unlike text
  // editing.
  EXPECT_EQ(p->get("type"), rt::Value(771));
  EXPECT_EQ(p->get("text"), rt::Value("\xC3\xA9"));
  EXPECT_FALSE(p->has("start"));

  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = 3;
  button.button.clicks = 2;
  p = rec(rec(zerv::native::input_event_record(button), "input"), "event");
  EXPECT_EQ(p->get("button"), rt::Value(3));
  // The click count is not carried into the button payload.
  EXPECT_FALSE(p->has("clicks"));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // Only the low bits of the finger id survive: (1 << 40) | 7 comes out as 7.
  finger.tfinger.fingerId = (Sint64(1) << 40) | 7;
  finger.tfinger.x = 0.5f;
  auto input = rec(zerv::native::input_event_record(finger), "input");
  // The finger record reads window id 1 although the event sets no window, and its payload has no
  // timestamp.
  EXPECT_EQ(input->get("window_id"), rt::Value(1));
  EXPECT_EQ(input->get("event").as_record()->get("finger_id"), rt::Value(7));
  EXPECT_FALSE(input->get("event").as_record()->has("timestamp"));

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  // The three cases fit (raw + 32768) * 2 / 65535 - 1, which gives exactly -1 and 1 at the ends
  // and 1/65535, about 0.0000153, at rest rather than 0.
  const std::pair<Sint16, double> values[] = {{-32768, -1.0}, {32767, 1.0}};
  for (auto [raw, want] : values) {
    axis.caxis.value = raw;
    input = rec(zerv::native::input_event_record(axis), "input");
    EXPECT_EQ(input->get("window_id"), rt::Value(0));
    EXPECT_EQ(input->get("event").as_record()->get("value"), rt::Value(want));
  }
  axis.caxis.value = 0;
  double rest =
      rec(rec(zerv::native::input_event_record(axis), "input"), "event")->get("value").as_number();
  EXPECT_NEAR(rest, 0.0000153, 1e-7);

  SDL_Event other{};
  other.type = SDL_MULTIGESTURE;
  // Both converters return null for a type they do not handle, so pump can offer every event to
  // each of them.
  EXPECT_TRUE(zerv::native::input_event_record(other).is_null());
  EXPECT_TRUE(zerv::native::window_event_record(other).is_null());
}

// From SDL events through the converter and the input module to the application's hooks.
class InputPipeline : public fakes::InputTest {
 protected:
  void SetUp() override {
    fakes::InputTest::SetUp();
    // Every record the converters send goes straight into the input module, as a running app would
    // receive it.
    zerv::native::NativeBridge::instance().send = [this](const rt::Value& ev) {
      input->on_event(ev);
    };
  }
  void pump(const SDL_Event& e) {
    // Each event is offered to both converters; the tests rely on only the matching one producing
    // a record.
    zerv::native::convert_input_event(e);
    zerv::native::convert_window_event(e);
  }
};

TEST_F(InputPipeline, ModifierRecord) {
  struct Case {
    int mod;
    bool none, lshift, shift, ctrl, alt, num;
  };
  // Lock bits (4096, 8192, 32768) do not hide shift, alt or ctrl. lshift holds only when the raw
  // value is exactly 1, so 4097 sets shift but not lshift. Two held modifiers (65) set none of the
  // single flags, and Num Lock alone clears none.
  const Case cases[] = {
      {0, true, false, false, false, false, false},
      {1, false, true, true, false, false, false},
      {4097, false, false, true, false, false, false},        // Shift with Num Lock
      {256 | 8192, false, false, false, false, true, false},  // Alt with Caps Lock
      {64 | 32768, false, false, false, true, false, false},  // Ctrl with Scroll Lock
      {65, false, false, false, false, false, false},         // two modifiers held
      {4096, false, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    // Each case is an Enter key down (key 13, scancode 40) that differs only in its modifier bits.
    pump(key_event(SDL_KEYDOWN, 13, 40, c.mod, 0, 10));
    const auto& m = last().mod;
    EXPECT_EQ(m.raw, c.mod);
    EXPECT_EQ(m.none, c.none) << c.mod;
    EXPECT_EQ(m.lshift, c.lshift) << c.mod;
    EXPECT_EQ(m.shift, c.shift) << c.mod;
    EXPECT_EQ(m.ctrl, c.ctrl) << c.mod;
    EXPECT_EQ(m.alt, c.alt) << c.mod;
    EXPECT_EQ(m.num, c.num) << c.mod;
  }
}

TEST_F(InputPipeline, KeysReachHooksWithTheirArguments) {
  pump(key_event(SDL_KEYDOWN, 97, 4, 0, 1, 1500));
  EXPECT_EQ(last().hook, "onkeydown");
  // The arguments are key 97, scancode 4, repeat 1, 1500 ms as 1.5 s, and window 3.
  EXPECT_EQ(last().numbers, (std::vector<double>{97, 4, 1, 1.5, 3}));
  EXPECT_FALSE(input->keydown(97));  // a repeat leaves the maps alone
  pump(key_event(SDL_KEYUP, 97, 4, 0, 0, 1600));
  EXPECT_EQ(last().hook, "onkeyup");
  EXPECT_TRUE(input->keyreleased(97));
}

TEST_F(InputPipeline, TextMouseAndTouch) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  e.edit.windowID = 3;
  std::strcpy(e.edit.text, "ab");
  e.edit.start = 1;
  e.edit.length = 2;
  pump(e);
  EXPECT_EQ(last().hook, "ontextinput");
  EXPECT_EQ(last().text, "ab");
  // The arguments are start 1, length 2, kind 1 for editing, 0, and window 3; text input below
  // uses kind 2 with start and length 0.
  EXPECT_EQ(last().numbers, (std::vector<double>{1, 2, 1, 0, 3}));
  e = {};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = 3;
  std::strcpy(e.text.text, "c");
  pump(e);
  EXPECT_EQ(last().numbers, (std::vector<double>{0, 0, 2, 0, 3}));

  e = {};
  e.type = SDL_MOUSEMOTION;
  // The aggregate fills type, 2000 ms, window 3, which, state, x 10, y 20, xrel -1 and yrel 2, in
  // SDL's field order.
  e.motion = {SDL_MOUSEMOTION, 2000, 3, 0, 0, 10, 20, -1, 2};
  pump(e);
  EXPECT_EQ(last().hook, "onmousemove");
  // The hook receives x, y, the relative motion, 2 s and window 3.
  EXPECT_EQ(last().numbers, (std::vector<double>{10, 20, -1, 2, 2, 3}));
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = 3;
  e.wheel.y = -1;
  pump(e);
  EXPECT_EQ(last().hook, "onmousewheel");
  EXPECT_EQ(last().numbers, (std::vector<double>{0, -1, 0, 3}));
  e = {};
  e.type = SDL_FINGERMOTION;
  e.tfinger.fingerId = 4;
  e.tfinger.x = 0.25f;
  e.tfinger.dy = 0.5f;
  pump(e);
  EXPECT_EQ(last().hook, "ontouchmove");
  // The touch hook receives x 0.25, y, dx, dy 0.5, finger id 4, and 0.
  EXPECT_EQ(last().numbers, (std::vector<double>{0.25, 0, 0, 0.5, 4, 0}));
}

TEST_F(InputPipeline, ControllersOpenOnAddAndDispatchButtonValues) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEADDED;
  e.cdevice.which = 0;
  pump(e);
  // An added controller calls the native open entry point once, and the hook's second number is 1
  // for added.
  ASSERT_EQ(entries.count("zerv_gamepad_open"), 1u);
  EXPECT_EQ(last().hook, "ongamepaddevice");
  EXPECT_EQ(last().numbers[1], 1);
  e.type = SDL_CONTROLLERDEVICEREMAPPED;
  pump(e);
  // A remap reports 3 but makes no further native call, so the call count stays at 1.
  EXPECT_EQ(last().numbers[1], 3);
  EXPECT_EQ(entries.calls.size(), 1u);
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = 5;
  pump(e);
  ASSERT_EQ(entries.count("zerv_gamepad_close"), 1u);
  // A removal closes by the event's which (5) and reports 2.
  EXPECT_EQ(entries.named("zerv_gamepad_close")[0].args[0], rt::Value(5));
  EXPECT_EQ(last().numbers[1], 2);

  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 5;
  e.cbutton.button = 2;
  pump(e);
  // The button hook receives pad 5, button 2, value 1.0 for down (0.0 for up), and 0.
  EXPECT_EQ(last().numbers, (std::vector<double>{5, 2, 1.0, 0}));
  EXPECT_TRUE(input->gamepaddown(5, 2));
  e.type = SDL_CONTROLLERBUTTONUP;
  pump(e);
  EXPECT_EQ(last().numbers, (std::vector<double>{5, 2, 0.0, 0}));

  const size_t before = platform.app->calls.size();
  e = {};
  e.type = SDL_JOYAXISMOTION;
  pump(e);
  // Joystick-level events still pass through both converters, but they reach no hook.
  EXPECT_EQ(platform.app->calls.size(), before);  // joystick records dispatch nothing
}

TEST_F(InputPipeline, NonInputPlatformEventsPassThrough) {
  // Outer kinds 5 and 14 and a null value all reach on_event and call no hook.
  input->on_event(rt::Record::make({{"type", 5}}));
  input->on_event(rt::Record::make({{"type", 14}}));
  input->on_event(rt::Value());
  EXPECT_TRUE(platform.app->calls.empty());
}

}  // namespace
