/*
 * Runs the shared list of active tweens. move adds an actuator to the static list, and each update
 * event from the engine core calls on_internal_update. That pass drops inactive actuators, picks
 * real or scaled time per actuator, and calls update. update computes linear progress, lazily
 * builds the PropertyDetails on the first step, writes the eased values, and handles finishing or
 * repeating. pause, resume, delay and the repeat logic all work by moving timeOffset, the clock
 * time at which progress is 0.
 */
#include "engine/tween/actuators/SimpleActuator.h"

#include <cmath>

#include "engine/tween/TweenAccess.h"
#include "runtime/Clock.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::tween::actuators {

namespace {
bool is_rotation(const std::string& name) {
  return name == "rotation" || name == "rotationX" || name == "rotationY" || name == "rotationZ";
}
bool is_zero_number(const rt::Value& v) {
  return v.is_number() && v.as_number() == 0;
}
}  // namespace

SimpleActuator::SimpleActuator(rt::Value target, double duration, rt::Value properties)
    : GenericActuator(std::move(target), duration, std::move(properties)) {
  // The start time is read from the real clock. Timescaled actuators are rebased onto the scaled
  // clock during their first pass.
  startTime = real_clock();
  ensure_connected();
}

GenericActuatorPtr SimpleActuator::make(const rt::Value& target, double duration,
                                        const rt::Value& properties) {
  return std::make_shared<SimpleActuator>(target, duration, properties);
}

double SimpleActuator::real_clock() {
  return rt::Clock::now();
}

void SimpleActuator::ensure_connected() {
  // Only a connection actually made counts, so actuators made before the engine core installs
  // its hook do not leave the tweens unstepped for the rest of the run.
  if (addedEvent || !connect_update) return;
  addedEvent = true;
  connect_update(vesk::EmitHandler(&SimpleActuator::on_internal_update));
}

// Clearing addedEvent and connect_update together means the next actuator made after a new hook is
// installed connects again.
void SimpleActuator::reset_statics() {
  actuators.clear();
  addedEvent = false;
  connect_update = nullptr;
  actuatorsLength = 0;
  update_timer = 0;
  current_time = 0;
}

void SimpleActuator::on_internal_update(const rt::Value& step) {
  // A step that is not a number adds nothing, so the scaled clock holds still for that pass.
  update_timer += step.is_number() ? step.as_number() : 0.0;
  current_time = real_clock();
  // The pass runs as many turns as the list held when it began. An erase leaves i in place so the
  // next entry slides into it. For example, with [A inactive, B], turn 0 erases A and turn 1
  // updates B at index 0. The size checks cover a list that handlers shrink during the pass.
  const int n = actuatorsLength;
  size_t i = 0;
  for (int turn = 0; turn < n; ++turn) {
    SimpleActuatorPtr a = i < actuators.size() ? actuators[i] : nullptr;
    if (!a || !a->active) {
      if (i < actuators.size()) {
        actuators.erase(actuators.begin() + static_cast<std::ptrdiff_t>(i));
        actuatorsLength = static_cast<int>(actuators.size());
      }
      continue;
    }
    const double t = a->clock();
    // t was read before this rebase, so on the rebasing pass t equals timeOffset and the first
    // step waits for the next pass.
    if (a->timescaled && !a->has_timescaled_starttime) {
      a->has_timescaled_starttime = true;
      a->startTime = update_timer;
      a->timeOffset = a->startTime;
    }
    ++i;
    if (t > a->timeOffset) a->update(t);
  }
}

IGenericActuatorPtr SimpleActuator::autoVisible(bool value) {
  _autoVisible = value;
  // Turning the option off restores the visibility that move cached, if move had forced the target
  // visible.
  if (!value) {
    toggleVisible = false;
    if (setVisible) setField(target, "visible", cacheVisible);
  }
  return self();
}

IGenericActuatorPtr SimpleActuator::delay(double seconds) {
  _delay = seconds;
  // The delay is measured from startTime on the actuator's own clock.
  timeOffset = startTime + seconds;
  return self();
}

void SimpleActuator::move() {
  // Visibility is only managed when both `alpha` and `visible` are in the tweened properties.
  toggleVisible =
      access::has_field(properties, "alpha") && access::has_field(properties, "visible");
  // When fading toward a non-zero alpha, a target that is hidden or has no visible value is shown
  // now, and the old flag is cached for autoVisible(false).
  if (toggleVisible && !is_zero_number(access::get_field(properties, "alpha"))) {
    const rt::Value visible = getField(target, "visible");
    if (visible.is_null() || (visible.is_bool() && !visible.as_bool())) {
      setVisible = true;
      cacheVisible = visible.to_flag();
      setField(target, "visible", true);
    }
  }
  timeOffset = startTime;
  // shared_from_this requires the actuator to already be owned by a shared_ptr, as make ensures.
  actuators.push_back(std::static_pointer_cast<SimpleActuator>(shared_from_this()));
  actuatorsLength = static_cast<int>(actuators.size());
}

IGenericActuatorPtr SimpleActuator::onUpdate(rt::Value handler, rt::Args parameters) {
  GenericActuator::onUpdate(std::move(handler), std::move(parameters));
  // After this, every step ends with change(), so the update handler fires.
  sendChange = true;
  return self();
}

void SimpleActuator::pause() {
  paused = true;
  pauseTime = clock();
}

void SimpleActuator::resume() {
  if (!paused) return;
  paused = false;
  // Moves the start forward by the paused span. For example, pausing at 2.0 and resuming at 3.5
  // adds 1.5 to timeOffset, so progress resumes where it stopped.
  timeOffset += clock() - pauseTime;
}

