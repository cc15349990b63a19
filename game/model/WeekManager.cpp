/*
 * Keeps the game's week counter and calendar date in one shared instance that is made on first
 * use. The static helpers read or advance that instance. Ending a week adds one to the counter,
 * moves the date on seven days, and copies the week into the profile record. The date-string
 * helpers only read an existing instance and never make one. The by-name table exposes the fields,
 * methods and statics, and gives the date as a record.
 */
#include "game/model/WeekManager.h"

#include <algorithm>
#include <cstdint>

#include "game/model/ByName.h"
#include "game/model/GlobalVars.h"
#include "game/model/Profile.h"

using namespace std::chrono;

// Indexed by ISO weekday, Monday 1 to Sunday 7; iso_encoding never yields 0, so entry 0 is never
// picked.
const std::array<std::string, 8> WeekManager::DAYS = {"Nope",     "Monday", "Tuesday",  "Wednesday",
                                                      "Thursday", "Friday", "Saturday", "Sunday"};
const std::array<std::string, 12> WeekManager::MONTHS = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Subtracted from the calendar year for display: 1976 shows as 1948.
int WeekManager::YEAR_OFFSET = 28;
int WeekManager::MAX_NUM_WEEKS = 10;
std::shared_ptr<WeekManager> WeekManager::m_instance;

year_month_day WeekManager::startDate() {
  return year{1976} / January / 1;
}

// The week starts from the tuning value, but the date always starts at the fixed start date.
WeekManager::WeekManager() : m_currentWeek(GlobalVars::STARTING_WEEK), m_currentDate(startDate()) {}

std::shared_ptr<WeekManager> WeekManager::instance() {
  // Made on the first call; later calls return the same object until Reset or ResetStatics.
  if (!m_instance) m_instance = std::make_shared<WeekManager>();
  return m_instance;
}

void WeekManager::Reset() {
  // Replaces the instance rather than clearing it, so anyone still holding the old pointer keeps
  // the old calendar while the static helpers see the new one.
  m_instance = std::make_shared<WeekManager>();
}

void WeekManager::ResetStatics() {
  m_instance.reset();
  // Only MAX_NUM_WEEKS is restored; YEAR_OFFSET keeps whatever value was last set.
  MAX_NUM_WEEKS = 10;
}

int WeekManager::getWeek() {
  return instance()->m_currentWeek;
}
int WeekManager::getWeeksLeft() {
  // The starting week comes from the tuning variables and may sit anywhere in the int range.
  const int64_t left = int64_t{MAX_NUM_WEEKS} - instance()->m_currentWeek;
  // Example: with MAX_NUM_WEEKS 10 and week -2147483648 the difference is 2147483658, which is
  // clamped to 2147483647.
  return static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}
void WeekManager::endWeek() {
  instance()->onEndWeek();
}

std::string WeekManager::getDayString() {
  return m_instance ? m_instance->onGetDayString() : "";
}
std::string WeekManager::getDayStringNumeric() {
  if (!m_instance) return "";
  // Day of the month with no leading zero, for example "1".
  return std::to_string(static_cast<unsigned>(m_instance->m_currentDate.day()));
}
std::string WeekManager::getMonthString() {
  return m_instance ? m_instance->onGetMonthString() : "";
}
std::string WeekManager::getMonthStringNumeric() {
  if (!m_instance) return "";
  // A 1-based month here, while the by-name m_currentDate record uses a 0-based month.
  return std::to_string(static_cast<unsigned>(m_instance->m_currentDate.month()));
}
std::string WeekManager::getYearString() {
  return m_instance ? m_instance->onGetYearString() : "";
}

void WeekManager::resetWeeks() {
  m_currentWeek = GlobalVars::STARTING_WEEK;
  m_currentDate = startDate();
  // The profile's week is set to 0, not to STARTING_WEEK, so the two differ whenever the tuning
  // value is not 0.
  Profile::Instance()->profileData.currentWeek = 0;
}

