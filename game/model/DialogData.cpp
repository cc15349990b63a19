/*
 * Builds the by-name tables of the two dialog records. Each table is made once, on the first call
 * of its type_info.
 */
#include "game/model/DialogData.h"

#include "game/model/ByName.h"

namespace {
// Adds the five check fields a dialog and its lines share, so both tables name them alike; only
// DialogData adds employee_check after them.
template <typename C>
rt::TypeBuilder<C>& checkFields(rt::TypeBuilder<C>& b) {
  return b.field("id", &C::id)
      .field("id_check", &C::id_check)
      .field("rebel_check", &C::rebel_check)
      .field("loyalist_check", &C::loyalist_check)
      .field("week_check", &C::week_check);
}
}  // namespace

const rt::TypeInfo& DialogLineData::type_info() const {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<DialogLineData> b("DialogLineData");
    b.factory([](const rt::Args&) { return std::make_shared<DialogLineData>(); })
        .field("text", &DialogLineData::text)
        .field("actors", &DialogLineData::actors);
    return checkFields(b).build();
  }();
  return info;
}

const rt::TypeInfo& DialogData::type_info() const {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<DialogData> b("DialogData");
    b.factory([](const rt::Args&) { return std::make_shared<DialogData>(); })
        .field("title", &DialogData::title)
        .field("lines", byname::objectsOf(&DialogData::lines),
               byname::storeObjects(&DialogData::lines));
    checkFields(b).field("employee_check", &DialogData::employee_check);
    return b.build();
  }();
  return info;
}
