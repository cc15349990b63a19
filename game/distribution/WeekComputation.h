#pragma once
// The week's arithmetic behind "send to stores": the laid-out pages and the player's split of
// the stock become papers sold, next week's stock, new district popularity and opinion and the
// week's rebel and loyalist changes, written into the profile. Kept apart from the overlay's
// sprites so that it runs (and is tested) on the bare model.
//
// Districts are indexed north 0, west 1, east 2, south 3 throughout.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model/ArticleData.h"

namespace components::distribution::week {

inline constexpr double NUM_PEOPLE = 750000;
inline constexpr double NORTH_PEOPLE = 75000;
inline constexpr double WEST_PEOPLE = 150000;
inline constexpr double SOUTH_PEOPLE = 300000;
inline constexpr double EAST_PEOPLE = 225000;
inline constexpr double MAX_REBEL_POINTS = 300;
inline constexpr double MAX_ARTICLE_TYPE_POINTS = 100;
inline constexpr double OPINION_THRESHOLD = 0.2;
inline constexpr int MINIMUM_TOKEN_COUNT = 20000;
inline constexpr const char* NO_ARTICLE_MESSAGE = "Need at least 1 article in the paper!";

// Raised by `computeWeek` when no page holds an article; nothing in the profile has changed.
class NoArticleInPaper : public std::runtime_error {
 public:
  NoArticleInPaper() : std::runtime_error(NO_ARTICLE_MESSAGE) {}
};

using Shares = std::array<double, 4>;

double population(int district);

// Weight of the page at `position` (0 first) for the week and for the orientation bars, both
// scaled by the district multiplier; 0 from the fifth page on.
double weekPageWeight(int position);
double orientationPageWeight(int position);

// The district's sales factor: 1.02 at its own opinion, 1 at a distance of 0.2, 0.01 less
// for every further 0.1.
double salesFromOpinion(int district, double rebelLean);

// A district's demand D of P people after it peaks at the population: D * (2 - D / P),
// then held to 0..P and rounded down.
double shapeDemand(double demand, double people);

// Moves the district's opinion by its part (share / total) of the rebel change, keeping the
// old value as last week's.
void newDistrictOpinion(int district, double share, double total, double rebelChange);

// The orientation bars' fills (social, industrial, celebrity, crime) for pages naming
// articles of the week by index (-1 empty).
std::array<double, 4> paperOrientation(const std::vector<int>& pageArticles);

// Runs the whole week on the profile. `pageArticles`: each page's article index in order;
// `shares`: each district's fraction of the stock. Raises NoArticleInPaper.
void computeWeek(const std::vector<int>& pageArticles, const Shares& shares);

// The turn may end only when something is distributed and a page is filled.
bool canEndTurn(const Shares& shares, int filledPages);

// The ids a printed article leaves in the profile: its own, then each line's, a struck line's
// prefixed with "!" so later weeks can tell printed from struck text.
void recordPrintedArticle(const ArticleData& article);
// The article's id and the ids of its lines still standing.
void appendArticleIds(const ArticleData& article);
// `recordPrintedArticle` for each working journalist's article.
void recordJournalistArticles();

}  // namespace components::distribution::week
