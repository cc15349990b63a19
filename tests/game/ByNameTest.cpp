/*
 * Checks that the model classes can be reached by name through the runtime class registry. SetUp
 * registers them, and each test finds a class to call its statics, creates an object, or reads and
 * writes properties by name. Reads and writes made through the registry land on the same objects
 * and statics the C++ code uses. TearDown clears the registry and puts the importer's B column
 * back to 1, so later tests see the default.
 */
#include "game/model/ArticleCSVImporter.h"
#include "game/model/RegisterModelTypes.h"
#include "game/model/SoundCSVImporter.h"
#include "tests/game/ModelTestSupport.h"

namespace {

class ByName : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    registerModelTypes();
  }
  void TearDown() override {
    rt::ClassRegistry::instance().reset();
    importers::ArticleCSVImporter::B = 1;
    ModelTest::TearDown();
  }
  // Throws a runtime_error naming the missing class or static, and otherwise calls the static with
  // the given arguments.
  static rt::Value callStatic(const char* cls, const char* name, const rt::Args& args = {}) {
    const auto* info = rt::ClassRegistry::instance().find(cls);
    if (!info) throw std::runtime_error(std::string("no class ") + cls);
    const auto* s = info->find_static(name);
    if (!s) throw std::runtime_error(std::string("no static ") + name);
    return s->call(args);
  }
};

TEST_F(ByName, EveryModelClassIsRegisteredUnderItsName) {
  for (const char* name : {"GlobalVars",
                           "WeekManager",
                           "Profile",
                           "personality.Journalist",
                           "JournalistManager",
                           "ArticleManager",
                           "LetterManager",
                           "DialogManager",
                           "importers.ArticleCSVImporter",
                           "importers.LetterCSVImporter",
                           "importers.JournalistCSVImporter",
                           "importers.DialogCSVImporter",
                           "importers.SoundCSVImporter",
                           "ArticleData",
                           "ArticleLineData",
                           "LetterData",
                           "DialogData",
                           "DialogLineData",
                           "SoundEventData",
                           "DistrictData",
                           "WeeklyData",
                           "ProfileData"})
    EXPECT_NE(rt::ClassRegistry::instance().find(name), nullptr) << name;
}

// A static value is read when called with no argument and written when given one, so
// STARTING_PAPERS goes from 80000 to 5000 in GlobalVars itself. getYearString is empty until
// WeekManager::Reset, after which it gives 1948.
TEST_F(ByName, StaticValuesReadWithoutAndWriteWithAnArgument) {
  EXPECT_EQ(callStatic("GlobalVars", "STARTING_PAPERS").as_int(), 80000);
  callStatic("GlobalVars", "STARTING_PAPERS", {rt::Value(5000)});
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 5000);
  callStatic("GlobalVars", "START_STATE", {rt::Value("desk")});
  EXPECT_EQ(GlobalVars::START_STATE, "desk");
  EXPECT_EQ(callStatic("WeekManager", "DAYS").as_array()->at(4).as_string(), "Thursday");
  EXPECT_EQ(callStatic("WeekManager", "getYearString").as_string(), "");
  callStatic("WeekManager", "Reset");
  EXPECT_EQ(callStatic("WeekManager", "getYearString").as_string(), "1948");
}

// The resigned property's accessor reads weekAbsence, so it is true at absence 2 while the plain
// field m_resigned stays false. Two checkWeekAbsence calls turn it false.
TEST_F(ByName, JournalistPropertiesRunTheirAccessors) {
  auto j = rt::ClassRegistry::instance().create("personality.Journalist");
  ASSERT_TRUE(j);
  rt::set(*j, "weekAbsence", rt::Value(2));
  EXPECT_TRUE(rt::get(*j, "resigned").as_bool());  // the property reads the absence
  EXPECT_FALSE(rt::get(*j, "m_resigned", rt::Access::Plain).as_bool());
  rt::call(*j, "checkWeekAbsence");
  rt::call(*j, "checkWeekAbsence");
  EXPECT_FALSE(rt::get(*j, "resigned").as_bool());
  rt::set(*j, "name", rt::Value("Anne"));
  EXPECT_EQ(rt::call(*j, "toString").as_string(), "Name: Anne\nSuspicion: 0\nHappiness: 50\n");
}

// The importer hands back the very objects the C++ side holds, so scratched set by name shows on
// ArticleData. Setting B to 2 makes FromText take the title from the third cell. For a/page.wav,
// the sound name comes out as page.
TEST_F(ByName, ReadersLoadByNameAndReadTheirColumnsAsTheyStand) {
  put(ArticleManager::DOCUMENT,
      "Title;T;;;;;;;;;;;;;a1\nheadline;H1;2\ncontent;C;3;;;;;;;;;;;;;;;;\n");
  auto articles = callStatic("importers.ArticleCSVImporter", "LoadFromCSV",
                             {rt::Value(ArticleManager::DOCUMENT)});
  ASSERT_TRUE(articles.is_array());
  ASSERT_EQ(articles.as_array()->size(), 1u);
  rt::Value article = articles.as_array()->at(0);
  EXPECT_EQ(rt::get(article, "id").as_string(), "a1");
  rt::Value first = rt::get(article, "content").as_array()->at(0);
  EXPECT_EQ(rt::get(first, "text").as_string(), "H1");
  rt::set(first, "scratched", rt::Value(true));
  EXPECT_TRUE(article.object_as<ArticleData>()->content[0]->scratched);

  // The text column moved by name: the readers use the value they find.
  callStatic("importers.ArticleCSVImporter", "B", {rt::Value(2)});
  auto moved = importers::ArticleCSVImporter::FromText("Title;x;Moved\n", "doc");
  EXPECT_EQ(moved[0]->title, "Moved");

  put("assets/documents/sounds.csv", "turn_page;a/page.wav;0.5\n");
  auto sounds = callStatic("importers.SoundCSVImporter", "LoadFromCSV",
                           {rt::Value("assets/documents/sounds.csv")});
  EXPECT_EQ(rt::get(rt::get(sounds, "turn_page"), "sound").as_string(), "page");
}

// The record is live: a rebelScore of 49.9 reads back as 49 through GetRebelScore, and an opinion
// set on district 2 is what GetDistrictOpinion returns.
TEST_F(ByName, ProfileRecordIsWrittenInPlace) {
  auto profile = callStatic("Profile", "Instance");
  rt::Value data = rt::get(profile, "profileData");
  rt::set(data, "rebelScore", rt::Value(49.9));
  EXPECT_EQ(callStatic("Profile", "GetRebelScore").as_int(), 49);
  callStatic("Profile", "PushID", {rt::Value("a1")});
  EXPECT_TRUE(callStatic("Profile", "FindID", {rt::Value("a1")}).as_bool());
  rt::Value district = rt::get(data, "districtsData").as_array()->at(2);
  rt::set(district, "opinion", rt::Value(0.75));
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(2), 0.75);
}

}  // namespace
