#pragma once
// calvane::RenderPath: draws a list of batchers in order and sums their counters.
#include <memory>
#include <vector>

#include "renderer/core/RendererStats.h"
#include "runtime/Object.h"

namespace calvane {

class Renderer;
class Batcher;
using BatcherPtr = std::shared_ptr<Batcher>;

class RenderPath : public rt::Object {
 public:
  explicit RenderPath(Renderer* renderer) : renderer(renderer) {}

  // The owning renderer; it outlives its paths.
  Renderer* renderer;

  // Walks by index, re-reading the length, so a batcher added while drawing is drawn too.
  virtual void render(const std::vector<BatcherPtr>& batchers, RendererStats& stats);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

using RenderPathPtr = std::shared_ptr<RenderPath>;

}  // namespace calvane
