#pragma once
// calvane::BatchGroup: callbacks a batcher runs when its walk enters (pre_render) or leaves
// (post_render) a group id, to set and restore GL state of the caller's own around it.
#include <functional>
#include <memory>

#include "runtime/Object.h"

namespace calvane {

class Batcher;

class BatchGroup : public rt::Object {
 public:
  using Callback = std::function<void(Batcher&)>;

  BatchGroup(Callback pre_render, Callback post_render)
      : pre_render(std::move(pre_render)), post_render(std::move(post_render)) {}

  // Either may be empty.
  Callback pre_render;
  Callback post_render;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

using BatchGroupPtr = std::shared_ptr<BatchGroup>;

}  // namespace calvane
