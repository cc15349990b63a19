#pragma once
// One measured section of the profiler: when it last started, its latest net durations and
// the running average that feeds its row every `avg` samples.
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/ProfilerBar.h"
#include "runtime/Object.h"

namespace vesk::debug {

class ProfilerValue;
using ProfilerValuePtr = std::shared_ptr<ProfilerValue>;

class ProfilerValue : public rt::Object {
 public:
  ProfilerValue(const std::string& name, ProfilerBarPtr bar);

  // Sections nested in this one; the latest net duration of each is taken off this one's.
  std::vector<ProfilerValuePtr> offsets;
  ProfilerBarPtr bar;
  std::string name;
  double start = 0;
  std::vector<double> history;
  int avg = 10;
  bool hidden = false;
  int count = 0;
  double accum = 0;

  // Takes one sample: the platform time since `start`, less the nested sections.
  virtual void set();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::debug
