#pragma once
// An application base with a fixed simulation step: the measured time accumulates and is
// spent in whole steps of `frame_time`; `alpha` is the fraction of a step left over.
#include "platform/App.h"

namespace zerv {

class AppFixedTimestep : public App {
 public:
  double frame_time = 0.0167;
  double overflow = 0;

  void on_internal_init() override;
  void on_internal_update() override;

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();
};

}  // namespace zerv
