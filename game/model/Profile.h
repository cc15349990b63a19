#pragma once
// The player's state for one game, reached through statics that forward to the one instance.
#include <memory>
#include <string>
#include <vector>

#include "game/model/ProfileData.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

class Profile : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  Profile();

  ProfileData profileData;

  static std::shared_ptr<Profile> Instance();
  // true: a fresh profile; false: one is made only when none exists.
  static void Reset(bool fresh = false);

  static int GetRebelScore();
  static void SetRebelScore(int value);
  static int GetLoyalistScore();
  static void SetLoyalistScore(int value);
  static int GetPaperTokenCount();
  static void SetPaperTokenCount(int value);
  static double GetDistrictOpinion(int index);
  static void SetDistrictOpinion(int index, double value);
  static double GetDistrictPopularity(int index);
  static void SetDistrictPopularity(int index, double value);
  static void PushID(const std::string& id);
  static bool FindID(const std::string& id);
  static std::shared_ptr<WeeklyData> GetWeeklyData();
  static void SetWeeklyData(std::shared_ptr<WeeklyData> data);
  static std::shared_ptr<WeeklyData> GetLastWeekData();
  static void SetLastWeekData(std::shared_ptr<WeeklyData> data);
  static void TraceIDs();
  static void SaveToFile();
  static void LoadFromFile();

  static std::shared_ptr<WeeklyData> createWeeklyData(std::vector<double> districtsPop,
                                                      std::vector<double> districtsOp);

  virtual void setLastWeekData(std::shared_ptr<WeeklyData> data);
  virtual std::shared_ptr<WeeklyData> getLastWeekData();

 private:
  static std::shared_ptr<Profile> m_instance;
  // Indexes outside the eight district entries read as an empty district and write nowhere.
  static DistrictData* district(int index);
};
