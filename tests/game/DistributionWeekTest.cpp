// The week's arithmetic on the bare model: fixed profiles and laid-out pages in, sales, stock,
// popularity, opinion and the rebel and loyalist changes out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/distribution/ShareBalance.h"
#include "game/distribution/WeekComputation.h"
#include "game/model/ProfileData.h"
#include "tests/game/ModelTestSupport.h"

namespace week = components::distribution::week;
using components::distribution::balanceShares;
using components::distribution::capFill;
using components::distribution::ShareArray;

namespace {

constexpr int NORTH = 0, WEST = 1, EAST = 2, SOUTH = 3;

struct Sums {
  int social = 0, crime = 0, industrial = 0, celebrity = 0, rebel = 0, loyalist = 0;
};

class DistributionWeekTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    documents.text(ArticleManager::DOCUMENT, "");
    documents.text(JournalistManager::DOCUMENT,
                   "Name;Alignment;Suspicion;Perks\nAnne;0;0;a\nFrank;0;0;f\nPhil;0;0;p\n"
                   "Julie;0;0;j\n");
    documents.publish();
    ArticleManager::getActiveArticleArray().clear();
  }

  // Adds an article of the week with these point sums; gives its index.
  static int addArticle(const Sums& s, const std::string& id = "a") {
    auto a = std::make_shared<ArticleData>();
    a->id = id;
    a->socialSum = s.social;
    a->crimeSum = s.crime;
    a->industrialSum = s.industrial;
    a->celebritySum = s.celebrity;
    a->rebelSum = s.rebel;
    a->loyalistSum = s.loyalist;
    auto& list = ArticleManager::getActiveArticleArray();
    list.push_back(a);
    return static_cast<int>(list.size()) - 1;
  }
};

TEST_F(DistributionWeekTest, FirstWeekSalesAreCappedByThePapersSent) {
  // Social 100 on the first page: social = 100 * 5.0 / 1 / 100 = 5.0, so the east and south
  // want far more than the 40,000 papers each is sent; north and west read no social news.
  const int a = addArticle({.social = 100});
  week::computeWeek({a}, {0, 0, 0.5, 0.5});

  auto weekly = Profile::GetWeeklyData();
  EXPECT_DOUBLE_EQ(weekly->soldEast, 40000 / 225000.0);
  EXPECT_DOUBLE_EQ(weekly->soldSouth, 40000 / 300000.0);
  EXPECT_DOUBLE_EQ(weekly->soldNorth, 0);
  EXPECT_DOUBLE_EQ(weekly->distributedEast, 40000 / 225000.0);
  EXPECT_DOUBLE_EQ(weekly->distributedNorth, 0);
  // Stock: 80,000 sold * 0.5 + 20,000.
  EXPECT_EQ(Profile::GetPaperTokenCount(), 60000);
  // First week: the new popularity is the part of the district that bought the paper.
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(EAST), 40000 / 225000.0);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(SOUTH), 40000 / 300000.0);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(EAST + 4), 0);
  // The record keeps the popularity and opinion the week started with.
  EXPECT_EQ(weekly->districtsPop, (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(weekly->districtsOp, (std::vector<double>{0, 0, 0, 0}));
  // No rebel points: no change of opinion, yet the previous-opinion entries are written.
  Profile::SetDistrictOpinion(EAST + 4, 0.7);
  week::computeWeek({a}, {0, 0, 0.5, 0.5});
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(EAST + 4), 0);
}

TEST_F(DistributionWeekTest, DemandLimitsSalesWhenMorePapersAreSent) {
  // Social 1: east demand 0.05 * 1.02 * 225,000 / 7 = 1639.29, peaked by
  // (2 - 1639.29 / 225,000) to 3266.6, sold 3266 of the 80,000 sent.
  const int a = addArticle({.social = 1});
  week::computeWeek({a}, {0, 0, 1, 0});
  EXPECT_DOUBLE_EQ(Profile::GetWeeklyData()->soldEast, 3266 / 225000.0);
  EXPECT_EQ(Profile::GetPaperTokenCount(), 21633);  // 3266 * 0.5 + 20,000, truncated
}

TEST_F(DistributionWeekTest, OldReadersSlowTheChangeOfPopularity) {
  // East starts at popularity 0.1: demand (0.051 + 0.025) * 225,000 / 7 * 1.1 = 2687.1,
  // peaked to 5342. Reach = (22,500 old readers + (5342 - 22,500) / 2) / 225,000.
  // South also starts at 0.1 but is sent nothing: it keeps half its old readers.
  Profile::SetDistrictPopularity(EAST, 0.1);
  Profile::SetDistrictPopularity(SOUTH, 0.1);
  const int a = addArticle({.social = 1});
  week::computeWeek({a}, {0, 0, 1, 0});
  EXPECT_DOUBLE_EQ(Profile::GetWeeklyData()->soldSouth, 0);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(EAST), 0.1 + 13921 / 225000.0);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(EAST + 4), 0.1);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(SOUTH), 0.1 + 15000 / 300000.0);
  EXPECT_EQ(Profile::GetWeeklyData()->districtsPop, (std::vector<double>{0, 0, 0.1, 0.1}));
}