void SimpleActuator::stop(const rt::Value& props, bool complete, bool notify) {
  if (!active) return;
  // A null props stops the actuator unconditionally. Otherwise it stops only if at least one named
  // field is among this actuator's tweened properties.
  if (!props.is_null()) {
    bool matches = false;
    for (const std::string& name : access::field_names(props))
      if (access::has_field(properties, name)) matches = true;
    if (!matches) return;
  }
  // Cleared first, so the next pass removes the actuator from the list.
  active = false;
  // With complete set, the end values are written before the completion notification.
  if (complete) apply();
  this->complete(notify);
}

rt::Value SimpleActuator::getField(const rt::Value& object, const std::string& name) {
  return access::read(object, name);
}

void SimpleActuator::setField(const rt::Value& object, const std::string& name,
                              const rt::Value& value) {
  if (object.is_null()) return;
  access::write(object, name, value);
}

void SimpleActuator::setProperty(const PropertyDetails& details, const rt::Value& value) {
  if (details.target.is_null()) return;
  access::set_property(details.target, details.propertyName, value);
}

void SimpleActuator::initialize() {
  // Example: x at 10 on the target and 50 in properties gives start 10 and change 40.
  for (const std::string& name : access::field_names(properties)) {
    const bool isField = access::has_field(target, name);
    const double start = isField ? access::to_number(access::get_field(target, name))
                                 : access::to_number(access::get_property(target, name));
    const double end = access::to_number(access::read(properties, name));
    propertyDetails.push_back(
        std::make_shared<PropertyDetails>(target, name, start, end - start, isField));
  }
  detailsLength = static_cast<int>(propertyDetails.size());
  initialized = true;
}

void SimpleActuator::write_values(double p) {
  // Without the special flag, reverse, smart rotation and snapping are all ignored.
  if (!special) {
    const double e = _ease->calculate(p);
    for (int k = 0; k < detailsLength; ++k) {
      const PropertyDetails& d = *propertyDetails[static_cast<size_t>(k)];
      setProperty(d, d.start + d.change * e);
    }
    return;
  }
  const double e = _ease->calculate(_reverse ? 1 - p : p);
  for (int k = 0; k < detailsLength; ++k) {
    const PropertyDetails& d = *propertyDetails[static_cast<size_t>(k)];
    double c = d.change;
    // Turns the change the short way round. For example, 350 becomes -10 and -270 becomes 90.
    if (_smartRotation && is_rotation(d.propertyName)) {
      c = std::fmod(c, 360.0);
      if (c > 180)
        c -= 360;
      else if (c < -180)
        c += 360;
    }
    const double v = d.start + c * e;
    setProperty(d, _snapping ? rt::Value(rt::round_to_int32(v)) : rt::Value(v));
  }
}

void SimpleActuator::update(double time) {
  if (paused) return;
  // Holding a reference keeps this object alive while handlers run, even if they drop every other
  // reference.
  auto keep = shared_from_this();  // handlers may drop every other reference
  // Only clamped above. A zero duration gives infinity for any later time, which clamps to 1, so
  // the tween finishes on its first step.
  double p = (time - timeOffset) / duration;
  if (p > 1) p = 1;
  // Start values are read at the first step, after any delay, not when the tween was created.
  if (!initialized) initialize();
  write_values(p);
  if (p == 1) {
    if (_repeat == 0) {
      active = false;
      // The target is hidden only if its alpha really ended at zero.
      if (toggleVisible && is_zero_number(getField(target, "alpha")))
        setField(target, "visible", false);
      complete(true);
      return;
    }
    if (!_onRepeat.is_null()) callMethod(_onRepeat, _onRepeatParams);
    if (_reflect) _reverse = !_reverse;
    startTime = time;
    timeOffset = time + _delay;
    // A negative count repeats forever. For example, repeat(2) counts 2, then 1, then 0, giving
    // three cycles before completion.
    if (_repeat > 0) --_repeat;
  }
  if (sendChange) change();
}

const rt::TypeInfo& SimpleActuator::type_info() const {
  return static_type_info();
}

// Registers the state fields, plus update and initialize as methods that scripts can call.
const rt::TypeInfo& SimpleActuator::static_type_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<SimpleActuator>("vesk.tween.actuators.SimpleActuator",
                                      &GenericActuator::static_type_info())
          .field("timeOffset", &SimpleActuator::timeOffset)
          .field("active", &SimpleActuator::active)
          .field("cacheVisible", &SimpleActuator::cacheVisible)
          .field("detailsLength", &SimpleActuator::detailsLength)
          .field("initialized", &SimpleActuator::initialized)
          .field("paused", &SimpleActuator::paused)
          .field("pauseTime", &SimpleActuator::pauseTime)
          .field("sendChange", &SimpleActuator::sendChange)
          .field("setVisible", &SimpleActuator::setVisible)
          .field("startTime", &SimpleActuator::startTime)
          .field("toggleVisible", &SimpleActuator::toggleVisible)
          .field("has_timescaled_starttime", &SimpleActuator::has_timescaled_starttime)
          .listed({"timeOffset", "active", "cacheVisible", "detailsLength", "initialized", "paused",
                   "pauseTime", "propertyDetails", "sendChange", "setVisible", "startTime",
                   "toggleVisible", "has_timescaled_starttime"})
          .method("update", [](SimpleActuator& a,
                               const rt::Args& args) { a.update(rt::arg(args, 0).to_number()); })
          .method("initialize", no_arg_op<SimpleActuator, &SimpleActuator::initialize>())
          .build();
  return info;
}

}  // namespace vesk::tween::actuators
