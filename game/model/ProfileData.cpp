/*
 * Describes the three profile record types to the by-name runtime, so script code can read and
 * write their fields. Plain members bind directly. The number and string lists bind through byname
 * converters and the district list through object converters, each with a getter and a setter.
 * DistrictData and WeeklyData have factories, so scripts can create them; ProfileData has none and
 * is reached through Profile's profileData field.
 */
#include "game/model/ProfileData.h"

#include "game/model/ByName.h"

const rt::TypeInfo& DistrictData::type_info() const {
  // The table is built on the first call and shared by every DistrictData, since it is a
  // function-local static.
  static const rt::TypeInfo info =
      rt::TypeBuilder<DistrictData>("DistrictData")
          .factory([](const rt::Args&) { return std::make_shared<DistrictData>(); })
          .field("popularity", &DistrictData::popularity)
          .field("opinion", &DistrictData::opinion)
          .build();
  return info;
}

const rt::TypeInfo& WeeklyData::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<WeeklyData>("WeeklyData")
          .factory([](const rt::Args&) { return std::make_shared<WeeklyData>(); })
          .field("rebelDelta", &WeeklyData::rebelDelta)
          .field("loyalistDelta", &WeeklyData::loyalistDelta)
          .field("sensationDelta", &WeeklyData::sensationDelta)
          .field(
              "districtsPop", [](WeeklyData& w) { return byname::numbers(w.districtsPop); },
              [](WeeklyData& w, const rt::Value& v) { w.districtsPop = byname::numbersFrom(v); })
          .field(
              "districtsOp", [](WeeklyData& w) { return byname::numbers(w.districtsOp); },
              [](WeeklyData& w, const rt::Value& v) { w.districtsOp = byname::numbersFrom(v); })
          .field("distributedNorth", &WeeklyData::distributedNorth)
          .field("distributedWest", &WeeklyData::distributedWest)
          .field("distributedEast", &WeeklyData::distributedEast)
          .field("distributedSouth", &WeeklyData::distributedSouth)
          .field("soldNorth", &WeeklyData::soldNorth)
          .field("soldWest", &WeeklyData::soldWest)
          .field("soldEast", &WeeklyData::soldEast)
          .field("soldSouth", &WeeklyData::soldSouth)
          .build();
  return info;
}

const rt::TypeInfo& ProfileData::type_info() const {
  // Writing districtsData replaces the list of district pointers, which also changes the indexes
  // Profile's district accessors accept. weeklyData and lastWeekData bind the shared pointers
  // themselves.
  static const rt::TypeInfo info =
      rt::TypeBuilder<ProfileData>("ProfileData")
          .field("rebelScore", &ProfileData::rebelScore)
          .field("loyalistScore", &ProfileData::loyalistScore)
          .field("currency", &ProfileData::currency)
          .field("sensationScore", &ProfileData::sensationScore)
          .field(
              "ids", [](ProfileData& p) { return byname::strings(p.ids); },
              [](ProfileData& p, const rt::Value& v) { p.ids = byname::stringsFrom(v); })
          .field(
              "unused_ids", [](ProfileData& p) { return byname::strings(p.unused_ids); },
              [](ProfileData& p, const rt::Value& v) { p.unused_ids = byname::stringsFrom(v); })
          .field("currentWeek", &ProfileData::currentWeek)
          .field("districtsData", byname::objectsOf(&ProfileData::districtsData),
                 byname::storeObjects(&ProfileData::districtsData))
          .field("paperTokens", &ProfileData::paperTokens)
          .field("weeklyData", &ProfileData::weeklyData)
          .field("lastWeekData", &ProfileData::lastWeekData)
          .build();
  return info;
}
