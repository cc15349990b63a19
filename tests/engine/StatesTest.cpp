/*
 * Exercises the state machine through Probe, a state that appends each hook it receives to the
 * fixture's log as its name, the hook, any payload and an "(active)" mark when its active flag is
 * set at that moment. Each test gets a fresh machine and three probes named A, B and C; add_all
 * registers all three and clears the log, so expectations cover only later calls. The tests check
 * the order of leave and enter, the active_states list and its active_count, removal and killing,
 * access by name, how the core's events fan out to listed states, and teardown.
 */
#include "engine/core/States.h"

#include "engine/RegisterTypes.h"

#include "engine/core/Ev.h"
#include "runtime/Reflect.h"
#include "tests/engine/CoreFixture.h"

using vesk::Ev;
using vesk::State;
using vesk::StatePtr;
using vesk::States;

namespace {
// Records its hooks with what the machine showed it at the time.
class Probe : public State {
 public:
  // The probe keeps the log pointer without owning it, so the log must outlive it.
  Probe(const std::string& n, spy::Log* log) : State(n), _log(log) {}
  // When set, runs inside update after the note, letting a test change the machine in the middle
  // of the update walk.
  std::function<void()> on_update;
  void init() override { note("init"); }
  void update(double) override {
    note("update");
    if (on_update) on_update();
  }
  void onenter(const rt::Value& p) override { note("enter" + payload(p)); }
  void onleave(const rt::Value& p) override { note("leave" + payload(p)); }
  void onenabled(const rt::Value& p) override { note("enabled" + payload(p)); }
  void ondisabled(const rt::Value& p) override { note("disabled" + payload(p)); }
  void onadded() override { note("added"); }
  void onremoved() override { note("removed"); }
  void ondestroy() override { note("destroy"); }
  void onrender() override { note("render"); }
  void onkeydown(const std::shared_ptr<vesk::KeyEvent>&) override { note("keydown"); }
  void oninputdown(const std::string& name,
                   const std::shared_ptr<vesk::NamedInputEvent>& e) override {
    note("inputdown " + name + (e ? " record" : ""));
  }
  void onwindowresized(const rt::RecordPtr&) override { note("windowresized"); }

 private:
  // A string payload is shown after a space, null as " null", anything else as " ?".
  static std::string payload(const rt::Value& p) {
    return p.is_string() ? " " + p.as_string() : p.is_null() ? " null" : " ?";
  }
  // Reads active at the moment of the call, so the mark shows whether the machine set or cleared
  // the flag before or after the hook.
  void note(const std::string& what) {
    _log->push_back(name + "." + what + (active ? " (active)" : ""));
  }
  spy::Log* _log;
};
}  // namespace

class StatesTest : public HeadlessCore {
 protected:
  std::shared_ptr<States> machine;
  StatePtr a, b, c;
  void SetUp() override {
    HeadlessCore::SetUp();
    machine = std::make_shared<States>();
    a = std::make_shared<Probe>("A", &log);
    b = std::make_shared<Probe>("B", &log);
    c = std::make_shared<Probe>("C", &log);
  }
  void TearDown() override {
    machine = nullptr;
    HeadlessCore::TearDown();
  }
  void add_all() {
    for (const auto& s : {a, b, c}) machine->add(s);
    log.clear();
  }
};

TEST_F(StatesTest, AMachineWithoutANameGetsAFreshId) {
  auto named = std::make_shared<States>(rt::Record::make({{"name", "screens"}}));
  EXPECT_EQ(named->get_name(), "screens");
  EXPECT_FALSE(machine->get_name().empty());
  EXPECT_NE(machine->get_name(), std::make_shared<States>()->get_name());
}

