/*
 * Three test doubles and the fixture that joins them. EntryRecorder replaces the native bridge's
 * loader: it hands back a recording function for each name it was told about and null for any
 * other. RecordingApp turns each input hook into a HookCall, sampling the Input service as the
 * hook runs. FakePlatform builds a Zerv whose host is a RecordingApp, and resets the Zerv statics
 * when it goes. InputTest installs the recorder, resets native input, then builds an Input over
 * the fake platform and links it to both the Zerv and the app; TearDown drops the recorder from
 * the bridge before the fixture's members are destroyed.
 */
#pragma once
// Test doubles for the windowing, input and OpenGL tests: a platform object, an application
// that records its input hooks, and recording entry points installed under their real names.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/input/Input.h"
#include "platform/input/ModState.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/input/Input.h"
#include "runtime/Value.h"

namespace fakes {

// One call of an entry point: its base name and arguments (a MULT call's array unpacked).
struct Call {
  std::string name;
  rt::Args args;
};

// Recording entry points: every name given is answered with its canned result (null unless set),
// every call is recorded. Installed as the bridge's loader.
class EntryRecorder {
 public:
  std::vector<Call> calls;
  std::map<std::string, rt::Value> results;
  std::map<std::string, std::function<rt::Value(const rt::Args&)>> behaviours;

  // Registers `name` under its argument count (-1 for MULT).
  void add(const std::string& name, int argc) {
    // The key is the full entry name, so one base name can be registered under several argument
    // counts; adding the same name and count twice just rewrites one entry.
    _arity[zerv::native::entry_name(name, argc)] = name;
  }

  void install() {
    // The first loader argument is ignored. The lambda captures `this`, so the recorder must
    // outlive the bridge's loader; InputTest's TearDown resets the bridge for that reason.
    zerv::native::NativeBridge::instance().load =
        [this](const std::string&, const std::string& name, int argc) -> rt::Value {
      auto full = zerv::native::entry_name(name, argc);
      if (!_arity.count(full)) return {};
      // For a MULT entry, a call whose first argument is an array is recorded with that array's
      // elements as its arguments, so a call with [1, 2] records the arguments 1 and 2.
      bool mult = full.ends_with("__MULT");
      return rt::Value(rt::Function([this, name, mult](const rt::Args& a) {
        rt::Args args = a;
        if (mult && !a.empty() && a[0].is_array()) args = *a[0].as_array();
        calls.push_back({name, args});
        // A behaviour wins over a canned result. Both are looked up by base name, so every arity
        // of one name shares them.
        auto b = behaviours.find(name);
        if (b != behaviours.end()) return b->second(args);
        auto r = results.find(name);
        return r == results.end() ? rt::Value() : r->second;
      }));
    };
  }

