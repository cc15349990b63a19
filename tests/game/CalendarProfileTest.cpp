/*
 * Tests of the week calendar, the player profile and the tuning variables, all reached through
 * static accessors of shared singletons. The calendar tests drive WeekManager through Reset,
 * resetWeeks and endWeek, then read the shown date, the week number and the weeks left. Week ends
 * also write the profile's current week. The profile tests set GlobalVars tuning values before
 * Profile::Reset(true) and read the scores, districts, ids and weekly records back. The
 * tuning-variable tests feed parsed JSON to GlobalVars::applyVariables and check both accepted
 * records and refused ones, and a refused record must leave every value untouched.
 */
#include "runtime/Json.h"
#include "tests/game/ModelTestSupport.h"

namespace {

class Calendar : public ModelTest {};
class PlayerProfile : public ModelTest {};

TEST_F(Calendar, StartsOnThursdayFirstOfJanuary1976ShownAs1948) {
  // This day query comes before any other calendar call and answers empty. The getWeek call that
  // follows is the one after which the date reads Thursday 1 January, week 0.
  EXPECT_EQ(WeekManager::getDayString(), "");  // no calendar yet
  EXPECT_EQ(WeekManager::getWeek(), 0);
  EXPECT_EQ(WeekManager::getDayString(), "Thursday");
  EXPECT_EQ(WeekManager::getDayStringNumeric(), "1");
  EXPECT_EQ(WeekManager::getMonthString(), "January");
  EXPECT_EQ(WeekManager::getMonthStringNumeric(), "1");
  // The shown year is the calendar year minus WeekManager::YEAR_OFFSET: 1976 − 28 = 1948, the
  // offset that the last calendar test puts back.
  EXPECT_EQ(WeekManager::getYearString(), "1948");
}

// Each week end adds seven days, so N week ends land on day 1 + 7N of the year. For 9 week ends
// that is day 64, which is 4 March because February 1976 has 29 days. For 53 it is day 372, past
// the 366 of 1976, so 6 January of the next year, shown as 1949.
TEST_F(Calendar, EveryWeekEndMovesSevenDaysToTheNextThursday) {
  struct Case {
    int weekEnds;
    const char* day;
    const char* month;
    const char* monthName;
    const char* year;
  } cases[] = {
      {4, "29", "1", "January", "1948"},    {5, "5", "2", "February", "1948"},
      {8, "26", "2", "February", "1948"},   {9, "4", "3", "March", "1948"},  // 1976 is a leap year
      {52, "30", "12", "December", "1948"}, {53, "6", "1", "January", "1949"},
  };
  for (const auto& c : cases) {
    // Reset between cases so each count starts again from week 0 and 1 January instead of adding
    // to the previous case.
    WeekManager::Reset();
    for (int i = 0; i < c.weekEnds; ++i) WeekManager::endWeek();
    EXPECT_EQ(WeekManager::getWeek(), c.weekEnds);
    EXPECT_EQ(WeekManager::getDayString(), "Thursday") << c.weekEnds;
    EXPECT_EQ(WeekManager::getDayStringNumeric(), c.day) << c.weekEnds;
    EXPECT_EQ(WeekManager::getMonthStringNumeric(), c.month) << c.weekEnds;
    EXPECT_EQ(WeekManager::getMonthString(), c.monthName) << c.weekEnds;
    EXPECT_EQ(WeekManager::getYearString(), c.year) << c.weekEnds;
  }
}

TEST_F(Calendar, WeeksLeftCountDownFromSixAndGoBelowZero) {
  WeekManager::Reset();
  // resetWeeks reads MAX_NUM_WEEKS, so it is set before that call. Weeks left is MAX_NUM_WEEKS
  // minus the week, 6 − 7 = −1 after seven week ends, with no floor at zero.
  WeekManager::MAX_NUM_WEEKS = 6;
  WeekManager::instance()->resetWeeks();
  EXPECT_EQ(WeekManager::getWeeksLeft(), 6);
  for (int i = 0; i < 6; ++i) WeekManager::endWeek();
  EXPECT_EQ(WeekManager::getWeeksLeft(), 0);
  WeekManager::endWeek();
  EXPECT_EQ(WeekManager::getWeeksLeft(), -1);
  // Each week end also copies the new week into the profile, hence 7 after seven of them.
  EXPECT_EQ(Profile::Instance()->profileData.currentWeek, 7);
}

TEST_F(Calendar, OnlyResetWeeksAndWeekEndsWriteTheProfileWeek) {
  Profile::Instance()->profileData.currentWeek = 9;
  // Reset leaves the profile's week alone, so the 9 written just before survives it.
  WeekManager::Reset();
  EXPECT_EQ(Profile::Instance()->profileData.currentWeek, 9);

  GlobalVars::STARTING_WEEK = 3;
  WeekManager::Reset();
  WeekManager::endWeek();
  // resetWeeks returns the week to STARTING_WEEK (3, not the 4 the week end made) and the date to
  // 1 January, yet writes 0, not 3, to the profile. The next week end then writes the real week,
  // 4.
  WeekManager::instance()->resetWeeks();
  EXPECT_EQ(WeekManager::getWeek(), 3);
  EXPECT_EQ(Profile::Instance()->profileData.currentWeek, 0);
  EXPECT_EQ(WeekManager::getDayStringNumeric(), "1");
  WeekManager::endWeek();
  EXPECT_EQ(WeekManager::getWeek(), 4);
  EXPECT_EQ(Profile::Instance()->profileData.currentWeek, 4);
}

TEST_F(PlayerProfile, FreshProfileTakesTheTuningValues) {
  GlobalVars::LOYALIST_SUSPICION = 12;
  GlobalVars::STARTING_PAPERS = 5000;
  GlobalVars::NORTH_REBEL = 0.3;
  GlobalVars::WEST_REBEL = 0.4;
  GlobalVars::EAST_REBEL = 0.5;
  GlobalVars::SOUTH_REBEL = 0.6;
  // Reset(true) takes the tuning values, so they are set first: the loyalist score starts at
  // LOYALIST_SUSPICION, the papers at STARTING_PAPERS and each district opinion at its compass
  // value.
  Profile::Reset(true);
  EXPECT_EQ(Profile::GetRebelScore(), 0);
  EXPECT_EQ(Profile::GetLoyalistScore(), 12);
  EXPECT_EQ(Profile::GetPaperTokenCount(), 5000);
  EXPECT_DOUBLE_EQ(Profile::Instance()->profileData.sensationScore, 1.0);
  const double opinions[] = {0.3, 0.4, 0.5, 0.6};
  // The eight opinion entries repeat the four compass values in order, entry i starting at
  // opinions[i % 4], so entry 5 holds the west value 0.4. Popularity starts at zero everywhere.
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(i), 0.0);
    EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(i), opinions[i % 4]) << i;
  }
  EXPECT_EQ(Profile::GetWeeklyData()->districtsPop, std::vector<double>(4, 0.0));
  EXPECT_EQ(Profile::GetWeeklyData()->districtsOp, std::vector<double>(4, 0.0));
  // The current week's record starts with four zero districts while last week's starts with none,
  // so readers of last week's record must cope with empty vectors.
  EXPECT_TRUE(Profile::GetLastWeekData()->districtsPop.empty());
  EXPECT_TRUE(Profile::GetLastWeekData()->districtsOp.empty());
}

