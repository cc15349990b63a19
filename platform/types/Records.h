#pragma once
// Platform event and configuration records. They travel through native entry points, whose
// arguments are untyped values, so every record is an rt::Record with the fields named as the
// native side writes them ("type", "window", "input", "file", "window_id", "timestamp",
// "event", ...). An absent field is simply not set.
#include "runtime/Value.h"

namespace zerv::types {

using SystemEvent = rt::RecordPtr;   // type; window | input | file by type
using WindowEvent = rt::RecordPtr;   // type, window_id, timestamp, event
using InputEvent = rt::RecordPtr;    // type, window_id, timestamp, event
using FileEvent = rt::RecordPtr;     // type, timestamp, path
using WindowConfig = rt::RecordPtr;  // title, x, y, width, height, fullscreen, ...
using RenderConfig = rt::RecordPtr;  // depth, stencil, *_bits, antialiasing, opengl

// The type of an event record: its integer "type" field, unknown (0) when absent or not a number.
inline int event_type(const rt::RecordPtr& event) {
  if (!event) return 0;
  rt::Value t = event->get("type");
  return t.is_number() ? t.as_int() : 0;
}

}  // namespace zerv::types
