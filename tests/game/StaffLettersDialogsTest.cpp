/*
 * Tests the staff model: a journalist's defaults and week-end reaction to an article, the manager
 * that loads the staff list, the letters picked by their checks, and the dialogs picked by
 * priority. Staff puts a four-journalist document before each test. Letters and Dialogs each add a
 * loader that puts its own document and then resets that manager, so the new rows are read only
 * after that reset. Several tests advance weeks with WeekManager, set Profile scores or push ids
 * between picks, and letters and dialogs once taken are not offered again.
 */
#include <stdexcept>

#include "tests/game/ModelTestSupport.h"

namespace {

// Columns are name, alignment, suspicion and perks; Phil's suspicion of 40 and Frank's of 20 are
// checked by later tests.
const char* kStaff =
    "Name;Alignment;Suspicion;Perks\n"
    "Anne;-10;0;a\n"
    "Frank;5;20;f\n"
    "Phil;0;40;p\n"
    "Julie;12;0;j\n";

class Staff : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    put(JournalistManager::DOCUMENT, kStaff);
  }
  // Builds a journalist holding an article with the given sums at index 2 and runs calculateStats
  // at once; the tests then read the stats that came out of it.
  std::shared_ptr<personality::Journalist> judge(double alignment, int rebel, int political,
                                                 int loyalist, double happiness = 50,
                                                 double suspicion = 0) {
    auto j = std::make_shared<personality::Journalist>();
    j->set_alignment(alignment);
    j->set_happiness(happiness);
    j->set_suspicion(suspicion);
    auto a = std::make_shared<ArticleData>();
    a->rebelSum = rebel;
    a->politicalSum = political;
    a->loyalistSum = loyalist;
    j->set_article(a);
    j->set_articleIndex(2);
    j->calculateStats();
    return j;
  }
};

TEST_F(Staff, NewJournalistDefaults) {
  personality::Journalist j;
  EXPECT_EQ(j.get_happiness(), 50);
  EXPECT_EQ(j.get_alignment(), 0);
  EXPECT_EQ(j.get_suspicion(), 0);
  EXPECT_EQ(j.get_articleIndex(), -1);
  EXPECT_EQ(j.get_article(), nullptr);
  EXPECT_FALSE(j.get_resigned());
  EXPECT_EQ(j.get_weekAbsence(), 0);
  EXPECT_TRUE(j.get_perks()->empty());
  EXPECT_EQ(j.toString(), "Name: Staff writer\nSuspicion: 0\nHappiness: 50\n");
}

// In every row, suspicion moves by the loyalist sum (0+5, 95+5, 10-3). The rows that reach
// suspicion 100 or happiness 0 resign. After the reaction, the article and its index are always
// cleared.
TEST_F(Staff, WeekEndReactionToTheArticle) {
  struct Case {
    double alignment;
    int rebel, political, loyalist;
    double happinessBefore, suspicionBefore;
    double happiness, suspicion;
    bool resigned;
  } cases[] = {
      {0, 10, 20, 5, 50, 0, 50, 5, false},
      {0, 10, 30, 5, 50, 0, 45, 5, false},
      {0, 99, 0, 0, 50, 0, 60, 0, false},  // no political weight: distance does not matter
      {0, 0, 0, 5, 50, 95, 60, 100, true},
      {0, 10, 40, 0, 10, 0, 0, 0, true},  // happiness at exactly 0
      {-10, 10, 20, -3, 50, 10, 40, 7, false},
  };
  for (const auto& c : cases) {
    auto j =
        judge(c.alignment, c.rebel, c.political, c.loyalist, c.happinessBefore, c.suspicionBefore);
    EXPECT_DOUBLE_EQ(j->get_happiness(), c.happiness) << c.political;
    EXPECT_DOUBLE_EQ(j->get_suspicion(), c.suspicion) << c.political;
    EXPECT_EQ(j->get_resigned(), c.resigned) << c.political;
    EXPECT_EQ(j->get_article(), nullptr);
    EXPECT_EQ(j->get_articleIndex(), -1);
  }
}