TEST_F(PlayerProfile, IdsAreFoundByExactTextAndSurviveAPlainReset) {
  EXPECT_FALSE(Profile::FindID("a12"));
  Profile::PushID("a12");
  // Pushing the same id twice stores it twice: the ids list keeps duplicates, hence size 2 below.
  Profile::PushID("a12");
  EXPECT_TRUE(Profile::FindID("a12"));
  // Lookup is an exact, case-sensitive match of the whole text, so neither another case nor a
  // prefix is found.
  EXPECT_FALSE(Profile::FindID("A12"));
  EXPECT_FALSE(Profile::FindID("a1"));
  EXPECT_EQ(Profile::Instance()->profileData.ids.size(), 2u);
  // Only Reset(true) clears the ids; the default Reset() and Reset(false) keep them.
  Profile::Reset();
  EXPECT_TRUE(Profile::FindID("a12"));
  Profile::Reset(false);
  EXPECT_TRUE(Profile::FindID("a12"));
  Profile::Reset(true);
  EXPECT_FALSE(Profile::FindID("a12"));
}

TEST_F(PlayerProfile, ScoresReadTruncatedAndDistrictsAreSeparateRecords) {
  struct Case {
    double stored;
    int read;
  } cases[] = {{49.9, 49}, {-0.5, 0}, {-3.7, -3}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    Profile::Instance()->profileData.rebelScore = c.stored;
    Profile::Instance()->profileData.loyalistScore = c.stored;
    EXPECT_EQ(Profile::GetRebelScore(), c.read) << c.stored;
    EXPECT_EQ(Profile::GetLoyalistScore(), c.read) << c.stored;
  }
  Profile::SetDistrictOpinion(2, 0.75);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(2), 0.75);
  // Entry 6 shares entry 2's compass place (6 % 4 == 2) yet keeps its own value, so the eight
  // entries are separate records.
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(6), 0.0);
  Profile::SetDistrictOpinion(8, 1.0);  // outside the eight entries: ignored
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(8), 0.0);
}

