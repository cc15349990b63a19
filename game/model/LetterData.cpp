/*
 * Gives LetterData its by-name table: a factory for empty letters and one entry per field, so
 * every column the importer fills can be read and set by name.
 */
#include "game/model/LetterData.h"

#include "runtime/Reflect.h"

const rt::TypeInfo& LetterData::type_info() const {
  // Built once on the first call and shared by every LetterData.
  static const rt::TypeInfo info =
      rt::TypeBuilder<LetterData>("LetterData")
          .factory([](const rt::Args&) { return std::make_shared<LetterData>(); })
          .field("id", &LetterData::id)
          .field("sender", &LetterData::sender)
          .field("text", &LetterData::text)
          .field("week_absence", &LetterData::week_absence)
          .field("week_check", &LetterData::week_check)
          .field("rebel_check", &LetterData::rebel_check)
          .field("loyalist_check", &LetterData::loyalist_check)
          .field("employee_loyalist_check", &LetterData::employee_loyalist_check)
          .field("id_check", &LetterData::id_check)
          .field("comfort_check", &LetterData::comfort_check)
          .build();
  return info;
}
