/*
 * Holds the article pool as a lazily created singleton and deals out articles for each week.
 * Construction loads the articles document and sorts each article into one of three pools: those
 * with a week, loyalist or ID requirement; those whose only requirement is a rebel score
 * (floodgate); and those with none. It then totals each article's scores from its unscratched
 * lines. Each draw first releases floodgate articles whose rebel test now passes. Every slot then
 * prefers a qualifying requirement article and falls back to a random free one, and the chosen
 * article is removed from its pool so it is never dealt twice.
 */
#include "game/model/ArticleManager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "game/model/ArticleCSVImporter.h"
#include "game/model/ByName.h"
#include "game/model/ModelRandom.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "runtime/Number.h"

// Counts the articles placed in pools by the last sortArticlesByReq; it is reset there and not
// when articles are dealt.
int ArticleManager::NUMBER_OF_ARTICLES = 0;
std::shared_ptr<ArticleManager> ArticleManager::m_instance;

ArticleManager::ArticleManager() {
  sortArticlesByReq(importers::ArticleCSVImporter::LoadFromCSV(DOCUMENT));
}

// Created on first use. Reset replaces it with a freshly loaded manager, and Drop discards it so
// the next call loads again.
std::shared_ptr<ArticleManager> ArticleManager::instance() {
  if (!m_instance) m_instance = std::make_shared<ArticleManager>();
  return m_instance;
}

ArticlePtr ArticleManager::getActiveArticleDataByIndex(int index) {
  // Unlike the other static accessors, this one never creates the manager: it returns null before
  // the first instance exists or for an index outside the active list.
  if (!m_instance) return nullptr;
  const auto& active = m_instance->m_activeArticles;
  if (index < 0 || index >= static_cast<int>(active.size())) return nullptr;
  return active[index];
}

ArticleArray& ArticleManager::getActiveArticleArray() {
  return instance()->m_activeArticles;
}

void ArticleManager::randomizeActiveArticles(int count) {
  instance()->onRandomizeActiveArticles(count);
}

ArticleArray ArticleManager::GetArticleArray(int count) {
  return instance()->getArticleArray(count);
}

void ArticleManager::Reset() {
  m_instance = std::make_shared<ArticleManager>();
}

void ArticleManager::Drop() {
  m_instance.reset();
}

// A rebel-score requirement is not counted here, and an empty idReq means no ID requirement.
bool ArticleManager::hasRequirement(const ArticleData& a) {
  return a.weekReq > -1 || a.loyalistReq > -1 || a.idReq != "";
}

// Removes only the first match, compared by pointer; a pool without the article is left unchanged.
void ArticleManager::removeFrom(ArticleArray& pool, const ArticlePtr& a) {
  auto it = std::find(pool.begin(), pool.end(), a);
  if (it != pool.end()) pool.erase(it);
}

namespace {
// Cells hold any 32-bit value, so a total of two can leave the int range: it stops at the end
// of the range instead.
void addClamped(int& sum, int value) {
  // e.g. a sum of 2147483000 plus 1000 gives 2147483647 instead of wrapping around.
  sum = static_cast<int>(std::clamp<int64_t>(int64_t{sum} + value, INT32_MIN, INT32_MAX));
}
}  // namespace

void ArticleManager::sortArticlesByReq(const ArticleArray& articles) {
  NUMBER_OF_ARTICLES = 0;
  for (const auto& article : articles) {
    for (auto& line : article->content) {
      // A line whose id has "b" as its second dot-separated piece, e.g. "12.b", starts scratched
      // and is left out of the sums; "12" and "12.a" are not scratched.
      auto pieces = rt::split(line->id, ".");
      if (pieces.size() >= 2 && pieces[1] == "b") line->scratched = true;
    }
    // The order of the tests decides the pool: any week, loyalist or ID requirement wins even
    // alongside a rebel requirement, so only an article whose sole requirement is a rebel score is
    // held back in the floodgate pool.
    if (hasRequirement(*article))
      m_reqArticles.push_back(article);
    else if (article->rebelReq == "-1")
      m_noReqArticles.push_back(article);
    else
      m_floodgateArticles.push_back(article);
  }
  // Only seven of the sums are filled; north, south, west, east and sensation are not totalled.
  // Each article adds one to NUMBER_OF_ARTICLES whatever its pool.
  for (auto* pool : {&m_noReqArticles, &m_reqArticles, &m_floodgateArticles}) {
    for (auto& a : *pool) {
      for (const auto& line : a->content) {
        if (line->scratched) continue;
        addClamped(a->rebelSum, line->rebel);
        addClamped(a->loyalistSum, line->loyalist);
        addClamped(a->crimeSum, line->crime);
        addClamped(a->celebritySum, line->celebrity);
        addClamped(a->industrialSum, line->industrial);
        addClamped(a->socialSum, line->social);
        addClamped(a->politicalSum, line->political);
      }
      ++NUMBER_OF_ARTICLES;
    }
  }
}

