/*
 * Keeps one static map from section id to its timing record and bar, shared by every profiler
 * view. `start` creates a section's bar on its first use, stacking each new bar one 20-pixel row
 * below the others, and stamps the start time. `end` requires an earlier `start` for the same id.
 * Showing the view reveals every bar not hidden per item, and hiding it hides them all.
 */
#include "engine/debug/ProfilerDebugView.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/debug/DebugContext.h"
#include "platform/Zerv.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

// Static, so sections started anywhere share one set of rows.
std::map<std::string, ProfilerValuePtr> ProfilerDebugView::lists;

namespace {
ProfilerValuePtr find(const std::string& id) {
  auto it = ProfilerDebugView::lists.find(id);
  return it == ProfilerDebugView::lists.end() ? nullptr : it->second;
}
}  // namespace

ProfilerDebugView::ProfilerDebugView() {
  set_name("Profiler");
  // Constructing a view discards every section recorded so far.
  lists.clear();
}

void ProfilerDebugView::reset() {
  lists.clear();
}

void ProfilerDebugView::add_offset(const std::string& id, const std::string& offset_id) {
  auto value = find(id);
  auto offset = find(offset_id);
  // If either id is unknown, nothing happens. Repeated calls push the same offset again.
  if (value && offset) value->offsets.push_back(offset);
}

void ProfilerDebugView::hide_item(const std::string& id) {
  if (auto value = find(id)) {
    // The flag is remembered, so a later `show` of the whole view skips this bar.
    value->hidden = true;
    if (value->bar) value->bar->hide();
  }
}

void ProfilerDebugView::show_item(const std::string& id) {
  if (auto value = find(id)) {
    value->hidden = false;
    if (value->bar) value->bar->show();
  }
}

// `n` is the count before insertion, so the rows are numbered from 0. With padding (10, 10) the
// first bar sits at (20, 30) and the second at (20, 50).
void ProfilerDebugView::start(const std::string& id, std::optional<double> max) {
  auto value = find(id);
  if (!value) {
    // Every new bar uses the console's accent colour, with `max` as its budget.
    auto bar = std::make_shared<ProfilerBar>(id, max, rgb(0xf6007b));
    value = std::make_shared<ProfilerValue>(id, bar);
    const double n = double(lists.size());
    auto padding = console_padding();
    bar->set_pos(calvane::Vector::create(2 * padding->x, 3 * padding->y + 20 * n));
    lists[id] = value;
  }
  // A repeated `start` overwrites the stamp, so only the latest one counts.
  value->start = zerv::Zerv::get_timestamp();
}

void ProfilerDebugView::end(const std::string& id) {
  auto value = find(id);
  // Ending a section that was never started throws `std::runtime_error`.
  if (!value) throw std::runtime_error("Profile end called for " + id + " but no start called");
  value->set();
}

void ProfilerDebugView::show() {
  // Items hidden through `hide_item` stay hidden.
  for (const auto& [id, value] : lists)
    if (!value->hidden && value->bar) value->bar->show();
  // The offset is attempted only on the first `show`. If either section is missing at that moment,
  // `add_offset` does nothing, and with `_setup` set it is not tried again.
  if (_setup) return;
  add_offset(Tag::render, "batch.debug_batcher");
  _setup = true;
}

void ProfilerDebugView::hide() {
  // Hides every bar but leaves each item's `hidden` flag unchanged.
  for (const auto& [id, value] : lists)
    if (value->bar) value->bar->hide();
}

// The section calls are registered as static functions, so scripts reach them without a view. A
// second argument to `start` that is not a number counts as absent.
const rt::TypeInfo& ProfilerDebugView::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ProfilerDebugView>("vesk.debug.ProfilerDebugView", &DebugView::type_table())
          .factory([](const rt::Args&) { return std::make_shared<ProfilerDebugView>(); })
          .field("_setup", &ProfilerDebugView::_setup)
          .static_fn("add_offset",
                     [](const rt::Args& a) {
                       add_offset(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                  rt::Convert<std::string>::from(rt::arg(a, 1)));
                     })
          .static_fn(
              "hide_item",
              [](const rt::Args& a) { hide_item(rt::Convert<std::string>::from(rt::arg(a, 0))); })
          .static_fn(
              "show_item",
              [](const rt::Args& a) { show_item(rt::Convert<std::string>::from(rt::arg(a, 0))); })
          .static_fn("start",
                     [](const rt::Args& a) {
                       rt::Value max = rt::arg(a, 1);
                       start(
                           rt::Convert<std::string>::from(rt::arg(a, 0)),
                           max.is_number() ? std::optional<double>(max.to_number()) : std::nullopt);
                     })
          .static_fn("end",
                     [](const rt::Args& a) { end(rt::Convert<std::string>::from(rt::arg(a, 0))); })
          .listed({"_setup"})
          .build();
  return info;
}

const rt::TypeInfo& ProfilerDebugView::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