TEST_F(PlayerProfile, WeeklyRecordsAreStoredNotCopied) {
  // createWeeklyData takes the district popularities, then the opinions, and starts its deltas at
  // zero.
  auto w = Profile::createWeeklyData({1, 2, 3, 4}, {0.1, 0.2, 0.3, 0.4});
  EXPECT_EQ(w->rebelDelta, 0);
  EXPECT_EQ(w->districtsPop, (std::vector<double>{1, 2, 3, 4}));
  // SetWeeklyData keeps the very same shared record, so a write through GetWeeklyData shows in w.
  Profile::SetWeeklyData(w);
  Profile::GetWeeklyData()->soldNorth = 7;
  EXPECT_EQ(w->soldNorth, 7);
  Profile::SetLastWeekData(w);
  EXPECT_EQ(Profile::GetLastWeekData(), w);
}

TEST_F(PlayerProfile, SavingAndLoadingDoNothing) {
  Profile::LoadFromFile();
  Profile::PushID("x");
  auto before = Profile::Instance();
  Profile::SaveToFile();
  Profile::TraceIDs();
  // Loading, saving and tracing ids leave the profile instance and its ids exactly as they were.
  EXPECT_EQ(Profile::Instance(), before);
  EXPECT_EQ(before->profileData.ids, std::vector<std::string>{"x"});
}

TEST_F(Calendar, AStartingWeekAtTheEndsOfTheIntRangeStaysDefined) {
  WeekManager::MAX_NUM_WEEKS = 10;
  // Week arithmetic stays defined at the int limits. A week end from INT32_MAX leaves the week at
  // INT32_MAX instead of wrapping, and weeks left is 10 − INT32_MAX. From INT32_MIN, weeks left
  // would be 10 − INT32_MIN but stops at INT32_MAX.
  GlobalVars::STARTING_WEEK = INT32_MAX;
  WeekManager::Reset();
  WeekManager::endWeek();
  EXPECT_EQ(WeekManager::getWeek(), INT32_MAX);
  EXPECT_EQ(WeekManager::getWeeksLeft(), 10 - INT32_MAX);
  GlobalVars::STARTING_WEEK = INT32_MIN;
  WeekManager::Reset();
  EXPECT_EQ(WeekManager::getWeeksLeft(), INT32_MAX);
  WeekManager::YEAR_OFFSET = INT32_MIN;
  // The year is worked out wider than 32 bits: 1976 − INT32_MIN = 1976 + 2147483648 = 2147485624.
  EXPECT_EQ(WeekManager::getYearString(), "2147485624");
  // Put the usual offset back so later calendar tests show 1948 again.
  WeekManager::YEAR_OFFSET = 28;
}