TEST_F(StatesTest, SetLeavesTheOldStateBeforeEnteringTheNew) {
  add_all();
  machine->set("A");
  log.clear();
  machine->set("B", rt::Value("in"), rt::Value("out"));
  // The second argument goes to the old state's leave and the first to the new state's enter;
  // neither note carries the mark, so A's flag is cleared before onleave runs and B's is set only
  // after onenter.
  EXPECT_EQ(log, (spy::Log{"A.leave out", "B.enter in"}));
  EXPECT_EQ(machine->current_state, b);
  EXPECT_EQ(machine->active_states, (std::vector<StatePtr>{b}));
  EXPECT_EQ(machine->active_count, 1);
  EXPECT_FALSE(a->active);
  EXPECT_TRUE(b->active);
}

TEST_F(StatesTest, SetToTheCurrentOrAnUnknownName) {
  add_all();
  machine->set("A");
  log.clear();
  machine->set("A", rt::Value("again"), rt::Value("bye"));  // the current state re-enters
  EXPECT_EQ(log, (spy::Log{"A.leave bye", "A.enter again"}));
  log.clear();
  machine->set("nobody");  // an unknown name leaves the current state and enters nothing
  EXPECT_EQ(log, (spy::Log{"A.leave null"}));
  EXPECT_EQ(machine->current_state, nullptr);
  EXPECT_EQ(machine->active_count, 0);
}

TEST_F(StatesTest, ACurrentStateThatIsAlsoEnabledGetsEventsTwiceUntilItIsLeft) {
  add_all();
  machine->set("A");
  machine->enable("A");
  EXPECT_EQ(machine->active_count, 2);
  log.clear();
  machine->update(0.1);
  EXPECT_EQ(log, (spy::Log{"A.update (active)", "A.update (active)"}));
  machine->set("B");
  log.clear();
  machine->update(0.1);
  // Once left, A stays listed by being enabled but its active flag is cleared, so its update
  // carries no mark; the count stays 2, for A enabled plus B current.
  EXPECT_EQ(log, (spy::Log{"A.update", "B.update (active)"}));
  EXPECT_EQ(machine->active_count, 2);
}

TEST_F(StatesTest, CountersNeverGoBelowZeroNorCountAStateTwice) {
  add_all();
  machine->leave(a);  // never entered
  machine->disable("A");  // never enabled
  EXPECT_EQ(machine->active_count, 0);
  machine->enter(a);
  machine->enter(a);  // entered twice: listed once
  machine->enable("B");
  machine->enable("B");
  EXPECT_EQ(machine->active_count, 2);
  EXPECT_EQ(machine->active_states.size(), 2u);
  machine->enable("A");  // A is now also enabled: that is a second listing
  EXPECT_EQ(machine->active_count, 3);
  // Removing a state that is only enabled disables it once: the count drops by one.
  machine->remove("B");
  EXPECT_EQ(machine->active_count, 2);
  machine->add(a);  // adding the same state again does not count it twice
  EXPECT_EQ(machine->_state_count, 2);
  machine->add(std::make_shared<Probe>("A", &log));  // a replacement drops the old one's listings
  EXPECT_EQ(machine->_state_count, 2);
  // The old A was listed twice, as entered and as enabled; the replacement drops both, so the
  // count falls from 2 to 0.
  EXPECT_EQ(machine->active_count, 0);
  // Killing an already killed name or an unknown one is tolerated, and both registered states are
  // gone.
  for (const char* n : {"A", "C", "A", "zzz"}) machine->kill(n);
  EXPECT_EQ(machine->_state_count, 0);
  EXPECT_EQ(machine->active_count, 0);
}

// Disabling the current state that was never enabled makes it inactive, and it stops getting
// the fan-out with it; leaving it later changes nothing more.
TEST_F(StatesTest, DisablingAnEnteredStateTakesItOutOfTheFanOut) {
  add_all();
  machine->set("A");
  machine->disable("A", rt::Value("off"));
  EXPECT_FALSE(a->active);
  EXPECT_FALSE(a->enabled);
  EXPECT_TRUE(machine->active_states.empty());
  EXPECT_EQ(machine->active_count, 0);
  machine->update(0.1);
  // The disabled hook runs while the flag is still set, and the update after it reaches nothing
  // because the list is empty.
  EXPECT_EQ(log, (spy::Log{"A.enter null", "A.disabled off (active)"}));
  machine->set("B");
  EXPECT_EQ(machine->active_states, (std::vector<StatePtr>{b}));
  EXPECT_EQ(machine->active_count, 1);
  machine->enable("A");  // enabled afresh, it is listed once again
  EXPECT_EQ(machine->active_count, 2);
}

