#pragma once
// calvane::RendererStats: the counters of one frame, summed over the batchers drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace calvane {

class RendererStats : public rt::Object {
 public:
  int32_t batchers = 0;
  int32_t geometry_count = 0;
  int32_t dynamic_batched_count = 0;
  int32_t static_batched_count = 0;
  int32_t visible_count = 0;
  int32_t draw_calls = 0;
  int32_t group_count = 0;
  int32_t vert_count = 0;

  // Every counter but `batchers` back to 0.
  virtual void reset();
  virtual std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

using RendererStatsPtr = std::shared_ptr<RendererStats>;

}  // namespace calvane
