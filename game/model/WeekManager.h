#pragma once
// The game's calendar: the week number and an in-game date that starts on Thursday
// 1 January 1976 and moves on seven days at every week end.
#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "runtime/Reflect.h"

class WeekManager : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  WeekManager();

  int m_currentWeek;
  std::chrono::year_month_day m_currentDate;

  static const std::array<std::string, 8> DAYS;
  static const std::array<std::string, 12> MONTHS;
  static int YEAR_OFFSET;
  static int MAX_NUM_WEEKS;

  static std::shared_ptr<WeekManager> instance();
  static void Reset();
  static int getWeek();
  static int getWeeksLeft();
  static void endWeek();
  // These read the calendar without making one; before any calendar exists they give "".
  static std::string getDayString();
  static std::string getDayStringNumeric();
  static std::string getMonthString();
  static std::string getMonthStringNumeric();
  static std::string getYearString();

  virtual void resetWeeks();
  virtual void onEndWeek();
  virtual std::string onGetDayString();
  virtual std::string onGetMonthString();
  virtual std::string onGetYearString();

  // Drops the instance and puts MAX_NUM_WEEKS back to its start-up value (for tests).
  static void ResetStatics();

 private:
  static std::shared_ptr<WeekManager> m_instance;
  static std::chrono::year_month_day startDate();
};
