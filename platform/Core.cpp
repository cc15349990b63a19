/*
 * Wraps three native entry points. init records the start time and starts the backend with the
 * handler and a config record, shutdown stops it, and timestamp reports native time relative to
 * that start.
 */
#include "platform/Core.h"

#include "platform/Zerv.h"
#include "runtime/Reflect.h"

namespace zerv::core::native {

api::EntryPoint Core::zerv_init("zerv", "zerv_init", 2);
api::EntryPoint Core::zerv_shutdown("zerv", "zerv_shutdown", 0);
api::EntryPoint Core::zerv_timestamp("zerv", "zerv_timestamp", 0);

void Core::init(const rt::Value& handler) {
  // This is read before zerv_init because init runs the native loop and returns only when it ends.
  // On a first init start_timestamp is still 0, so the raw native time is stored.
  start_timestamp = timestamp();
  // has_loop is passed as an empty value when there is no platform object or no config.
  rt::Value has_loop = app && app->zerv_config ? app->zerv_config->get("has_loop") : rt::Value();
  zerv_init(handler, rt::Record::make({{"has_loop", has_loop}, {"log_level", 1}}));
}

void Core::shutdown() {
  zerv_shutdown();
}

double Core::timestamp() {
  return zerv_timestamp().to_number() - start_timestamp;
}

const rt::TypeInfo& Core::type_info() const {
  return type_table();
}

const rt::TypeInfo& Core::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Core>("zerv.core.native.Core")
          .field("start_timestamp", &Core::start_timestamp)
          .method("timestamp", [](Core& c, const rt::Args&) { return rt::Value(c.timestamp()); })
          .build();
  return info;
}

}  // namespace zerv::core::native
