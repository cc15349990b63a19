/*
 * Measures one profiled section. Each call to set takes the platform time since start, subtracts
 * the latest sample of every offset section, and keeps at most avg samples in history. Every avg
 * calls it passes the running average to the bar's value and ping. The type table lets the runtime
 * create the object and read its fields by name.
 */
#include "engine/debug/ProfilerValue.h"

#include "platform/Zerv.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

ProfilerValue::ProfilerValue(const std::string& name_, ProfilerBarPtr bar_)
    : bar(std::move(bar_)), name(name_) {}

void ProfilerValue::set() {
  // start must already hold the section's opening timestamp, or the sample measures from 0.
  double e = zerv::Zerv::get_timestamp() - start;
  // Offsets that are null or have no samples yet are skipped, so a nested section that never ran
  // takes nothing off.
  for (const auto& o : offsets)
    if (o && !o->history.empty()) e -= o->history.back();
  history.push_back(e);
  // Drops the oldest sample once the history is longer than avg: with avg 10, the 11th sample
  // pushes out the first.
  if (int(history.size()) > avg) history.erase(history.begin());
  // The sample that completes an average is added only after it, so the first average holds
  // nine samples over ten and each later one the ten samples before it.
  count += 1;
  if (count == avg) {
    const double a = accum / avg;
    if (bar) {
      bar->set_value(a);
      bar->set_ping(a);
    }
    count = 0;
    accum = 0;
  }
  accum += e;
  // The bar's text shows each single sample, passed through cut_ms, and only while the bar is
  // visible; the averages go to the bar whatever its visibility.
  if (bar && bar->visible) bar->set_text(rt::number_to_string(cut_ms(e)));
}

const rt::TypeInfo& ProfilerValue::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ProfilerValue>("vesk.debug.ProfilerValue")
          .factory([](const rt::Args& a) {
            // Argument 0 is the section name and argument 1 its bar.
            return std::make_shared<ProfilerValue>(
                rt::Convert<std::string>::from(rt::arg(a, 0)),
                rt::Convert<ProfilerBarPtr>::from(rt::arg(a, 1)));
          })
          .field("bar", &ProfilerValue::bar)
          .field("name", &ProfilerValue::name)
          .field("start", &ProfilerValue::start)
          .field("avg", &ProfilerValue::avg)
          .field("hidden", &ProfilerValue::hidden)
          .field("count", &ProfilerValue::count)
          .field("accum", &ProfilerValue::accum)
          .method("set", [](ProfilerValue& v, const rt::Args&) { v.set(); })
          .listed({"offsets", "bar", "name", "start", "history", "avg", "hidden", "count", "accum"})
          .build();
  return info;
}

const rt::TypeInfo& ProfilerValue::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