  // Copies the matching calls in the order they were made; count() builds the same copy just to
  // measure it.
  std::vector<Call> named(const std::string& name) const {
    std::vector<Call> out;
    for (const auto& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  size_t count(const std::string& name) const { return named(name).size(); }

 private:
  std::map<std::string, std::string> _arity;
};

struct HookCall {
  std::string hook;
  std::vector<double> numbers;
  std::string text;
  zerv::types::ModState mod;
  // Input state seen from inside the hook.
  bool seen_pressed = false;
  int seen_touches = 0;
};

class RecordingApp : public zerv::App {
 public:
  std::vector<HookCall> calls;
  zerv::system::input::Input* input = nullptr;
  int watched_key = 0;

  // Input state is sampled only when `input` is set, and at the moment the hook runs, so a test
  // can tell whether Input updated its key or touch state before or after calling the hook.
  void record(std::string hook, std::vector<double> n, std::string text = {},
              zerv::types::ModState mod = {}) {
    HookCall c{std::move(hook), std::move(n), std::move(text), mod};
    if (input) {
      c.seen_pressed = input->keypressed(watched_key);
      c.seen_touches = input->touch_count;
    }
    calls.push_back(std::move(c));
  }
  // The repeat flag is stored as 0 or 1 among the numbers: key, scancode, repeat, time, window.
  void onkeydown(int k, int s, bool r, const zerv::types::ModState& m, double t, int w) override {
    record("onkeydown", {double(k), double(s), double(r), t, double(w)}, {}, m);
  }
  void onkeyup(int k, int s, bool r, const zerv::types::ModState& m, double t, int w) override {
    record("onkeyup", {double(k), double(s), double(r), t, double(w)}, {}, m);
  }
  void ontextinput(const std::string& text, int st, int l, int ty, double t, int w) override {
    record("ontextinput", {double(st), double(l), double(ty), t, double(w)}, text);
  }
  void onmousedown(int x, int y, int b, double t, int w) override {
    record("onmousedown", {double(x), double(y), double(b), t, double(w)});
  }
  void onmouseup(int x, int y, int b, double t, int w) override {
    record("onmouseup", {double(x), double(y), double(b), t, double(w)});
  }
  void onmousewheel(int x, int y, double t, int w) override {
    record("onmousewheel", {double(x), double(y), t, double(w)});
  }
  void onmousemove(int x, int y, int xr, int yr, double t, int w) override {
    record("onmousemove", {double(x), double(y), double(xr), double(yr), t, double(w)});
  }
  // Touch hooks carry no window, so their numbers end with the id and the time.
  void ontouchdown(double x, double y, int id, double t) override {
    record("ontouchdown", {x, y, double(id), t});
  }
  void ontouchup(double x, double y, int id, double t) override {
    record("ontouchup", {x, y, double(id), t});
  }
  void ontouchmove(double x, double y, double dx, double dy, int id, double t) override {
    record("ontouchmove", {x, y, dx, dy, double(id), t});
  }
  void ongamepadaxis(int g, int a, double v, double t) override {
    record("ongamepadaxis", {double(g), double(a), v, t});
  }
  void ongamepaddown(int g, int b, double v, double t) override {
    record("ongamepaddown", {double(g), double(b), v, t});
  }
  void ongamepadup(int g, int b, double v, double t) override {
    record("ongamepadup", {double(g), double(b), v, t});
  }
  void ongamepaddevice(int g, int ty, double t) override {
    record("ongamepaddevice", {double(g), double(ty), t});
  }
};

// A platform object with a recording application as its host and a render configuration.
class FakePlatform {
 public:
  // Types are registered before the Zerv is built. The config starts with one render record whose
  // antialiasing is 0; render() and set_render() read and replace that record.
  FakePlatform() {
    zerv::register_types();
    zerv = std::make_shared<::zerv::Zerv>();
    app = std::make_shared<RecordingApp>();
    zerv->host = app;
    zerv->config = rt::Record::make({{"render", rt::Record::make({{"antialiasing", 0}})}});
  }
  // Clears the Zerv statics so state set during one test does not reach the next.
  ~FakePlatform() { ::zerv::Zerv::reset_statics(); }
  rt::RecordPtr render() const { return zerv->config->get("render").as_record(); }
  void set_render(rt::RecordPtr r) { zerv->config->set("render", std::move(r)); }

  std::shared_ptr<::zerv::Zerv> zerv;
  std::shared_ptr<RecordingApp> app;
};

// An input service over a fake platform, with the gamepad entry points recorded.
class InputTest : public ::testing::Test {
 protected:
  // The recorder is installed first, so any entry point looked up from here on goes through it;
  // only the gamepad open and close entries, each taking one argument, are answered.
  void SetUp() override {
    entries.add("zerv_gamepad_open", 1);
    entries.add("zerv_gamepad_close", 1);
    entries.install();
    zerv::core::native::input::Input::reset();
    input = std::make_shared<zerv::system::input::Input>(platform.zerv.get());
    platform.zerv->input = input;
    // The app keeps a raw pointer, which stays valid while the fixture's `input` or the Zerv holds
    // the service.
    platform.app->input = input.get();
  }
  void TearDown() override {
    zerv::native::NativeBridge::reset();
    zerv::core::native::input::Input::reset();
  }
  // Only call after at least one hook has been recorded, because back() on an empty list is
  // undefined.
  const HookCall& last() { return platform.app->calls.back(); }

  // Members are built in declaration order and destroyed in reverse, so the recorder is built
  // first and destroyed last.
  EntryRecorder entries;
  FakePlatform platform;
  std::shared_ptr<zerv::system::input::Input> input;
};

}  // namespace fakes