// Screens are made from an options record; only its name concerns the state itself.
TEST_F(StatesTest, AStateIsMadeFromAnOptionsRecord) {
  auto options = rt::Record::make({{"name", "DeskState"}, {"machine", rt::Value(machine)}});
  // The name comes from the options and an id is generated; the machine option does not set the
  // state's machine.
  State state(options);
  EXPECT_EQ(state.name, "DeskState");
  EXPECT_FALSE(state.id.empty());
  EXPECT_EQ(state.machine, nullptr);
  EXPECT_EQ(State(rt::RecordPtr()).name, "");
  // Registering the engine's types makes the class creatable by the name vesk.State, with the
  // record as its argument.
  vesk::register_types();
  auto by_name = std::dynamic_pointer_cast<State>(
      rt::ClassRegistry::instance().create("vesk.State", {rt::Value(options)}));
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(by_name->name, "DeskState");
}

TEST_F(StatesTest, ItsListsAndMovesAreReachableByName) {
  add_all();
  // A, entered directly, is not the current state, so set("B") does not leave it and both stay
  // listed, A first.
  rt::call(*machine, "enter", {rt::Value(a), rt::Value("in")});
  rt::call(*machine, "set", {"B"});
  auto listed = rt::get(*machine, "active_states");
  ASSERT_TRUE(listed.is_array());
  ASSERT_EQ(listed.as_array()->size(), 2u);
  EXPECT_EQ((*listed.as_array())[0].object_as<State>(), a);
  auto registered = rt::get(*machine, "_states");
  ASSERT_TRUE(registered.is_record());
  // The registered states come back as a record keyed by name, in the order they were added.
  EXPECT_EQ(registered.as_record()->keys(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(registered.as_record()->get("C").object_as<State>(), c);
  rt::call(*machine, "leave", {rt::Value(a)});
  EXPECT_EQ(machine->active_states, (std::vector<StatePtr>{b}));
}

TEST_F(StatesTest, RemoveAndKillLeaveDisableAndReportTheState) {
  add_all();
  machine->set("A");
  machine->enable("A");
  log.clear();
  EXPECT_EQ(machine->remove("A", rt::Value("gone")), a);
  // Removing leaves with the given payload, disables with null, then calls onremoved and returns
  // the state; a second remove finds nothing and returns null.
  EXPECT_EQ(log, (spy::Log{"A.leave gone", "A.disabled null", "A.removed"}));
  EXPECT_EQ(machine->current_state, nullptr);
  EXPECT_EQ(machine->remove("A"), nullptr);
  machine->set("B");
  log.clear();
  machine->kill("B");
  // Killing leaves, removes and then destroys; B, never enabled, gets no disabled hook.
  EXPECT_EQ(log, (spy::Log{"B.leave null", "B.removed", "B.destroy"}));
  EXPECT_FALSE(machine->enabled("B"));
}

TEST_F(StatesTest, StatesAreInitialisedByTheCoresInitOrAtAddOnceRunning) {
  machine->add(a);
  game->on_ready = [&] { machine->set("A"); };
  start();
  // Added before the core starts, A is initialised during start after on_ready has set it, so init
  // already sees it active.
  EXPECT_EQ(only({"A."}), (spy::Log{"A.added", "A.enter null", "A.init (active)"}));
  log.clear();
  machine->add(b);
  // Once running, adding initialises at once; a state already marked inited is only added.
  EXPECT_EQ(log, (spy::Log{"B.added", "B.init"}));
  log.clear();
  c->inited = true;
  machine->add(c);
  EXPECT_EQ(log, (spy::Log{"C.added"}));
}

TEST_F(StatesTest, TheCoresEventsFanOutToActiveStates) {
  add_all();
  start();
  machine->set("A");
  machine->enable("C");
  log.clear();
  pass();
  core->render();  // headless: renders emit nothing
  // Before any binding, key 65 reaches the states only as a key press.
  core->onkeydown(65, 4, false, no_mods(), 0, 1);
  core->input->bind_key("jump", 65);
  // Bound to "jump", the same key first fans out the named input with its event record, then the
  // key press.
  core->onkeydown(65, 4, false, no_mods(), 0, 1);
  core->window_event(rt::Record::make(
      {{"type", 6}, {"event", rt::Record::make({{"x", 800}, {"y", 600}})}}));
  EXPECT_EQ(only({"A.", "C."}),
            (spy::Log{"A.update (active)", "C.update (active)", "A.keydown (active)",
                      "C.keydown (active)", "A.inputdown jump record (active)",
                      "C.inputdown jump record (active)", "A.keydown (active)",
                      "C.keydown (active)", "A.windowresized (active)",
                      "C.windowresized (active)"}));
  machine->active_count = 0;  // with the count at zero nothing is called
  log.clear();
  machine->update(0.1);
  EXPECT_TRUE(only({"A.", "C."}).empty());
}

TEST_F(StatesTest, AStateSwitchingDuringTheUpdateWalk) {
  add_all();
  // The cast holds because SetUp made every state a Probe.
  auto* probe = static_cast<Probe*>(a.get());
  probe->on_update = [&] { machine->set("B"); };
  machine->set("A");
  log.clear();
  machine->update(0.1);  // the walk ends after A: B waits for the next frame
  EXPECT_EQ(log, (spy::Log{"A.update (active)", "A.leave null", "B.enter null"}));
  probe->on_update = nullptr;
  machine->set("A");
  // Now the list holds A, then C, when A's update switches to B.
  machine->enable("C");
  probe->on_update = [&] { machine->set("B"); };
  log.clear();
  machine->update(0.1);  // the list becomes C, B: C moves into A's place and misses the frame
  EXPECT_EQ(log, (spy::Log{"A.update (active)", "A.leave null", "B.enter null",
                           "B.update (active)"}));
}

TEST_F(StatesTest, DestroyKillsEveryStateDisconnectsAndAnnouncesItself) {
  add_all();
  machine->set("A");
  int destroyed = 0;
  machine->on(Ev::destroy, [&](const rt::Value&) { ++destroyed; });
  log.clear();
  machine->destroy();
  EXPECT_EQ(only({"A.destroy", "B.destroy", "C.destroy"}).size(), 3u);
  EXPECT_EQ(machine->_state_count, 0);
  EXPECT_EQ(destroyed, 1);
  // After destruction a running core's frames reach none of the former states.
  start();
  log.clear();
  pass();
  EXPECT_TRUE(only({"A.", "B.", "C."}).empty());
}

TEST_F(StatesTest, TheCoresDestroyTearsTheMachineDown) {
  add_all();
  start();
  machine->set("B");
  log.clear();
  core->ondestroy();
  // The core's destroy kills the current state: leave, removed, destroy.
  EXPECT_EQ(only({"B."}), (spy::Log{"B.leave null", "B.removed", "B.destroy"}));
  EXPECT_EQ(machine->_state_count, 0);
}

TEST_F(StatesTest, StatesOutsideAMachineIgnoreEnableDisableAndDestroy) {
  Probe lone("L", &log);
  lone.enable();
  lone.disable();
  lone.destroy();
  EXPECT_TRUE(log.empty());
  // Outside a machine enable, disable and destroy log nothing, and _init runs init only on its
  // first call.
  lone._init();
  lone._init();
  EXPECT_EQ(log, (spy::Log{"L.init"}));
}