void ArticleManager::onRandomizeActiveArticles(int count) {
  // Replaces the active list rather than adding to it.
  m_activeArticles = getArticleArray(count);
}

ArticleArray ArticleManager::getArticleArray(int count) {
  struct Slot {
    TypeRequest type;
    const char* missing;
  };
  // Week 0 takes four of any type, whatever the count; later weeks one of each type first.
  static const Slot typed[] = {
      {{true, false, false, false}, "ArticleManager:: Could not find Societal news"},
      {{false, true, false, false}, "ArticleManager:: Could not find Crime news"},
      {{false, false, true, false}, "ArticleManager:: Could not find Industrial news"},
      {{false, false, false, true}, "ArticleManager:: Could not find Celebrity news"},
  };
  static const Slot open = {{false, false, false, false},
                            "ArticleManager:: Could not find No Type news"};
  ArticleArray result;
  // Runs first so that articles whose rebel test now passes can be dealt in this same draw.
  checkFloodgateArticles();
  const bool firstWeek = WeekManager::getWeek() == 0;
  // e.g. week 3 with count 6: slots 0 to 3 ask for societal, crime, industrial and celebrity, and
  // slots 4 and 5 take any type. A count of 2 in a later week asks only for societal and crime;
  // week 0 gives four articles even when count is 2.
  for (int i = 0; i < (firstWeek ? 4 : count); ++i) {
    const Slot& slot = !firstWeek && i < 4 ? typed[i] : open;
    const TypeRequest& t = slot.type;
    auto a = findArticleByType(t.societal, t.crime, t.industrial, t.celebrity);
    // A slot with no candidate in either pool ends the draw with an error; the articles already
    // taken in this draw stay out of their pools.
    if (!a) throw std::runtime_error(slot.missing);
    result.push_back(a);
  }
  return result;
}

void ArticleManager::checkFloodgateArticles() {
  ArticleArray waiting;
  for (auto& a : m_floodgateArticles) {
    // An article whose test fails stays waiting and is tested again on the next draw. A released
    // article goes to the requirement pool when it has another requirement as well, and to the
    // free pool otherwise.
    if (a->rebelReq == "-1" || !parseRebelPoints(a->rebelReq)) {
      waiting.push_back(a);
      continue;
    }
    (hasRequirement(*a) ? m_reqArticles : m_noReqArticles).push_back(a);
  }
  m_floodgateArticles = std::move(waiting);
}

ArticlePtr ArticleManager::findArticleByType(bool societal, bool crime, bool industrial,
                                             bool celebrity) {
  // Requirement articles are preferred; the random free pool is used only when none of them
  // qualifies.
  if (auto a = getArticleDataByRequirements(societal, crime, industrial, celebrity)) {
    removeFrom(m_reqArticles, a);
    return a;
  }
  auto a = getArticleDataRandom(societal, crime, industrial, celebrity);
  if (a) removeFrom(m_noReqArticles, a);
  return a;
}

// Ties count for every tied type: e.g. social 3, crime 3, industrial 1 and celebrity 0 make an
// article both societal and crime, and all-zero sums make it all four types.
bool ArticleManager::isSocietal(const ArticleData& a) {
  return a.socialSum >= a.industrialSum && a.socialSum >= a.celebritySum &&
         a.socialSum >= a.crimeSum;
}
bool ArticleManager::isIndustrial(const ArticleData& a) {
  return a.industrialSum >= a.socialSum && a.industrialSum >= a.celebritySum &&
         a.industrialSum >= a.crimeSum;
}
bool ArticleManager::isCelebrity(const ArticleData& a) {
  return a.celebritySum >= a.socialSum && a.celebritySum >= a.industrialSum &&
         a.celebritySum >= a.crimeSum;
}
bool ArticleManager::isCrime(const ArticleData& a) {
  return a.crimeSum >= a.socialSum && a.crimeSum >= a.celebritySum && a.crimeSum >= a.industrialSum;
}

bool ArticleManager::passesType(const ArticleData& a, TypeRequest t) {
  // With no flag set, every article passes.
  if (!t.societal && !t.crime && !t.industrial && !t.celebrity) return true;
  return (t.societal && isSocietal(a)) || (t.crime && isCrime(a)) ||
         (t.industrial && isIndustrial(a)) || (t.celebrity && isCelebrity(a));
}

// Returns the first qualifying article in pool order, so earlier rows of the document win. Every
// stated requirement must hold, where -1 or an empty string means none.
ArticlePtr ArticleManager::getArticleDataByRequirements(bool societal, bool crime, bool industrial,
                                                        bool celebrity) {
  for (auto& a : m_reqArticles) {
    if (a->weekReq != -1 && a->weekReq != WeekManager::getWeek()) continue;
    if (a->idReq != "" && !parseIDCheck(a->idReq)) continue;
    if (a->rebelReq != "-1" && !parseRebelPoints(a->rebelReq)) continue;
    if (!passesType(*a, {societal, crime, industrial, celebrity})) continue;
    return a;
  }
  return nullptr;
}