// A loyalist sum of 100 lifts suspicion to 100 and resigns her. A second run with an index but no
// article keeps the resignation, the index of 3 and the happiness of 60.
TEST_F(Staff, ResignationStaysAndNoArticleChangesNothing) {
  auto j = judge(0, 0, 0, 100);
  EXPECT_TRUE(j->get_resigned());
  j->set_suspicion(0);
  j->set_articleIndex(3);
  j->calculateStats();
  EXPECT_TRUE(j->get_resigned());
  EXPECT_EQ(j->get_articleIndex(), 3);
  EXPECT_EQ(j->get_happiness(), 60);
}

// An absence counts as resigned; each checkWeekAbsence lowers it by one, and a further check
// leaves it at 0.
TEST_F(Staff, AbsenceCountsAsResignedUntilItRunsOut) {
  personality::Journalist j;
  j.set_weekAbsence(2);
  EXPECT_TRUE(j.get_resigned());
  j.checkWeekAbsence();
  EXPECT_TRUE(j.get_resigned());
  j.checkWeekAbsence();
  EXPECT_FALSE(j.get_resigned());
  j.checkWeekAbsence();
  EXPECT_EQ(j.get_weekAbsence(), 0);
}

// Before the week is reset and the articles are drawn, the difference is 0. Index 9 is beyond the
// four active articles, and it still stays set after the throw. Resetting the articles clears only
// the index, not the article.
TEST_F(Staff, ArticlesAreHandedOverByActiveIndex) {
  put(ArticleManager::DOCUMENT, article("s1", "social") + article("s2", "social") +
                                    article("s3", "social") + article("s4", "social"));
  auto anne = JournalistManager::Get(0);
  EXPECT_EQ(anne->calculateOpinionDifference(0), 0.0);  // no store yet
  WeekManager::Reset();
  ArticleManager::randomizeActiveArticles(4);
  auto picked = ArticleManager::getActiveArticleDataByIndex(1);
  picked->rebelSum = 10;
  picked->politicalSum = 20;
  EXPECT_DOUBLE_EQ(anne->calculateOpinionDifference(1), 20 / 10.0 * 20);
  EXPECT_TRUE(anne->giveArticle(1));
  EXPECT_EQ(anne->get_article(), picked);
  try {
    anne->giveArticle(9);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Tried to give Journalist(Anne) null article(9)");
  }
  EXPECT_EQ(anne->get_articleIndex(), 9);
  JournalistManager::ResetJournalistArticles();
  EXPECT_EQ(anne->get_articleIndex(), -1);
  EXPECT_EQ(anne->get_article(), picked);
}

// Out-of-range indices on either side give null. Reset(0) builds new journalist objects from the
// document, so happiness returns to 50, while the manager instance stays the same.
TEST_F(Staff, ManagerLoadsTheStaffAndReloadsOnReset) {
  auto manager = JournalistManager::Instance();
  ASSERT_EQ(manager->get_journalists()->size(), 4u);
  EXPECT_EQ(JournalistManager::Get(3)->get_name(), "Julie");
  EXPECT_EQ(JournalistManager::Get(4), nullptr);
  EXPECT_EQ(JournalistManager::Get(-1), nullptr);
  auto before = JournalistManager::Get(0);
  before->set_happiness(3);
  JournalistManager::Reset(0);
  EXPECT_NE(JournalistManager::Get(0), before);
  EXPECT_EQ(JournalistManager::Get(0)->get_happiness(), 50);
  EXPECT_EQ(JournalistManager::Get(1)->get_suspicion(), 20);
  EXPECT_EQ(JournalistManager::Instance(), manager);
}

class Letters : public Staff {
 protected:
  void load(const std::string& rows) {
    put(LetterManager::DOCUMENT, rows);
    LetterManager::Reset();
  }
  // The seven check columns follow the text; the default leaves all of them empty.
  static std::string letter(const std::string& id, const std::string& sender,
                            const std::string& checks = ";;;;;;") {
    return "letter;" + id + ";" + sender + ";text;" + checks + "\n";
  }
  // Each call takes every letter whose checks hold at that moment; the repeated call at the end of
  // the checks test shows that taken letters do not come back.
  static std::vector<std::string> taken() {
    std::vector<std::string> r;
    for (const auto& l : LetterManager::GetLettersByRequirements()) r.push_back(l->id);
    return r;
  }
};

