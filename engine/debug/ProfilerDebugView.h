#pragma once
// The console's profiler ("Profiler"). Engine code opens and closes named sections through the
// statics `start` and `end`; each section gets a row the first time it starts, stacked 20
// pixels below the one before. The view shows and hides every row.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/debug/DebugView.h"
#include "engine/debug/ProfilerValue.h"

namespace vesk::debug {

class ProfilerDebugView : public DebugView {
 public:
  // Starts a new, empty list of sections.
  ProfilerDebugView();

  // Every section by name. Empty until sections start; each new view empties it (the rows of
  // the old sections stay where they were drawn).
  static std::map<std::string, ProfilerValuePtr> lists;

  // Every sample of `id` has the latest sample of `offset_id` taken off, when both exist.
  static void add_offset(const std::string& id, const std::string& offset_id);
  static void hide_item(const std::string& id);
  static void show_item(const std::string& id);
  // Opens the section, creating its row on first use with the budget `max` in milliseconds.
  static void start(const std::string& id, std::optional<double> max = std::nullopt);
  // Closes the section; throws the text "Profile end called for <id> but no start called"
  // for a section that never started.
  static void end(const std::string& id);
  // Forgets every section (tests).
  static void reset();

  bool _setup = false;

  void show() override;
  void hide() override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::debug