// This picker and the next two each test a single kind of requirement and ignore the others,
// unlike getArticleDataByRequirements.
ArticlePtr ArticleManager::getArticleDataByWeek(bool societal, bool crime, bool industrial,
                                                bool celebrity) {
  for (auto& a : m_reqArticles)
    if (a->weekReq != -1 && a->weekReq == WeekManager::getWeek() &&
        passesType(*a, {societal, crime, industrial, celebrity}))
      return a;
  return nullptr;
}

ArticlePtr ArticleManager::getArticleDataByRebelPoints(bool societal, bool crime, bool industrial,
                                                       bool celebrity) {
  for (auto& a : m_reqArticles)
    if (parseRebelPoints(a->rebelReq) && passesType(*a, {societal, crime, industrial, celebrity}))
      return a;
  return nullptr;
}

ArticlePtr ArticleManager::getArticleDataById(bool societal, bool crime, bool industrial,
                                              bool celebrity) {
  for (auto& a : m_reqArticles)
    if (a->idReq != "" && parseIDCheck(a->idReq) &&
        passesType(*a, {societal, crime, industrial, celebrity}))
      return a;
  return nullptr;
}

// ">N" means a score of at least N and "<N" a score of at most N, where N is read from the text
// after the sign; e.g. ">5" with a score of 5 is true, and "<5" with a score of 6 is false. When
// both signs appear, ">" is used. "-1", no sign or no number gives false.
bool ArticleManager::parseRebelPoints(const std::string& expression) {
  if (expression == "-1") return false;
  auto compare = [&](const char* sign, bool atLeast) {
    auto pieces = rt::split(expression, sign);
    if (pieces.size() < 2) return false;
    auto n = rt::parse_leading_int(pieces[1]);
    if (!n) return false;
    int score = Profile::GetRebelScore();
    return atLeast ? score >= *n : score <= *n;
  };
  if (expression.find('>') != std::string::npos) return compare(">", true);
  if (expression.find('<') != std::string::npos) return compare("<", false);
  return false;
}

// Handles one "a && b" or one "a || b", each part trimmed and checked with Profile::FindID, and
// tries "&&" before "||". Only the first two parts are used, so "a && b && c" ignores c. Any other
// expression is looked up whole and untrimmed.
bool ArticleManager::parseIDCheck(const std::string& expression) {
  auto pieces = rt::split(expression, "&&");
  if (pieces.size() > 1) {
    trimTextArray(pieces);
    return Profile::FindID(pieces[0]) && Profile::FindID(pieces[1]);
  }
  pieces = rt::split(expression, "||");
  if (pieces.size() > 1) {
    trimTextArray(pieces);
    return Profile::FindID(pieces[0]) || Profile::FindID(pieces[1]);
  }
  return Profile::FindID(expression);
}

std::vector<std::string>& ArticleManager::trimTextArray(std::vector<std::string>& texts) {
  for (auto& t : texts) t = rt::trim(t);
  return texts;
}

ArticlePtr ArticleManager::getArticleDataRandom(bool societal, bool crime, bool industrial,
                                                bool celebrity) {
  ArticleArray passing;
  for (auto& a : m_noReqArticles)
    if (passesType(*a, {societal, crime, industrial, celebrity})) passing.push_back(a);
  if (passing.empty()) return nullptr;
  // Picks uniformly among the passing free articles through ModelRandom::index.
  return passing[ModelRandom::index(static_cast<int>(passing.size()))];
}

// Appends count articles to m_activeArticles, trying each slot by week, then by ID, then by rebel
// score, with at most one rebel-score article per call; it otherwise falls back to a random free
// article.
void ArticleManager::getArticleDataByPriority(int count) {
  Profile::TraceIDs();
  bool tookByRebelPoints = false;
  for (int i = 0; i < count; ++i) {
    ArticlePtr a = getArticleDataByWeek(false, false, false, false);
    if (!a) a = getArticleDataById(false, false, false, false);
    if (!a && !tookByRebelPoints) {
      a = getArticleDataByRebelPoints(false, false, false, false);
      tookByRebelPoints = a != nullptr;
    }
    if (a) {
      removeFrom(m_reqArticles, a);
    } else {
      a = getArticleDataRandom(false, false, false, false);
      if (a) removeFrom(m_noReqArticles, a);
    }
    m_activeArticles.push_back(a);
  }
}

