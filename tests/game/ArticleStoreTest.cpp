/*
 * Drives the article store through documents built with the support helpers: each test writes a
 * document, has the manager reset so that it reads the text, and then checks the pools, sums and
 * picks the manager builds. Articles land in one of three pools: free, with requirements, or
 * floodgated behind a rebel-score test. The later tests move articles between pools and into the
 * active selection by week, id, score, type and random draw. Profile, week and random state are
 * set before each call that reads them.
 */
#include <stdexcept>

#include "tests/game/ModelTestSupport.h"

namespace {

class ArticleStore : public ModelTest {
 protected:
  // The document is stored first and the reset comes second, because the reset is what reads it,
  // as ResetReadsTheDocumentAfresh shows.
  void load(const std::string& doc) {
    put(ArticleManager::DOCUMENT, doc);
    ArticleManager::Reset();
  }
  std::shared_ptr<ArticleManager> store() { return ArticleManager::instance(); }
  // "none" stands for an empty slot, such as the one a priority pick leaves when every pool runs
  // dry.
  static std::vector<std::string> ids(const ArticleArray& articles) {
    std::vector<std::string> r;
    for (const auto& a : articles) r.push_back(a ? a->id : "none");
    return r;
  }
};

// Only h2, b and b1 are struck, and each sum adds just the unstruck lines. Rebel is 1 from h1, 2
// from a and 1 each from c, d and e, so none of the 100s count.
TEST_F(ArticleStore, VariantLinesAreStruckAndSumsCountTheRest) {
  load(title("T", "t") + line("headline", "h1", {1, 0, 0, 0, 0, 0, 0}, "t.1") +
       line("headline", "h2", {100, 0, 0, 0, 0, 0, 0}, "t.2") +
       line("content", "a", {2, 3, 4, 5, 6, 7, 8}, "4.a") +
       line("content", "b", {100, 100, 100, 100, 100, 100, 100}, "4.b") +
       line("content", "b1", {100, 100, 100, 100, 100, 100, 100}, "4.b.1") +
       line("content", "c", {1, 1, 1, 1, 1, 1, 1}, "4") +
       line("content", "d", {1, 0, 0, 0, 0, 0, 0}, "b") +
       line("content", "e", {1, 0, 0, 0, 0, 0, 0}, "4.B"));
  ASSERT_EQ(store()->m_noReqArticles.size(), 1u);
  const auto& a = *store()->m_noReqArticles[0];
  std::vector<bool> struck;
  for (const auto& l : a.content) struck.push_back(l->scratched);
  EXPECT_EQ(struck, (std::vector<bool>{false, true, false, true, true, false, false, false}));
  EXPECT_EQ(a.rebelSum, 1 + 2 + 1 + 1 + 1);
  EXPECT_EQ(a.loyalistSum, 4);
  EXPECT_EQ(a.crimeSum, 5);
  EXPECT_EQ(a.celebritySum, 6);
  EXPECT_EQ(a.industrialSum, 7);
  EXPECT_EQ(a.socialSum, 8);
  EXPECT_EQ(a.politicalSum, 9);
  EXPECT_EQ(ArticleManager::NUMBER_OF_ARTICLES, 1);
}

// The sums saturate rather than wrap: kMax plus kMax stays kMax, kMax plus 1 stays kMax and kMin
// plus kMin stays kMin, while 5 plus -5 gives 0 and kMax plus -1 gives kMax - 1.
TEST_F(ArticleStore, SumsStopAtTheEndsOfTheIntRange) {
  const int kMax = INT32_MAX, kMin = INT32_MIN;
  load(title("T", "t") + line("content", "a", {kMax, kMin, kMax, 5, kMin, 0, kMax}, "t.1") +
       line("content", "b", {kMax, kMin, 1, -5, kMin, 0, -1}, "t.2"));
  ASSERT_EQ(store()->m_noReqArticles.size(), 1u);
  const auto& a = *store()->m_noReqArticles[0];
  EXPECT_EQ(a.rebelSum, kMax);
  EXPECT_EQ(a.loyalistSum, kMin);
  EXPECT_EQ(a.crimeSum, kMax);
  EXPECT_EQ(a.celebritySum, 0);
  EXPECT_EQ(a.industrialSum, kMin);
  EXPECT_EQ(a.politicalSum, kMax - 1);
}

// An article whose only requirement is in the second field, the rebel-points test, is floodgated.
// One with no requirement is free, and the rest go to the requirement pool in document order. The
// count covers every pool.
TEST_F(ArticleStore, ArticlesSortIntoPoolsByTheirFirstRequirement) {
  load(article("week", "social", ";;;3") + article("loyal", "social", ";;0;") +
       article("id", "social", "a1;;;") + article("free", "social") +
       article("flood", "social", ";<20;;") + article("never", "social", ";=5;;"));
  EXPECT_EQ(ids(store()->m_reqArticles), (std::vector<std::string>{"week", "loyal", "id"}));
  EXPECT_EQ(ids(store()->m_noReqArticles), std::vector<std::string>{"free"});
  EXPECT_EQ(ids(store()->m_floodgateArticles), (std::vector<std::string>{"flood", "never"}));
  EXPECT_EQ(ArticleManager::NUMBER_OF_ARTICLES, 6);
}

// ">30" opens at a score of 30 and "<20" at 10, and each opened article is appended to the free
// pool. "=5" never holds, so that article stays behind.
TEST_F(ArticleStore, FloodgatesOpenWhenTheRebelScorePasses) {
  load(article("low", "social", ";<20;;") + article("high1", "social", ";>30;;") +
       article("high2", "social", ";>30;;") + article("never", "social", ";=5;;"));
  Profile::SetRebelScore(25);
  store()->checkFloodgateArticles();
  EXPECT_TRUE(store()->m_noReqArticles.empty());
  Profile::SetRebelScore(30);
  store()->checkFloodgateArticles();
  EXPECT_EQ(ids(store()->m_noReqArticles), (std::vector<std::string>{"high1", "high2"}));
  Profile::SetRebelScore(10);
  store()->checkFloodgateArticles();
  EXPECT_EQ(ids(store()->m_noReqArticles), (std::vector<std::string>{"high1", "high2", "low"}));
  EXPECT_EQ(ids(store()->m_floodgateArticles), std::vector<std::string>{"never"});
}

// A type test holds when its sum is at least each of the other three, so ties make several types
// true and all zeros make all four true.
TEST_F(ArticleStore, TypeTestsCountTiesForEveryTiedType) {
  load("");
  struct Case {
    int social, crime, industrial, celebrity;
    bool societal, isCrime, isIndustrial, isCelebrity;
  } cases[] = {
      {5, 5, 2, 0, true, true, false, false},
      {0, 0, 0, 0, true, true, true, true},
      {1, 0, 9, 0, false, false, true, false},
      {0, 0, 0, 3, false, false, false, true},
  };
  for (const auto& c : cases) {
    ArticleData a;
    a.socialSum = c.social;
    a.crimeSum = c.crime;
    a.industrialSum = c.industrial;
    a.celebritySum = c.celebrity;
    EXPECT_EQ(store()->isSocietal(a), c.societal);
    EXPECT_EQ(store()->isCrime(a), c.isCrime);
    EXPECT_EQ(store()->isIndustrial(a), c.isIndustrial);
    EXPECT_EQ(store()->isCelebrity(a), c.isCelebrity);
  }
}

// Expressions are taken as written. A leading space fails and so does an empty one, "a && c && zz"
// holds though zz was never pushed, and both mixes of || and && fail.
TEST_F(ArticleStore, IdExpressions) {
  load("");
  Profile::PushID("a");
  Profile::PushID("c");
  struct Case {
    const char* expression;
    bool holds;
  } cases[] = {
      {"a", true},       {"b", false},           {"a && c", true},       {"a && b", false},
      {"b && a", false}, {"a||b", true},         {"b || c", true},       {"b || d", false},
      {" a", false},     {"a && c && zz", true}, {"a || b && c", false}, {"b || a && d", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(store()->parseIDCheck(c.expression), c.holds) << c.expression;
}

// A comparison includes its bound, so ">10" and "<10" both hold at 10 and both tests hold at 0. A
// missing leading sign, a missing or non-numeric bound, or trailing text fails; a space after the
// sign is accepted.
TEST_F(ArticleStore, RebelPointExpressions) {
  load("");
  struct Case {
    int score;
    const char* expression;
    bool holds;
  } cases[] = {
      {10, ">10", true}, {9, ">10", false},  {10, "<10", true},   {11, "<10", false},
      {0, ">0", true},   {0, "<0", true},    {-5, "<0", true},    {50, "-1", false},
      {5, "> 5", true},  {50, "10>", false}, {50, "=10", false},  {50, ">", false},
      {50, ">x", false}, {0, ">x<5", false}, {16, ">0x10", true}, {20, ">-3", true},
  };
  for (const auto& c : cases) {
    Profile::SetRebelScore(c.score);
    EXPECT_EQ(store()->parseRebelPoints(c.expression), c.holds)
        << c.expression << " at " << c.score;
  }
}

// w3 waits for week 3 and a score of at least 5, and story waits for id a1. The getArticleDataBy*
// lookups leave the pools alone, so w3 is found again and again. findArticleByType removes what it
// returns: w3, then free, then nothing social is left.
TEST_F(ArticleStore, RequirementArticlesComeFirstWhenTheyHold) {
  load(article("free", "social") + article("w3", "social", ";>5;;3") +
       article("story", "crime", "a1;;;") + article("loyal", "industrial", ";;40;"));
  WeekManager::Reset();
  auto s = store();
  EXPECT_EQ(s->getArticleDataByRequirements(true, false, false, false), nullptr);
  for (int i = 0; i < 3; ++i) WeekManager::endWeek();
  EXPECT_EQ(s->getArticleDataByRequirements(true, false, false, false), nullptr);  // score 0
  Profile::SetRebelScore(5);
  EXPECT_EQ(s->getArticleDataByRequirements(true, false, false, false)->id, "w3");
  EXPECT_EQ(s->getArticleDataByRequirements(false, true, false, false), nullptr);
  Profile::PushID("a1");
  EXPECT_EQ(s->getArticleDataByRequirements(false, true, false, false)->id, "story");
  // A loyalist requirement is never compared: it only places the article.
  EXPECT_EQ(s->getArticleDataByRequirements(false, false, true, false)->id, "loyal");
  EXPECT_EQ(s->getArticleDataByWeek(false, false, false, false)->id, "w3");
  EXPECT_EQ(s->getArticleDataById(false, false, false, false)->id, "story");
  EXPECT_EQ(s->getArticleDataByRebelPoints(false, false, false, false)->id, "w3");
  EXPECT_EQ(s->findArticleByType(true, false, false, false)->id, "w3");
  EXPECT_EQ(s->findArticleByType(true, false, false, false)->id, "free");
  EXPECT_EQ(s->findArticleByType(true, false, false, false), nullptr);
  EXPECT_EQ(ids(s->m_reqArticles), (std::vector<std::string>{"story", "loyal"}));
}

// The index is the random value times the number of free articles of that type, rounded down. For
// example, 0.5 of three social articles gives 1.5, so s2, and 0.6 of two crime articles gives 1.2,
// so c2. Drawing never shrinks the pool.
TEST_F(ArticleStore, RandomDrawIsUniformOverTheArticlesOfTheRequestedType) {
  load(article("s1", "social") + article("c1", "crime") + article("s2", "social") +
       article("c2", "crime") + article("s3", "social"));
  struct Case {
    double r;
    bool crime;
    const char* id;
  } cases[] = {{0.0, false, "s1"}, {0.99, false, "s3"}, {0.5, false, "s2"},
               {0.0, true, "c1"},  {0.6, true, "c2"},   {0.4, true, "c1"}};
  for (const auto& c : cases) {
    randomSequence({c.r});
    auto a = store()->getArticleDataRandom(false, c.crime, false, false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, c.id) << c.r;
  }
  EXPECT_EQ(store()->getArticleDataRandom(false, false, true, false), nullptr);
  EXPECT_EQ(store()->m_noReqArticles.size(), 5u);
}

// In week 0, a request for seven gives four articles of any type in document order. From week 1
// the picks go by type, societal before crime, and skip articles already taken.
TEST_F(ArticleStore, WeeklySelectionPicksByTypeInOrder) {
  load(article("c1", "crime") + article("s1", "social") + article("i1", "industrial") +
       article("p1", "celebrity") + article("c2", "crime") + article("s2", "social") +
       article("i2", "industrial") + article("p2", "celebrity") + article("x1", "crime") +
       article("x2", "crime") + article("x3", "crime"));
  WeekManager::Reset();
  ArticleManager::randomizeActiveArticles(7);
  EXPECT_EQ(ArticleManager::getActiveArticleArray().size(), 4u);  // week 0: four of any type
  EXPECT_EQ(ids(ArticleManager::getActiveArticleArray()),
            (std::vector<std::string>{"c1", "s1", "i1", "p1"}));
  WeekManager::endWeek();
  ArticleManager::randomizeActiveArticles(2);
  EXPECT_EQ(ids(ArticleManager::getActiveArticleArray()), (std::vector<std::string>{"s2", "c2"}));
  ArticleManager::randomizeActiveArticles(0);
  EXPECT_TRUE(ArticleManager::getActiveArticleArray().empty());
  EXPECT_EQ(ArticleManager::getActiveArticleDataByIndex(0), nullptr);
}

// After a week has ended, the first four picks are one each of societal, crime, industrial and
// celebrity. The other three come from the leftovers in document order, so only indices 0 to 6
// give an article.
TEST_F(ArticleStore, SevenPicksAreSocietalCrimeIndustrialCelebrityThenAny) {
  load(article("p1", "celebrity") + article("i1", "industrial") + article("c1", "crime") +
       article("s1", "social") + article("x1", "crime") + article("x2", "social") +
       article("x3", "industrial"));
  WeekManager::Reset();
  WeekManager::endWeek();
  ArticleManager::randomizeActiveArticles(7);
  EXPECT_EQ(ids(ArticleManager::getActiveArticleArray()),
            (std::vector<std::string>{"s1", "c1", "i1", "p1", "x1", "x2", "x3"}));
  EXPECT_EQ(ArticleManager::getActiveArticleDataByIndex(6)->id, "x3");
  EXPECT_EQ(ArticleManager::getActiveArticleDataByIndex(7), nullptr);
  EXPECT_EQ(ArticleManager::getActiveArticleDataByIndex(-1), nullptr);
}

// An unfilled type throws that type's message, and the selection keeps the one empty slot seeded
// before the call. In week 0 a lone article cannot fill four any-type picks; five social articles
// in week 1 fail at the crime pick.
TEST_F(ArticleStore, RunningOutRaisesTheTypeMessageAndKeepsTheLastSelection) {
  struct Case {
    std::string doc;
    int weekEnds;
    const char* message;
  } cases[] = {
      {article("c", "crime") + article("i", "industrial"), 1,
       "ArticleManager:: Could not find Societal news"},
      {article("s", "social") + article("i", "industrial"), 1,
       "ArticleManager:: Could not find Crime news"},
      {article("s", "social") + article("c", "crime"), 1,
       "ArticleManager:: Could not find Industrial news"},
      {article("s", "social") + article("c", "crime") + article("i", "industrial"), 1,
       "ArticleManager:: Could not find Celebrity news"},
      {article("s", "social"), 0, "ArticleManager:: Could not find No Type news"},
  };
  for (const auto& c : cases) {
    load(c.doc);
    WeekManager::Reset();
    for (int i = 0; i < c.weekEnds; ++i) WeekManager::endWeek();
    store()->m_activeArticles = {nullptr};
    EXPECT_EQ(expectThrow([] { ArticleManager::randomizeActiveArticles(7); }), c.message);
    EXPECT_EQ(store()->m_activeArticles.size(), 1u);
  }
  load(article("s1", "social") + article("s2", "social") + article("s3", "social") +
       article("s4", "social") + article("s5", "social"));
  WeekManager::Reset();
  WeekManager::endWeek();
  EXPECT_EQ(expectThrow([] { ArticleManager::randomizeActiveArticles(5); }),
            "ArticleManager:: Could not find Crime news");
}

// At score 0, ">0" holds, and with loyalistReq set r1 and r2 enter the requirement pool after id
// and w0. The priority pick takes the week article, then the id article, then just one by-points
// article, then a free one, and then an empty slot, which leaves r2 in the pool.
TEST_F(ArticleStore, PriorityTakesWeekThenIdThenOneByRebelPointsThenRandom) {
  load(article("r1", "social", ";>0;;") + article("r2", "social", ";>0;;") +
       article("id", "social", "k;;;") + article("w0", "social", ";;;0") +
       article("free", "social"));
  // The by-points articles also carry a week of their own so that they sit in the
  // requirement pool; here they are floodgate articles, so move them by hand.
  WeekManager::Reset();
  Profile::PushID("k");
  auto s = store();
  for (auto& a : s->m_floodgateArticles) a->loyalistReq = 1;
  s->checkFloodgateArticles();
  EXPECT_EQ(ids(s->m_reqArticles), (std::vector<std::string>{"id", "w0", "r1", "r2"}));
  s->getArticleDataByPriority(5);
  EXPECT_EQ(ids(s->m_activeArticles), (std::vector<std::string>{"w0", "id", "r1", "free", "none"}));
  EXPECT_EQ(ids(s->m_reqArticles), std::vector<std::string>{"r2"});
}

// A week-0 pick of four empties the free pool, and Reset clears the selection and rereads all four
// articles.
TEST_F(ArticleStore, ResetReadsTheDocumentAfresh) {
  load(article("s1", "social") + article("s2", "social") + article("s3", "social") +
       article("s4", "social"));
  WeekManager::Reset();
  ArticleManager::randomizeActiveArticles(4);
  EXPECT_EQ(ArticleManager::getActiveArticleArray().size(), 4u);
  EXPECT_TRUE(store()->m_noReqArticles.empty());
  ArticleManager::Reset();
  EXPECT_TRUE(ArticleManager::getActiveArticleArray().empty());
  EXPECT_EQ(store()->m_noReqArticles.size(), 4u);
}

}  // namespace