// A lone initial picks a journalist, and surrounding spaces are trimmed. After a colon the initial
// is used ("R:P" gives 2), but "Name: J", ":A", "AB" and an empty sender give -1, while "N:A:F"
// gives 0.
TEST_F(Letters, SendersNameJournalistsAfterTheColon) {
  load("");
  struct Case {
    const char* sender;
    int index;
  } cases[] = {{"A", 0},        {"F", 1},   {"P", 2},  {" J ", 3}, {"Name:J", 3}, {"R:P", 2},
               {"Name: J", -1}, {":A", -1}, {"X", -1}, {"AB", -1}, {"N:A:F", 0},  {"", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(LetterManager::Instance()->getEmployeeFromSender(c.sender), c.index) << c.sender;
}

// The first round shows loyalist 10 failing a check of 10 and rebel 9 failing a check of 10; the
// second round shows loyalist 11 and rebel 10 passing. Phil at happiness 41 fails the comfort
// check of 40, and at 40 passes it. Phil's suspicion of 40 is above the check of 30, so "suspect"
// goes in the first round, along with "ignored" and "blankid". "story" waits for the pushed id,
// and "week2" for two week ends.
TEST_F(Letters, ChecksAgainstWeekScoresIdsAndTheWritingJournalist) {
  //                      absence;week;rebel;loyalist;employee;id;comfort
  load(letter("loyal10", "H", ";;;10;;;") + letter("rebel10", "H", ";;10;;;;") +
       letter("comfort", "N:P", ";;;;;;40") + letter("suspect", "P", ";;;;30;;") +
       letter("ignored", "H", ";;;;0;;0") + letter("week2", "H", ";2;;;;;") +
       letter("story", "R", ";;;;;a1;") + letter("blankid", "R", ";;;;; ;"));
  WeekManager::Reset();
  Profile::SetLoyalistScore(10);
  Profile::SetRebelScore(9);
  JournalistManager::Get(2)->set_happiness(41);
  EXPECT_EQ(taken(), (std::vector<std::string>{"suspect", "ignored", "blankid"}));
  Profile::SetLoyalistScore(11);
  Profile::SetRebelScore(10);
  JournalistManager::Get(2)->set_happiness(40);
  Profile::PushID("a1");
  EXPECT_EQ(taken(), (std::vector<std::string>{"loyal10", "rebel10", "comfort", "story"}));
  EXPECT_TRUE(taken().empty());
  WeekManager::endWeek();
  WeekManager::endWeek();
  EXPECT_EQ(taken(), std::vector<std::string>{"week2"});
}

// A suspicion equal to the check does not pass; only a higher value does.
TEST_F(Letters, SuspicionMustExceedTheCheck) {
  load(letter("s", "P", ";;;;40;;"));
  EXPECT_EQ(LetterManager::GetLetterByRequirements(), nullptr);  // Phil's suspicion is 40
  JournalistManager::Get(2)->set_suspicion(40.5);
  EXPECT_EQ(LetterManager::GetLetterByRequirements()->id, "s");
}

// "w1" was not taken while its week was current, so after two week ends it is never offered; a
// reset of the manager restores both letters.
TEST_F(Letters, MissedWeekNeverComesAndResetBringsEveryLetterBack) {
  load(letter("w1", "H", ";1;;;;;") + letter("free", "H"));
  WeekManager::Reset();
  EXPECT_EQ(LetterManager::GetLetterByIndex(1)->id, "free");
  EXPECT_EQ(LetterManager::GetLetterByIndex(2), nullptr);
  EXPECT_EQ(taken(), std::vector<std::string>{"free"});
  WeekManager::endWeek();
  WeekManager::endWeek();
  EXPECT_TRUE(taken().empty());
  LetterManager::Reset();
  EXPECT_EQ(LetterManager::Instance()->m_letters.size(), 2u);
}

// Julie is missing from the staff list here, so her comfort check fails, while a letter from her
// with no checks is still taken.
TEST_F(Letters, AJournalistMissingFromTheStaffListFailsTheirChecks) {
  put(JournalistManager::DOCUMENT, "Anne;0;0;a\n");
  load(letter("julie", "J", ";;;;;;90") + letter("plain", "J"));
  EXPECT_EQ(taken(), std::vector<std::string>{"plain"});
}

class Dialogs : public Staff {
 protected:
  void load(const std::string& rows) {
    put(DialogManager::DOCUMENT, rows);
    DialogManager::Reset();
  }
  //                                   id_check;rebel;loyalist;week;employee
  static std::string dialog(const std::string& id, const std::string& checks = ";;;;") {
    return "Dialog;Title;" + id + ";" + id + ";" + checks + "\nLine;A;hello;" + id + ".1;;;;\n";
  }
};

// Negative checks count as no requirement, which puts "minus" with "free"; a week of 0 does count
// as one, so "week0" joins "loyal" and "id".
TEST_F(Dialogs, DialogsSortByTheirHeadChecks) {
  load(dialog("free") + dialog("week0", ";;;0;") + dialog("loyal", ";;50;;") +
       dialog("minus", ";-3;-2;-5;-9") + dialog("id", "a1;;;;"));
  auto m = DialogManager::Instance();
  ASSERT_EQ(m->m_noReqDialogs.size(), 2u);
  EXPECT_EQ(m->m_noReqDialogs[1]->id, "minus");
  EXPECT_EQ(m->m_reqDialogs.size(), 3u);
}

// With four at work, "loyal" and then "rebel0" are handed out, and then nothing is left; with
// three at work, "three" matches. After the id is pushed and the week ends, priority gives
// "week1", then "story", then the free dialog.
TEST_F(Dialogs, RequirementDialogsComeFirstWhenTheyHold) {
  load(dialog("free") + dialog("week1", ";;;1;") + dialog("three", ";;;;3") +
       dialog("loyal", ";;50;;") + dialog("rebel0", ";0;;;") + dialog("story", "a1;;;;"));
  WeekManager::Reset();
  auto m = DialogManager::Instance();
  EXPECT_EQ(m->getDialogByRequirements(4)->id, "loyal");
  EXPECT_EQ(m->getDialogByRequirements(4)->id, "rebel0");
  EXPECT_EQ(m->getDialogByRequirements(4), nullptr);
  EXPECT_EQ(m->getDialogByRequirements(3)->id, "three");
  Profile::PushID("a1");
  WeekManager::endWeek();
  EXPECT_EQ(DialogManager::GetDialogByPriority()->id, "week1");
  EXPECT_EQ(DialogManager::GetDialogByPriority()->id, "story");
  EXPECT_EQ(DialogManager::GetDialogByPriority()->id, "free");
}

// Anne has resigned and Julie is absent, so two journalists are counted at work and the "two"
// dialog matches.
TEST_F(Dialogs, JournalistsAtWorkAreCountedWithAbsenceAsResigned) {
  load(dialog("two", ";;;;2"));
  JournalistManager::Get(0)->set_resigned(true);
  JournalistManager::Get(3)->set_weekAbsence(1);
  EXPECT_EQ(DialogManager::GetDialogByPriority()->id, "two");
}

// The draw of 0.9 takes "d3" from three dialogs and 0.0 takes the first of the two left. The last
// one follows, after which the random pick is null and the priority pick throws the message
// checked here.
TEST_F(Dialogs, RandomDialogsComeInDrawOrderThenTheStoreRunsDry) {
  load(dialog("d1") + dialog("d2") + dialog("d3"));
  randomSequence({0.9, 0.0});
  EXPECT_EQ(DialogManager::GetDialogByPriority()->id, "d3");
  EXPECT_EQ(DialogManager::GetDialogByPriority()->id, "d1");
  EXPECT_EQ(DialogManager::GetRandomDialog()->id, "d2");
  EXPECT_EQ(DialogManager::GetRandomDialog(), nullptr);
  EXPECT_EQ(expectThrow([] { DialogManager::GetDialogByPriority(); }),
            "Could not find a dialog that matches current requirements. Possibly out of "
            "journalists.");
}

}  // namespace
