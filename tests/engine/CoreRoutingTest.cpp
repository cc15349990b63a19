/*
 * Tests how the core turns platform callbacks for input and window changes into event records.
 * SetUp subscribes to every id from Ev::keydown to Ev::last. Each handler keeps the emitted value
 * in `emitted` and writes "ev.<id>" to the shared log, so a test can check both the record and its
 * place before the game hook. Events are delivered only after start(). After a shutdown request
 * the cursor still follows the mouse, but nothing is delivered.
 */
#include "engine/core/Cursor.h"
#include "engine/core/Ev.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Screen.h"
#include "renderer/math/Vector.h"
#include "tests/engine/CoreFixture.h"

using vesk::Ev;

class CoreRouting : public HeadlessCore {
 protected:
  std::vector<std::pair<int, rt::Value>> emitted;
  void SetUp() override {
    HeadlessCore::SetUp();
    for (int id = Ev::keydown; id <= Ev::last; ++id)
      core->on(id, [this, id](const rt::Value& v) {
        emitted.push_back({id, v});
        log.push_back("ev." + std::to_string(id));
      });
  }
  std::vector<int> ids() const {
    std::vector<int> out;
    for (const auto& e : emitted) out.push_back(e.first);
    return out;
  }
  template <typename T>
  std::shared_ptr<T> last() const {
    // Returns null when nothing was emitted; otherwise it casts the newest emitted value to T.
    return emitted.empty() ? nullptr : emitted.back().second.object_as<T>();
  }
};

TEST_F(CoreRouting, EveryInputHookEmitsItsIdThenCallsTheGame) {
  start();
  struct Case {
    const char* name;
    std::function<void(vesk::Core&)> send;
    int id;
    const char* hook;
  } cases[] = {
      {"key down", [](vesk::Core& c) { c.onkeydown(65, 4, false, no_mods(), 1, 2); }, Ev::keydown, "game.onkeydown"},
      {"key up", [](vesk::Core& c) { c.onkeyup(65, 4, false, no_mods(), 1, 2); }, Ev::keyup, "game.onkeyup"},
      {"text", [](vesk::Core& c) { c.ontextinput("a", 0, 1, 2, 1, 2); }, Ev::textinput, "game.ontextinput"},
      {"mouse down", [](vesk::Core& c) { c.onmousedown(1, 2, 1, 1, 2); }, Ev::mousedown, "game.onmousedown"},
      {"mouse up", [](vesk::Core& c) { c.onmouseup(1, 2, 1, 1, 2); }, Ev::mouseup, "game.onmouseup"},
      {"mouse move", [](vesk::Core& c) { c.onmousemove(1, 2, 3, 4, 1, 2); }, Ev::mousemove, "game.onmousemove"},
      {"wheel", [](vesk::Core& c) { c.onmousewheel(0, 1, 1, 2); }, Ev::mousewheel, "game.onmousewheel"},
      {"touch down", [](vesk::Core& c) { c.ontouchdown(0.5, 0.5, 1, 1); }, Ev::touchdown, "game.ontouchdown"},
      {"touch up", [](vesk::Core& c) { c.ontouchup(0.5, 0.5, 1, 1); }, Ev::touchup, "game.ontouchup"},
      {"touch move", [](vesk::Core& c) { c.ontouchmove(0.5, 0.5, 0.1, 0.1, 1, 1); }, Ev::touchmove, "game.ontouchmove"},
      {"axis", [](vesk::Core& c) { c.ongamepadaxis(0, 1, 0.5, 1); }, Ev::gamepadaxis, "game.ongamepadaxis"},
      {"pad down", [](vesk::Core& c) { c.ongamepaddown(0, 1, 1, 1); }, Ev::gamepaddown, "game.ongamepaddown"},
      {"pad up", [](vesk::Core& c) { c.ongamepadup(0, 1, 0, 1); }, Ev::gamepadup, "game.ongamepadup"},
      {"device", [](vesk::Core& c) { c.ongamepaddevice(0, 1, 1); }, Ev::gamepaddevice, "game.ongamepaddevice"},
  };
  for (const auto& c : cases) {
    log.clear();
    emitted.clear();
    c.send(*core);
    // Each callback must produce exactly two entries: the emitted id first, then the game hook.
    EXPECT_EQ(log, (spy::Log{"ev." + std::to_string(c.id), c.hook})) << c.name;
  }
}

TEST_F(CoreRouting, NothingIsRoutedBeforeTheGameIsReady) {
  core->onmousedown(100, 50, 1, 0, 1);
  core->onkeydown(65, 53, false, no_mods(), 0, 1);
  core->window_event(rt::Record::make({{"type", 10}}));
  // Before the game is ready, input and window callbacks produce no emission and no hook.
  EXPECT_TRUE(log.empty());
  start();
  // The mouse press before start did not move the cursor, and no console toggle happened.
  EXPECT_EQ(core->screen->cursor->get_pos()->x, 0);
  EXPECT_FALSE(core->console_visible);
}