TEST(TuningVariables, ApplyFromTheVariablesRecord) {
  GlobalVars::reset();
  // The second argument is the file name that refusals quote. Integers, numbers, text and the ids
  // value are all taken from the "variables" record.
  GlobalVars::applyVariables(rt::json_parse(R"({"variables": {
      "state": "desk", "ids": [{"id": "a"}], "starting_papers": 500, "starting_week": 2,
      "loyalist_suspicion": 20, "district_multiplier": 1.5, "north_rebel": 0.25,
      "west_rebel": 0.45, "east_rebel": 0.6, "south_rebel": 0.5,
      "loyalist_positive_multiplier": 1, "loyalist_negative_multiplier": 0.8}})"),
                             "variables.json");
  EXPECT_EQ(GlobalVars::START_STATE, "desk");
  EXPECT_EQ(GlobalVars::IDS.as_array()->size(), 1u);
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 500);
  EXPECT_EQ(GlobalVars::STARTING_WEEK, 2);
  EXPECT_EQ(GlobalVars::LOYALIST_SUSPICION, 20);
  EXPECT_EQ(GlobalVars::DISTRICT_MULTIPLIER, 1.5);
  EXPECT_EQ(GlobalVars::NORTH_REBEL, 0.25);
  EXPECT_EQ(GlobalVars::SOUTH_REBEL, 0.5);
  EXPECT_EQ(GlobalVars::LOYALIST_POSITIVE_MULTIPLIER, 1.0);
  EXPECT_EQ(GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER, 0.8);
  // Absent keys keep their values.
  GlobalVars::applyVariables(rt::json_parse(R"({"variables": {"starting_week": 4}})"), "v.json");
  EXPECT_EQ(GlobalVars::STARTING_WEEK, 4);
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 500);
  GlobalVars::reset();
}

// A refused document changes nothing, not even keys listed before the bad one: the first case's
// starting_papers 9 is not applied, so the defaults 80000 and 0 remain.
TEST(TuningVariables, AValueOfTheWrongKindIsRefusedNamingFileAndKeyAndChangesNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"variables": {"starting_papers": 9, "starting_week": [1]}})",
       "variables.json: tuning value \"starting_week\" must be a 32-bit integer"},
      {R"({"variables": {"starting_week": 3000000000}})",
       "variables.json: tuning value \"starting_week\" must be a 32-bit integer"},
      {R"({"variables": {"north_rebel": "high"}})",
       "variables.json: tuning value \"north_rebel\" must be a number"},
      {R"({"variables": {"state": 3}})", "variables.json: tuning value \"state\" must be a text"},
      {R"({"variables": []})", "variables.json: no \"variables\" record"},
      {R"([1])", "variables.json: no \"variables\" record"}};
  // 3000000000 is a whole number but exceeds the 32-bit range, so it is refused like the array. A
  // top level or "variables" value that is not a record gives the record message.
  for (const auto& [text, message] : cases) {
    // Reset before each case so that a value wrongly kept from an earlier case cannot hide this
    // one.
    GlobalVars::reset();
    try {
      GlobalVars::applyVariables(rt::json_parse(text), "variables.json");
      ADD_FAILURE() << "accepted " << text;
    } catch (const GlobalVars::VariablesError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(GlobalVars::STARTING_PAPERS, 80000) << text;
    EXPECT_EQ(GlobalVars::STARTING_WEEK, 0) << text;
  }
}

TEST(TuningVariables, StartUpDefaults) {
  GlobalVars::reset();
  EXPECT_EQ(GlobalVars::TWEEN_SCALE, 1.0);
  EXPECT_EQ(GlobalVars::DISTRICT_MULTIPLIER, 1.0);
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 80000);
  EXPECT_EQ(GlobalVars::STARTING_WEEK, 0);
  EXPECT_EQ(GlobalVars::LOYALIST_SUSPICION, 0);
  EXPECT_EQ(GlobalVars::START_STATE, "menu");
  EXPECT_EQ(GlobalVars::LOYALIST_POSITIVE_MULTIPLIER, 0.0);
  EXPECT_EQ(GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER, 0.0);
  // IDS starts as JSON null, not as an empty array, until a variables record supplies it.
  EXPECT_TRUE(GlobalVars::IDS.is_null());
}

}  // namespace