void WeekManager::onEndWeek() {
  // The counter stops at INT32_MAX so it cannot overflow, but the date still moves on.
  if (m_currentWeek < INT32_MAX) m_currentWeek += 1;
  // Going through sys_days keeps the date valid across month and year ends: 29 December 1976 plus
  // 7 days gives 5 January 1977.
  m_currentDate = year_month_day{sys_days{m_currentDate} + days{7}};
  Profile::Instance()->profileData.currentWeek = m_currentWeek;
}

std::string WeekManager::onGetDayString() {
  unsigned iso = weekday{sys_days{m_currentDate}}.iso_encoding();  // Monday 1 ... Sunday 7
  return DAYS[iso];
}

std::string WeekManager::onGetMonthString() {
  // Months 1 to 12 map to indices 0 to 11.
  return MONTHS[static_cast<unsigned>(m_currentDate.month()) - 1];
}

std::string WeekManager::onGetYearString() {
  // Widened to int64 so that subtracting any YEAR_OFFSET cannot overflow.
  return std::to_string(int64_t{static_cast<int>(m_currentDate.year())} - YEAR_OFFSET);
}

const rt::TypeInfo& WeekManager::classInfo() {
  using W = WeekManager;
  static const rt::TypeInfo info =
      rt::TypeBuilder<W>("WeekManager")
          .factory([](const rt::Args&) { return std::make_shared<W>(); })
          .field("m_currentWeek", &W::m_currentWeek)
          .field("m_currentDate",
                 [](W& w) {
                   // Given as a record with a 0-based month: 1 January 1976 becomes year 1976,
                   // month 0, day 1.
                   return rt::Value(rt::Record::make(
                       {{"year", static_cast<int>(w.m_currentDate.year())},
                        {"month",
                         static_cast<int>(static_cast<unsigned>(w.m_currentDate.month())) - 1},
                        {"day", static_cast<int>(static_cast<unsigned>(w.m_currentDate.day()))}}));
                 })
          .method("resetWeeks", [](W& w, const rt::Args&) { w.resetWeeks(); })
          .method("onEndWeek", [](W& w, const rt::Args&) { w.onEndWeek(); })
          .method("onGetDayString",
                  [](W& w, const rt::Args&) { return rt::Value(w.onGetDayString()); })
          .method("onGetMonthString",
                  [](W& w, const rt::Args&) { return rt::Value(w.onGetMonthString()); })
          .method("onGetYearString",
                  [](W& w, const rt::Args&) { return rt::Value(w.onGetYearString()); })
          .static_fn("DAYS", byname::staticArray(DAYS))
          .static_fn("MONTHS", byname::staticArray(MONTHS))
          .static_fn("YEAR_OFFSET", byname::staticValue(YEAR_OFFSET))
          .static_fn("MAX_NUM_WEEKS", byname::staticValue(MAX_NUM_WEEKS))
          .static_fn("instance", [](const rt::Args&) { return rt::Value(instance()); })
          .static_fn("Reset", [](const rt::Args&) { Reset(); })
          .static_fn("getWeek", [](const rt::Args&) { return rt::Value(getWeek()); })
          .static_fn("getWeeksLeft", [](const rt::Args&) { return rt::Value(getWeeksLeft()); })
          .static_fn("endWeek", [](const rt::Args&) { endWeek(); })
          .static_fn("getDayString", [](const rt::Args&) { return rt::Value(getDayString()); })
          .static_fn("getDayStringNumeric",
                     [](const rt::Args&) { return rt::Value(getDayStringNumeric()); })
          .static_fn("getMonthString", [](const rt::Args&) { return rt::Value(getMonthString()); })
          .static_fn("getMonthStringNumeric",
                     [](const rt::Args&) { return rt::Value(getMonthStringNumeric()); })
          .static_fn("getYearString", [](const rt::Args&) { return rt::Value(getYearString()); })
          .build();
  return info;
}