TEST_F(DistributionWeekTest, RebelPointsMoveTheReachedDistrictsAndTheScores) {
  GlobalVars::LOYALIST_POSITIVE_MULTIPLIER = 0.5;
  const int a = addArticle({.social = 100, .rebel = 30, .loyalist = 10});
  auto before = Profile::GetWeeklyData();
  week::computeWeek({a}, {0, 0, 0.5, 0.5});

  // Reach S = 40,000 / 225,000 + 40,000 / 300,000 = 0.3111; rebel change =
  // round(300 * S) = 93, shared between east and south by their reach.
  const double east = 40000 / 225000.0, south = 40000 / 300000.0, total = east + south;
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(EAST), east / total * 93 / 100);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(SOUTH), south / total * 93 / 100);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(NORTH), 0);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(WEST), 0);
  auto weekly = Profile::GetWeeklyData();
  // Loyalist: round(100 * S) = 31, times 0.5 = 15.5, rounded half up.
  EXPECT_EQ(weekly->loyalistDelta, 16);
  // Rebel delta brings the score to the average opinion times 200: 46.5 rounds to 47.
  EXPECT_EQ(weekly->rebelDelta, 47);
  EXPECT_EQ(Profile::GetLastWeekData(), before);
}

TEST_F(DistributionWeekTest, NoReachMeansNoChangeOfOpinionOrScores) {
  // Everything is sent north, whose readers take no social news: nothing sells.
  Profile::SetDistrictOpinion(NORTH, 0.3);
  const int a = addArticle({.social = 100, .rebel = 30, .loyalist = 10});
  week::computeWeek({a}, {1, 0, 0, 0});
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(NORTH), 0.3);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictOpinion(NORTH + 4), 0.3);
  EXPECT_EQ(Profile::GetPaperTokenCount(), week::MINIMUM_TOKEN_COUNT);
  // A loyalist change of 0 takes the negative multiplier and stays 0.
  GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER = 3;
  week::computeWeek({a}, {1, 0, 0, 0});
  EXPECT_EQ(Profile::GetWeeklyData()->loyalistDelta, 0);
}

TEST_F(DistributionWeekTest, AnEmptyPageStillTakesUpItsPlace) {
  // Social 100 on pages 1 and 3: weights 1.0 and 0.8 (not 0.9) for the bars.
  const int first = addArticle({.social = 100});
  const int third = addArticle({.social = 100, .crime = 20});
  auto fills = week::paperOrientation({first, -1, third});
  EXPECT_DOUBLE_EQ(fills[0], (100 * 1.0 + 100 * 0.8) / 20);
  EXPECT_DOUBLE_EQ(fills[3], 20 * 0.8 / 20);
  EXPECT_DOUBLE_EQ(fills[1], 0);
  // A page naming no article of the week counts as empty.
  EXPECT_DOUBLE_EQ(week::paperOrientation({first, 99})[0], 100 / 20.0);

  struct Case {
    int position;
    double week, orientation;
  } cases[] = {{0, 5.0, 1.0}, {1, 4.5, 0.9}, {2, 4.0, 0.8}, {3, 3.5, 0.7}, {4, 0, 0}, {9, 0, 0}};
  GlobalVars::DISTRICT_MULTIPLIER = 2;
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(week::weekPageWeight(c.position), c.week * 2) << c.position;
    EXPECT_DOUBLE_EQ(week::orientationPageWeight(c.position), c.orientation * 2) << c.position;
  }
}

TEST_F(DistributionWeekTest, APaperWithoutArticlesIsRefusedBeforeAnythingChanges) {
  auto weekly = Profile::GetWeeklyData();
  Profile::SetDistrictPopularity(EAST, 0.2);
  EXPECT_EQ(expectThrow([] { week::computeWeek({-1, -1}, {0.5, 0.5, 0, 0}); }),
            "Need at least 1 article in the paper!");
  EXPECT_EQ(expectThrow([] { week::computeWeek({}, {0.5, 0.5, 0, 0}); }),
            "Need at least 1 article in the paper!");
  EXPECT_EQ(Profile::GetWeeklyData(), weekly);
  EXPECT_EQ(Profile::GetPaperTokenCount(), GlobalVars::STARTING_PAPERS);
  EXPECT_DOUBLE_EQ(Profile::GetDistrictPopularity(EAST), 0.2);
}

TEST_F(DistributionWeekTest, OpinionSalesFactor) {
  struct Case {
    double opinion, lean, factor;
  } cases[] = {{0.4, 0.4, 1.02}, {0.0, 1.2, 0.9}, {1.0, -0.2, 0.9}, {0.2, 0.0, 1.0}, {0, 0.5, 0.97}};
  for (const Case& c : cases) {
    Profile::SetDistrictOpinion(WEST, c.opinion);
    EXPECT_NEAR(week::salesFromOpinion(WEST, c.lean), c.factor, 1e-12)
        << c.opinion << " " << c.lean;
  }
}

