#pragma once
// The player's profile records. Shared by pointer: the desk and the week computation write
// into the stored records themselves, not into copies.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

struct DistrictData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  double popularity = 0.0;
  double opinion = 0.0;
};

struct WeeklyData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  double rebelDelta = 0;
  double loyalistDelta = 0;
  double sensationDelta = 0.0;
  std::vector<double> districtsPop;
  std::vector<double> districtsOp;
  double distributedNorth = 0.0, distributedWest = 0.0, distributedEast = 0.0,
         distributedSouth = 0.0;
  double soldNorth = 0.0, soldWest = 0.0, soldEast = 0.0, soldSouth = 0.0;
};

struct ProfileData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  double rebelScore = 0;
  double loyalistScore = 0;
  double currency = 0;
  double sensationScore = 1.0;
  std::vector<std::string> ids;
  std::vector<std::string> unused_ids;
  int currentWeek = 0;
  // North, west, east, south; then the same four again holding last week's values.
  std::vector<std::shared_ptr<DistrictData>> districtsData;
  int paperTokens = 0;
  std::shared_ptr<WeeklyData> weeklyData;
  std::shared_ptr<WeeklyData> lastWeekData;
};
