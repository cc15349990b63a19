/*
 * Turns the week's pages and district shares into the stored weekly results. `computeWeek` reads
 * each district's popularity and opinion and weights the articles by page position. It derives
 * each district's demand, caps sales at the papers sent, and writes the distributed and sold
 * fractions and the next paper stock. It then writes popularity, opinion and the rebel and
 * loyalist deltas, and files the previous weekly data as last week's. In the district popularity
 * and opinion slots, index d + 4 holds the value from before this update.
 */
#include "game/distribution/WeekComputation.h"

#include <cmath>

#include "game/model/ArticleManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/Profile.h"
#include "game/model/ProfileData.h"

namespace components::distribution::week {

namespace {

constexpr int DISTRICTS = 4;

double roundHalfUp(double value) {
  return std::floor(value + 0.5);
}

// The two article types each district reads (social, industrial, celebrity, crime indexes).
enum Type { SOCIAL = 0, INDUSTRIAL = 1, CELEBRITY = 2, CRIME = 3 };
constexpr std::array<std::array<Type, 2>, DISTRICTS> DISTRICT_TYPES = {{
    {CELEBRITY, INDUSTRIAL},  // north
    {CELEBRITY, CRIME},       // west
    {INDUSTRIAL, SOCIAL},     // east
    {CRIME, SOCIAL},          // south
}};

// Pages past the fourth weigh 0. Their articles still add rebel points and count as articles in
// `computeWeek`.
double tableWeight(const double (&table)[4], int position) {
  if (position < 0 || position >= 4) return 0;
  return table[position] * GlobalVars::DISTRICT_MULTIPLIER;
}

// Calls `visit(article, weight)` for each page naming an article of the week. An empty page
// still takes up its position, so the pages after it weigh as their place says.
template <typename Visit>
void walkPages(const std::vector<int>& pageArticles, double (*weight)(int), Visit visit) {
  for (size_t position = 0; position < pageArticles.size(); ++position) {
    if (pageArticles[position] < 0) continue;
    ArticlePtr article = ArticleManager::getActiveArticleDataByIndex(pageArticles[position]);
    if (!article) continue;
    visit(*article, weight(static_cast<int>(position)));
  }
}

}  // namespace

double population(int district) {
  switch (district) {
    case 0: return NORTH_PEOPLE;
    case 1: return WEST_PEOPLE;
    case 2: return EAST_PEOPLE;
    case 3: return SOUTH_PEOPLE;
    default: return 0;
  }
}

double weekPageWeight(int position) {
  static const double table[4] = {5.0, 4.5, 4.0, 3.5};
  return tableWeight(table, position);
}

double orientationPageWeight(int position) {
  static const double table[4] = {1.0, 0.9, 0.8, 0.7};
  return tableWeight(table, position);
}

// Demand 500 among 1000 people becomes 500 × 1.5 = 750. Demand equal to the population stays
// there, and above twice the population the factor turns negative and clamps to 0.
double shapeDemand(double demand, double people) {
  demand *= 2 - demand / people;
  demand = demand < 0 ? 0 : (demand > people ? people : demand);
  return std::floor(demand);
}

// The closer the district's opinion is to the paper's lean, the larger the factor; a gap equal to
// OPINION_THRESHOLD gives exactly 1.
double salesFromOpinion(int district, double rebelLean) {
  return (OPINION_THRESHOLD - std::fabs(Profile::GetDistrictOpinion(district) - rebelLean)) / 10 +
         1;
}

// The current opinion is saved in slot district + 4 before it changes. A total of 0 leaves the
// opinion unchanged.
void newDistrictOpinion(int district, double share, double total, double rebelChange) {
  const double ratio = total > 0 ? share / total : 0;
  const double current = Profile::GetDistrictOpinion(district);
  Profile::SetDistrictOpinion(district + DISTRICTS, current);
  Profile::SetDistrictOpinion(district, current + ratio * rebelChange / 100);
}

std::array<double, 4> paperOrientation(const std::vector<int>& pageArticles) {
  std::array<double, 4> sums{};
  walkPages(pageArticles, &orientationPageWeight, [&](const ArticleData& a, double w) {
    sums[SOCIAL] += a.socialSum * w;
    sums[INDUSTRIAL] += a.industrialSum * w;
    sums[CELEBRITY] += a.celebritySum * w;
    sums[CRIME] += a.crimeSum * w;
  });
  for (double& sum : sums) sum /= 20;
  return sums;
}

void computeWeek(const std::vector<int>& pageArticles, const Shares& shares) {
  std::vector<double> pops, ops;
  for (int d = 0; d < DISTRICTS; ++d) {
    pops.push_back(Profile::GetDistrictPopularity(d));
    ops.push_back(Profile::GetDistrictOpinion(d));
  }
  auto weekly = Profile::createWeeklyData(pops, ops);

  std::array<double, 4> mix{};
  double rebel = 0;
  int articles = 0;
  walkPages(pageArticles, &weekPageWeight, [&](const ArticleData& a, double w) {
    mix[SOCIAL] += a.socialSum * w;
    mix[CRIME] += a.crimeSum * w;
    mix[INDUSTRIAL] += a.industrialSum * w;
    mix[CELEBRITY] += a.celebritySum * w;
    rebel += a.rebelSum;
    ++articles;
    weekly->rebelDelta += a.rebelSum;
    weekly->loyalistDelta += a.loyalistSum;
  });
  weekly->rebelDelta *= 10;
  weekly->loyalistDelta *= 10;
  // Thrown before any district value or weekly data is written to Profile.
  if (articles == 0) throw NoArticleInPaper();

  // Averaged per article, not per page, then scaled by the type's maximum points.
  for (double& type : mix) type = type / articles / MAX_ARTICLE_TYPE_POINTS;
  const double rebelLean = rebel / articles / MAX_REBEL_POINTS;

  std::array<double, DISTRICTS> figure{};
  for (int d = 0; d < DISTRICTS; ++d) {
    const double popularity = pops[static_cast<size_t>(d)];
    const double people = population(d);
    double demand = mix[DISTRICT_TYPES[d][0]] + mix[DISTRICT_TYPES[d][1]];
    demand *= salesFromOpinion(d, rebelLean);
    demand += 0.25 * popularity;
    demand *= people;
    demand = demand / 7.0 * (popularity + 1.0);
    figure[static_cast<size_t>(d)] = shapeDemand(demand, people);
  }

  const double stock = Profile::GetPaperTokenCount();
  std::array<double, DISTRICTS> sent{};
  double totalSold = 0;
  for (int d = 0; d < DISTRICTS; ++d) {
    const size_t i = static_cast<size_t>(d);
    sent[i] = shares[i] * stock;
    double sold = figure[i];
    // Sales are capped at the papers sent and floored; `sent` itself stays fractional.
    sold = sold < 0 ? 0 : (sold > sent[i] ? sent[i] : sold);
    figure[i] = std::floor(sold);
    totalSold += figure[i];
  }
  // What the boards show is the part of the district reached; a district sent more papers than
  // it has people is full, not more than full.
  auto heldToRow = [](double fraction) { return fraction > 1 ? 1.0 : fraction; };
  weekly->distributedNorth = heldToRow(sent[0] / NORTH_PEOPLE);
  weekly->distributedWest = heldToRow(sent[1] / WEST_PEOPLE);
  weekly->distributedEast = heldToRow(sent[2] / EAST_PEOPLE);
  weekly->distributedSouth = heldToRow(sent[3] / SOUTH_PEOPLE);
  // Next week's stock is half of the total sold plus MINIMUM_TOKEN_COUNT, so 30,000 sold gives
  // 15,000 plus that minimum.
  Profile::SetPaperTokenCount(static_cast<int>(totalSold * 0.5 + MINIMUM_TOKEN_COUNT));
  weekly->soldNorth = figure[0] / NORTH_PEOPLE;
  weekly->soldWest = figure[1] / WEST_PEOPLE;
  weekly->soldEast = figure[2] / EAST_PEOPLE;
  weekly->soldSouth = figure[3] / SOUTH_PEOPLE;

  double totalReach = 0;
  for (int d = 0; d < DISTRICTS; ++d) {
    const size_t i = static_cast<size_t>(d);
    const double people = population(d);
    const double oldReaders = pops[i] * people;
    // Reach moves halfway from last week's readers toward this week's sales. With 400 readers of
    // 1000 and 600 sold, it is (400 + 100) / 1000 = 0.5.
    figure[i] = oldReaders == 0 ? figure[i] / people
                                : (oldReaders + (figure[i] - oldReaders) * 0.5) / people;
    totalReach += figure[i];
  }
  // Old values must be copied to slots 4–7 before the next loop overwrites slots 0–3.
  for (int d = 0; d < DISTRICTS; ++d)
    Profile::SetDistrictPopularity(d + DISTRICTS, Profile::GetDistrictPopularity(d));
  // The stored popularity grows by the reach just computed.
  for (int d = 0; d < DISTRICTS; ++d)
    Profile::SetDistrictPopularity(d, figure[static_cast<size_t>(d)] +
                                          Profile::GetDistrictPopularity(d));

  const double rebelChange = roundHalfUp(weekly->rebelDelta * totalReach);
  double loyalist = roundHalfUp(weekly->loyalistDelta * totalReach);
  // Zero takes the negative multiplier.
  loyalist *= loyalist > 0 ? GlobalVars::LOYALIST_POSITIVE_MULTIPLIER
                           : GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER;
  weekly->loyalistDelta = roundHalfUp(loyalist);

  for (int d = 0; d < DISTRICTS; ++d)
    newDistrictOpinion(d, figure[static_cast<size_t>(d)], totalReach, rebelChange);

  double opinionSum = 0;
  for (int d = 0; d < DISTRICTS; ++d) opinionSum += Profile::GetDistrictOpinion(d);
  // Compares the mean district opinion, scaled by 200, with the current rebel score.
  weekly->rebelDelta = roundHalfUp(opinionSum * 0.25 * 200.0 - Profile::GetRebelScore());

  // The previous weekly data becomes last week's before the new record replaces it.
  Profile::SetLastWeekData(Profile::GetWeeklyData());
  Profile::SetWeeklyData(weekly);
}

bool canEndTurn(const Shares& shares, int filledPages) {
  double sum = 0;
  for (double share : shares) sum += share;
  // Shares under one percent in total, or no filled page, block the end of the turn.
  return sum >= 0.01 && filledPages > 0;
}

// Scratched lines are recorded with a "!" prefix, whereas `appendArticleIds` leaves them out.
void recordPrintedArticle(const ArticleData& article) {
  Profile::PushID(article.id);
  for (const auto& line : article.content)
    if (line) Profile::PushID(line->scratched ? "!" + line->id : line->id);
}

void appendArticleIds(const ArticleData& article) {
  Profile::PushID(article.id);
  for (const auto& line : article.content)
    if (line && !line->scratched) Profile::PushID(line->id);
}

void recordJournalistArticles() {
  // Journalists 0 to 3 are checked; missing or resigned ones and those without an article add
  // nothing.
  for (int j = 0; j < DISTRICTS; ++j) {
    auto journalist = JournalistManager::Get(j);
    if (!journalist || journalist->get_resigned()) continue;
    ArticlePtr article = journalist->get_article();
    if (article) recordPrintedArticle(*article);
  }
}

}  // namespace components::distribution::week