TEST_F(CoreRouting, WhileShuttingDownTheCursorStillFollowsButNothingIsDelivered) {
  start();
  core->shutdown();
  log.clear();
  // The move still updates the cursor, which the next checks read, but no event or hook is logged.
  core->onmousemove(100, 50, 1, 1, 0, 1);
  core->onkeydown(65, 4, false, no_mods(), 0, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(core->screen->cursor->get_pos()->x, 100);
  EXPECT_EQ(core->screen->cursor->get_pos()->y, 50);
}

TEST_F(CoreRouting, MouseRecordsCarryTheCursorPosition) {
  start();
  // The arguments are x, y, button, timestamp and window id.
  core->onmousedown(100, 50, 1, 2.5, 7);
  auto down = last<vesk::MouseEvent>();
  ASSERT_TRUE(down);
  EXPECT_EQ(down->state, vesk::InteractState::down);
  EXPECT_EQ(std::vector<int>({down->x, down->y, down->xrel, down->yrel, down->button}),
            std::vector<int>({100, 50, 100, 50, 1}));
  // The record holds the cursor's own position object, not a copy.
  EXPECT_EQ(down->pos, core->screen->cursor->get_pos());
  EXPECT_EQ(down->timestamp, 2.5);
  EXPECT_EQ(down->window_id, 7);
  core->onmousewheel(0, -3, 0, 1);
  auto wheel = last<vesk::MouseEvent>();
  EXPECT_EQ(wheel->state, vesk::InteractState::wheel);
  // A wheel of (0, −3) gives y = −3 and button 0, and pos keeps the earlier cursor x of 100.
  EXPECT_EQ(wheel->y, -3);
  EXPECT_EQ(wheel->button, 0);
  EXPECT_EQ(wheel->pos->x, 100);  // the wheel leaves the cursor where it was
}

TEST_F(CoreRouting, TouchTextAndGamepadRecords) {
  start();
  core->ontouchdown(0.25, 0.75, 3, 1);
  auto touch = last<vesk::TouchEvent>();
  // The touch record keeps the given coordinates as dx and dy, and its pos is the core's shared
  // `_touch_pos`.
  EXPECT_EQ(touch->dx, 0.25);
  EXPECT_EQ(touch->dy, 0.75);
  EXPECT_EQ(touch->pos, core->_touch_pos);
  EXPECT_EQ(core->_touch_pos->y, 0.75);
  core->ontextinput("x", 0, 1, 1, 0, 1);
  EXPECT_EQ(last<vesk::TextEvent>()->type, vesk::TextEventType::edit);
  emitted.clear();
  core->ontextinput("x", 0, 1, 0, 0, 1);
  EXPECT_TRUE(emitted.empty());
  struct Device {
    int platform_type;
    vesk::GamepadEventType type;
  } devices[] = {{1, vesk::GamepadEventType::device_added},
                 {2, vesk::GamepadEventType::device_removed},
                 {3, vesk::GamepadEventType::device_remapped},
                 {9, vesk::GamepadEventType::unknown}};
  for (const auto& d : devices) {
    core->ongamepaddevice(2, d.platform_type, 0);
    auto r = last<vesk::GamepadEvent>();
    EXPECT_EQ(r->type, d.type);
    EXPECT_EQ(r->state, vesk::InteractState::none);
    EXPECT_EQ(r->button, -1);
    EXPECT_EQ(r->axis, -1);
    EXPECT_EQ(r->value, 0);
  }
  core->ongamepadaxis(1, 4, 0.5, 0);
  auto axis = last<vesk::GamepadEvent>();
  // An axis record carries the axis number and button −1.
  EXPECT_EQ(axis->state, vesk::InteractState::axis);
  EXPECT_EQ(axis->button, -1);
  EXPECT_EQ(axis->axis, 4);
}

TEST_F(CoreRouting, TheGraveKeyTogglesTheConsoleAfterTheGameSawIt) {
  start();
  // Keycode 96 toggles the console, and the game still receives the key once. The second press
  // hides the console again.
  core->onkeydown(96, 53, false, no_mods(), 0, 1);
  EXPECT_TRUE(core->console_visible);
  EXPECT_EQ(only({"game.onkeydown"}).size(), 1u);
  core->onkeydown(96, 53, false, no_mods(), 0, 1);
  EXPECT_FALSE(core->console_visible);
}

TEST_F(CoreRouting, WindowEvents) {
  start();
  struct Case {
    int type;
    std::vector<int> ids;
    const char* hook;
  } cases[] = {
      {5, {Ev::window, Ev::windowmoved}, "game.onwindowmoved"},
      {6, {Ev::window, Ev::windowresized}, "game.onwindowresized"},
      {7, {Ev::window, Ev::windowsized}, "game.onwindowsized"},
      {8, {Ev::window, Ev::windowminimized}, "game.onwindowminimized"},
      {10, {Ev::window, Ev::windowrestored}, "game.onwindowrestored"},
      {9, {Ev::window}, nullptr},
      {13, {Ev::window}, nullptr},
  };
  for (const auto& c : cases) {
    emitted.clear();
    log.clear();
    core->window_event(rt::Record::make({{"type", c.type}}));
    EXPECT_EQ(ids(), c.ids) << c.type;
    EXPECT_EQ(only({"game."}), c.hook ? spy::Log{c.hook} : spy::Log{}) << c.type;
  }
}

TEST_F(CoreRouting, AResizeReachesTheScreenBeforeAnyHandler) {
  start();
  double seen = 0;
  // The handler reads the screen width while the event is being emitted, so a match shows that the
  // screen was resized before handlers ran.
  core->on(Ev::windowresized, [&](const rt::Value&) { seen = core->screen->width; });
  core->window_event(rt::Record::make(
      {{"type", 6}, {"event", rt::Record::make({{"x", 800.5}, {"y", 600}})}}));
  // The fractional width 800.5 is kept as given, while the height reads 600.
  EXPECT_EQ(seen, 800.5);
  EXPECT_EQ(core->screen->get_h(), 600);
  // A resize record with no "event" field sets the size to 0.
  core->window_event(rt::Record::make({{"type", 7}}));  // missing sizes count as 0
  EXPECT_EQ(core->screen->width, 0);
}
