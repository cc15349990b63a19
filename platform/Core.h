#pragma once
// The native core bridge: how the platform object starts and stops the native backend and
// reads its clock, through the entry points zerv_init__2, zerv_shutdown__0 and
// zerv_timestamp__0.
#include "platform/EntryPoint.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::core::native {

class Core : public rt::Object {
 public:
  zerv::Zerv* app = nullptr;
  double start_timestamp = 0;

  static api::EntryPoint zerv_init;
  static api::EntryPoint zerv_shutdown;
  static api::EntryPoint zerv_timestamp;

  explicit Core(zerv::Zerv* app) : app(app) {}

  // Runs the native loop with `handler` as the event handler; returns when the loop ended.
  virtual void init(const rt::Value& handler);
  virtual void shutdown();
  // Seconds since init began.
  virtual double timestamp();

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();
};

}  // namespace zerv::core::native