const rt::TypeInfo& ArticleManager::classInfo() {
  using M = ArticleManager;
  // The pickers take the four type flags in the order societal, crime, industrial, celebrity.
  using Picker = ArticlePtr (M::*)(bool, bool, bool, bool);
  // Wraps a picker so its four flags come from arguments 0 to 3.
  auto picker = [](Picker f) {
    return [f](M& m, const rt::Args& a) {
      return rt::Value((m.*f)(rt::arg(a, 0).to_flag(), rt::arg(a, 1).to_flag(),
                              rt::arg(a, 2).to_flag(), rt::arg(a, 3).to_flag()));
    };
  };
  // A type test of the article given; anything else is of no type.
  using TypeTest = bool (M::*)(const ArticleData&);
  // An argument that is not an article gives false rather than an error.
  auto typeTest = [](TypeTest f) {
    return [f](M& m, const rt::Args& a) {
      auto x = rt::arg(a, 0).object_as<ArticleData>();
      return rt::Value(x && (m.*f)(*x));
    };
  };
  // Both helpers convert argument 0: count to an int for sizes and indices, and text to a string
  // for the parsers.
  auto count = [](const rt::Args& a) { return rt::Convert<int>::from(rt::arg(a, 0)); };
  auto text = [](const rt::Args& a) { return rt::Convert<std::string>::from(rt::arg(a, 0)); };
  static const rt::TypeInfo info =
      rt::TypeBuilder<M>("ArticleManager")
          .field("m_activeArticles", byname::objectsOf(&M::m_activeArticles),
                 byname::storeObjects(&M::m_activeArticles))
          .field("m_noReqArticles", byname::objectsOf(&M::m_noReqArticles),
                 byname::storeObjects(&M::m_noReqArticles))
          .field("m_reqArticles", byname::objectsOf(&M::m_reqArticles),
                 byname::storeObjects(&M::m_reqArticles))
          .field("m_floodgateArticles", byname::objectsOf(&M::m_floodgateArticles),
                 byname::storeObjects(&M::m_floodgateArticles))
          .method("sortArticlesByReq",
                  [](M& m, const rt::Args& a) {
                    m.sortArticlesByReq(byname::objectsFrom<ArticleData>(rt::arg(a, 0)));
                  })
          .method("onRandomizeActiveArticles",
                  [count](M& m, const rt::Args& a) { m.onRandomizeActiveArticles(count(a)); })
          .method("getArticleDataByPriority",
                  [count](M& m, const rt::Args& a) { m.getArticleDataByPriority(count(a)); })
          .method("getArticleArray",
                  [count](M& m, const rt::Args& a) {
                    return byname::objects(m.getArticleArray(count(a)));
                  })
          .method("checkFloodgateArticles",
                  [](M& m, const rt::Args&) { m.checkFloodgateArticles(); })
          .method("findArticleByType", picker(&M::findArticleByType))
          .method("isSocietal", typeTest(&M::isSocietal))
          .method("isIndustrial", typeTest(&M::isIndustrial))
          .method("isCelebrity", typeTest(&M::isCelebrity))
          .method("isCrime", typeTest(&M::isCrime))
          .method("getArticleDataByRequirements", picker(&M::getArticleDataByRequirements))
          .method("getArticleDataByWeek", picker(&M::getArticleDataByWeek))
          .method("getArticleDataByRebelPoints", picker(&M::getArticleDataByRebelPoints))
          .method(
              "parseRebelPoints",
              [text](M& m, const rt::Args& a) { return rt::Value(m.parseRebelPoints(text(a))); })
          .method("getArticleDataById", picker(&M::getArticleDataById))
          .method("parseIDCheck",
                  [text](M& m, const rt::Args& a) { return rt::Value(m.parseIDCheck(text(a))); })
          .method("trimTextArray",
                  [](M& m, const rt::Args& a) {
                    auto texts = byname::stringsFrom(rt::arg(a, 0));
                    return byname::strings(m.trimTextArray(texts));
                  })
          .method("getArticleDataRandom", picker(&M::getArticleDataRandom))
          .static_fn("NUMBER_OF_ARTICLES", byname::staticValue(NUMBER_OF_ARTICLES))
          .static_fn("instance", [](const rt::Args&) { return rt::Value(instance()); })
          .static_fn("getActiveArticleDataByIndex",
                     [count](const rt::Args& a) {
                       return rt::Value(getActiveArticleDataByIndex(count(a)));
                     })
          .static_fn("getActiveArticleArray",
                     [](const rt::Args&) { return byname::objects(getActiveArticleArray()); })
          .static_fn("randomizeActiveArticles",
                     [count](const rt::Args& a) { randomizeActiveArticles(count(a)); })
          .static_fn(
              "GetArticleArray",
              [count](const rt::Args& a) { return byname::objects(GetArticleArray(count(a))); })
          .static_fn("Reset", [](const rt::Args&) { Reset(); })
          .build();
  return info;
}
