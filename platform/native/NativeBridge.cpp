/*
 * Holds the one process-wide NativeBridge and the helpers that entry-point bodies call through it.
 * Its slots start as the core's loader, event sender, log and clock, and tests can swap them.
 * load_entry, emit_event, write_log and clock_seconds each check their slot first, so an emptied
 * slot gives null, does nothing, or falls back to the core clock. loader_over builds a replacement
 * load slot from a fixed table keyed by full entry names.
 */
#include "platform/native/NativeBridge.h"

#include "platform/Libs.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"

#include "runtime/Reflect.h"

#include <cstdarg>
#include <map>
#include <memory>

namespace zerv::native {
namespace {

// Each call builds a fresh set of slots; reset assigns one over the instance, dropping whatever a
// test installed.
NativeBridge defaults() {
  NativeBridge b;
  b.load = [](const std::string& library, const std::string& name, int argc) {
    rt::FunctionPtr fn = zerv::api::Libs::load(library, name, argc);
    // A failed lookup gives a null Value, not one wrapping an empty pointer, so call_entry's
    // is_function test rejects it.
    return fn ? rt::Value(fn) : rt::Value();
  };
  b.send = [](const rt::Value& event) {
    if (event.is_record()) zerv::send_event(event.as_record());
  };
  // The message goes in as the argument of "%s", so any percent signs in it are printed and not
  // read as directives.
  b.log = [](int level, const std::string& message) { zerv::log(level, "%s", message.c_str()); };
  b.timestamp = [] { return zerv::timestamp(); };
  return b;
}

}  // namespace

NativeBridge& NativeBridge::instance() {
  static NativeBridge bridge = defaults();
  return bridge;
}

void NativeBridge::reset() {
  instance() = defaults();
}

std::string entry_name(const std::string& name, int argc) {
  return NativeEntryPoints::full_name(name, argc);
}

std::function<rt::Value(const std::string&, const std::string&, int)> loader_over(
    EntryList entries) {
  auto table = std::make_shared<std::map<std::string, rt::Function>>();
  // Keys are full names, so a later entry with the same name and argument count replaces an
  // earlier one; the returned lookup ignores the library argument.
  for (auto& e : entries) (*table)[entry_name(e.name, e.argc)] = std::move(e.body);
  return [table](const std::string&, const std::string& name, int argc) {
    auto it = table->find(entry_name(name, argc));
    return it == table->end() ? rt::Value() : rt::Value(it->second);
  };
}

rt::Value load_entry(const std::string& name, int argc) {
  auto& b = NativeBridge::instance();
  return b.load ? b.load("zerv", name, argc) : rt::Value();
}

unsigned entries_generation() {
  return NativeEntryPoints::generation();
}

rt::Value call_entry(const rt::Value& slot, const rt::Args& args) {
  if (!slot.is_function()) throw NullFunctionPointer();
  return slot.call(args);
}

void emit_event(const rt::Value& event) {
  auto& b = NativeBridge::instance();
  if (b.send) b.send(event);
}

void write_log(int level, const std::string& message) {
  auto& b = NativeBridge::instance();
  if (b.log) b.log(level, message);
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // The first vsnprintf only measures, on a copy, because it consumes the list it reads. For "%d"
  // with 42, n is 2.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // Size plus one lets the terminator land in the string's own final slot; a negative n (encoding
  // failure) yields "".
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  va_end(args);
  return out;
}

int arg_int(const rt::Args& args, size_t i) {
  return rt::Convert<int>::from(rt::arg(args, i));
}

bool arg_bool(const rt::Args& args, size_t i) {
  const rt::Value& v = rt::arg(args, i);
  if (v.is_bool()) return v.as_bool();
  return v.is_number() && v.as_number() != 0;
}

std::string arg_string(const rt::Args& args, size_t i) {
  const rt::Value& v = rt::arg(args, i);
  return v.is_string() ? v.as_string() : std::string();
}

double clock_seconds() {
  auto& b = NativeBridge::instance();
  return b.timestamp ? b.timestamp() : zerv::timestamp();
}

}  // namespace zerv::native
