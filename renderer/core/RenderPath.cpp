/*
 * Draws batchers in order, each inside a timing section named after it, and adds each one's
 * counters into the shared stats. The runtime binding converts a script array and a stats object
 * before calling render.
 */
#include "renderer/core/RenderPath.h"

#include "renderer/core/Batcher.h"
#include "renderer/core/RendererHooks.h"
#include "runtime/Reflect.h"

namespace calvane {

void RenderPath::render(const std::vector<BatcherPtr>& batchers, RendererStats& stats) {
  for (size_t i = 0; i < batchers.size(); ++i) {
    BatcherPtr batcher = batchers[i];
    // Null and disabled batchers are skipped and add nothing to the stats.
    if (!batcher || !batcher->enabled) continue;
    const std::string section = "batch." + batcher->name;
    RendererHooks::start(section);
    batcher->draw();
    // Counters are read after draw returns, so each batcher's counts are summed once per render.
    stats.geometry_count += batcher->geometry->size();
    stats.dynamic_batched_count += batcher->dynamic_batched_count;
    stats.static_batched_count += batcher->static_batched_count;
    stats.visible_count += batcher->visible_count;
    stats.draw_calls += batcher->draw_calls;
    stats.vert_count += batcher->vert_count;
    // Closes the section with the same name it was opened with.
    RendererHooks::end(section);
  }
}

namespace {
rt::TypeInfo build_info() {
  rt::TypeBuilder<RenderPath> b("calvane.RenderPath");
  b.method("render", [](RenderPath& p, const rt::Args& a) {
    std::vector<BatcherPtr> list;
    rt::Value items = rt::arg(a, 0);
    if (items.is_array())
      for (const rt::Value& v : *items.as_array()) list.push_back(v.object_as<Batcher>());
    auto stats = rt::arg(a, 1).object_as<RendererStats>();
    // Without a stats object, nothing is drawn.
    if (stats) p.render(list, *stats);
  });
  return b.build();
}
}  // namespace

const rt::TypeInfo& RenderPath::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& RenderPath::type_info() const { return info(); }

}  // namespace calvane
