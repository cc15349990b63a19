/*
 * Copies every key of a screen's options into a fresh record, then sets "name", overriding any
 * given one.
 */
#include "game/screens/ScreenOptions.h"

namespace screenstates {

rt::RecordPtr named(const rt::RecordPtr& options, const std::string& name) {
  auto record = rt::Record::make();
  if (options)
    for (const auto& key : options->keys()) record->set(key, options->get(key));
  record->set("name", name);
  return record;
}

}  // namespace screenstates