TEST_F(DistributionWeekTest, DemandPeaksAtThePopulation) {
  // A paper the whole district wants sells to all; past that, fewer, and at twice the
  // population or more, none.
  const double P = 1000;
  struct Case {
    double demand, sold;
  } cases[] = {{P, P}, {1.5 * P, 0.75 * P}, {2 * P, 0}, {3 * P, 0}, {-50, 0}, {100, 190}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(week::shapeDemand(c.demand, P), c.sold) << c.demand;
}

TEST_F(DistributionWeekTest, MorePapersThanPeopleFillTheDistrictsRowAndNoMore) {
  // 80,000 papers all to the north (75,000 people): sales stay within the people, and the
  // share of the district reached is shown full, not over full.
  const int a = addArticle({.industrial = 100, .celebrity = 100});
  week::computeWeek({a}, {1, 0, 0, 0});
  auto weekly = Profile::GetWeeklyData();
  EXPECT_DOUBLE_EQ(weekly->distributedNorth, 1.0);
  EXPECT_LE(weekly->soldNorth, 1.0);
  EXPECT_GT(weekly->soldNorth, 0.0);
}

TEST_F(DistributionWeekTest, TheTurnEndsOnlyWithSomethingDistributedAndPrinted) {
  struct Case {
    ShareArray shares;
    int filled;
    bool ends;
  } cases[] = {{{0.005, 0, 0, 0}, 1, false},
               {{0, 0, 0, 0}, 3, false},
               {{0.01, 0, 0, 0}, 1, true},
               {{0.25, 0.25, 0.25, 0.25}, 0, false},
               {{0.5, 0, 0, 0.5}, 2, true}};
  for (const Case& c : cases)
    EXPECT_EQ(week::canEndTurn(c.shares, c.filled), c.ends) << c.shares[0] << " " << c.filled;
}

TEST_F(DistributionWeekTest, PrintedArticlesLeaveTheirIdsAndStruckLinesAreMarked) {
  auto article = [](const std::string& id) {
    auto a = std::make_shared<ArticleData>();
    a->id = id;
    for (auto [lineId, struck] : {std::pair{"1", false}, std::pair{"2", true}}) {
      auto line = std::make_shared<ArticleLineData>();
      line->id = id + lineId;
      line->scratched = struck;
      a->content.push_back(line);
    }
    return a;
  };
  JournalistManager::Get(0)->set_article(article("anne"));
  JournalistManager::Get(1)->set_article(article("frank"));
  JournalistManager::Get(1)->set_resigned(true);
  // Phil holds no article.
  JournalistManager::Get(3)->set_article(article("julie"));
  week::recordJournalistArticles();
  EXPECT_EQ(Profile::Instance()->profileData.ids,
            (std::vector<std::string>{"anne", "anne1", "!anne2", "julie", "julie1", "!julie2"}));

  // Appending one article keeps only the lines still standing.
  Profile::Instance()->profileData.ids.clear();
  week::appendArticleIds(*article("x"));
  EXPECT_EQ(Profile::Instance()->profileData.ids, (std::vector<std::string>{"x", "x1"}));
}

TEST(DistributionShares, OneLargeJumpNeverLeavesMoreThanTheWholeStock) {
  // The north slider jumps to 100 % over 30, 30 and 20: the others give way to nothing.
  ShareArray shares{1.0, 0.3, 0.3, 0.2};
  balanceShares(shares, 0);
  EXPECT_EQ(shares, (ShareArray{1.0, 0, 0, 0}));

  // A share that reaches 0 stays there while the others keep falling together.
  shares = {0.6, 0.3, 0.3, 0.02};
  balanceShares(shares, 0);
  const double sum = shares[0] + shares[1] + shares[2] + shares[3];
  EXPECT_DOUBLE_EQ(shares[0], 0.6);
  EXPECT_EQ(shares[3], 0);
  EXPECT_DOUBLE_EQ(shares[1], shares[2]);
  EXPECT_LE(sum, 1.0);
  EXPECT_GT(sum, 1.0 - 2 * components::distribution::SHARE_GIVE_STEP);

  // Within the stock nothing moves.
  shares = {0.1, 0.2, 0.3, 0.4};
  balanceShares(shares, 2);
  EXPECT_EQ(shares, (ShareArray{0.1, 0.2, 0.3, 0.4}));
}

TEST(DistributionShares, CapBarsShowWhatTheOthersHold) {
  struct Case {
    double own, sum, cap;
  } cases[] = {{0.3, 1.0, 0.7}, {0.25, 0.5, 0.25}, {0, 0, 0}, {0.333, 0.999, 0.67}};
  for (const Case& c : cases) EXPECT_NEAR(capFill(c.own, c.sum), c.cap, 1e-12) << c.own;
}

}  // namespace
