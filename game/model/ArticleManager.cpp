#include "game/model/ArticleManager.h"

#include <algorithm>
#include <stdexcept>

#include "game/model/ArticleCSVImporter.h"
#include "game/model/ModelRandom.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "runtime/Number.h"

int ArticleManager::NUMBER_OF_ARTICLES = 0;
std::shared_ptr<ArticleManager> ArticleManager::m_instance;

ArticleManager::ArticleManager() {
  sortArticlesByReq(importers::ArticleCSVImporter::LoadFromCSV(DOCUMENT));
}

std::shared_ptr<ArticleManager> ArticleManager::instance() {
  if (!m_instance) m_instance = std::make_shared<ArticleManager>();
  return m_instance;
}

ArticlePtr ArticleManager::getActiveArticleDataByIndex(int index) {
  if (!m_instance) return nullptr;
  const auto& active = m_instance->m_activeArticles;
  if (index < 0 || index >= static_cast<int>(active.size())) return nullptr;
  return active[index];
}

ArticleArray& ArticleManager::getActiveArticleArray() { return instance()->m_activeArticles; }

void ArticleManager::randomizeActiveArticles(int count) {
  instance()->onRandomizeActiveArticles(count);
}

ArticleArray ArticleManager::GetArticleArray(int count) {
  return instance()->getArticleArray(count);
}

void ArticleManager::Reset() { m_instance = std::make_shared<ArticleManager>(); }

void ArticleManager::Drop() { m_instance.reset(); }

bool ArticleManager::hasRequirement(const ArticleData& a) {
  return a.weekReq > -1 || a.loyalistReq > -1 || a.idReq != "";
}

void ArticleManager::removeFrom(ArticleArray& pool, const ArticlePtr& a) {
  pool.erase(std::find(pool.begin(), pool.end(), a));
}

void ArticleManager::sortArticlesByReq(const ArticleArray& articles) {
  NUMBER_OF_ARTICLES = 0;
  for (const auto& article : articles) {
    for (auto& line : article->content) {
      auto pieces = rt::split(line->id, ".");
      if (pieces.size() >= 2 && pieces[1] == "b") line->scratched = true;
    }
    if (hasRequirement(*article))
      m_reqArticles.push_back(article);
    else if (article->rebelReq == "-1")
      m_noReqArticles.push_back(article);
    else
      m_floodgateArticles.push_back(article);
  }
  for (auto* pool : {&m_noReqArticles, &m_reqArticles, &m_floodgateArticles}) {
    for (auto& a : *pool) {
      for (const auto& line : a->content) {
        if (line->scratched) continue;
        a->rebelSum += line->rebel;
        a->loyalistSum += line->loyalist;
        a->crimeSum += line->crime;
        a->celebritySum += line->celebrity;
        a->industrialSum += line->industrial;
        a->socialSum += line->social;
        a->politicalSum += line->political;
      }
      ++NUMBER_OF_ARTICLES;
    }
  }
}

void ArticleManager::onRandomizeActiveArticles(int count) {
  m_activeArticles = getArticleArray(count);
}

ArticleArray ArticleManager::getArticleArray(int count) {
  ArticleArray result;
  checkFloodgateArticles();
  auto pick = [&](TypeRequest t, const char* message) {
    auto a = findArticleByType(t.societal, t.crime, t.industrial, t.celebrity);
    if (!a) throw std::runtime_error(message);
    result.push_back(a);
  };
  if (WeekManager::getWeek() == 0) {
    for (int i = 0; i < 4; ++i)
      pick({false, false, false, false}, "ArticleManager:: Could not find No Type news");
    return result;
  }
  for (int i = 0; i < count; ++i) {
    switch (i) {
      case 0: pick({true, false, false, false}, "ArticleManager:: Could not find Societal news"); break;
      case 1: pick({false, true, false, false}, "ArticleManager:: Could not find Crime news"); break;
      case 2: pick({false, false, true, false}, "ArticleManager:: Could not find Industrial news"); break;
      case 3: pick({false, false, false, true}, "ArticleManager:: Could not find Celebrity news"); break;
      default: pick({false, false, false, false}, "ArticleManager:: Could not find No Type news");
    }
  }
  return result;
}

void ArticleManager::checkFloodgateArticles() {
  ArticleArray waiting;
  for (auto& a : m_floodgateArticles) {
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
  if (auto a = getArticleDataByRequirements(societal, crime, industrial, celebrity)) {
    removeFrom(m_reqArticles, a);
    return a;
  }
  auto a = getArticleDataRandom(societal, crime, industrial, celebrity);
  if (a) removeFrom(m_noReqArticles, a);
  return a;
}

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
  return a.crimeSum >= a.socialSum && a.crimeSum >= a.celebritySum &&
         a.crimeSum >= a.industrialSum;
}

bool ArticleManager::passesType(const ArticleData& a, TypeRequest t) {
  if (!t.societal && !t.crime && !t.industrial && !t.celebrity) return true;
  return (t.societal && isSocietal(a)) || (t.crime && isCrime(a)) ||
         (t.industrial && isIndustrial(a)) || (t.celebrity && isCelebrity(a));
}

ArticlePtr ArticleManager::getArticleDataByRequirements(bool societal, bool crime,
                                                        bool industrial, bool celebrity) {
  for (auto& a : m_reqArticles) {
    if (a->weekReq != -1 && a->weekReq != WeekManager::getWeek()) continue;
    if (a->idReq != "" && !parseIDCheck(a->idReq)) continue;
    if (a->rebelReq != "-1" && !parseRebelPoints(a->rebelReq)) continue;
    if (!passesType(*a, {societal, crime, industrial, celebrity})) continue;
    return a;
  }
  return nullptr;
}

ArticlePtr ArticleManager::getArticleDataByWeek(bool societal, bool crime, bool industrial,
                                                bool celebrity) {
  for (auto& a : m_reqArticles)
    if (a->weekReq != -1 && a->weekReq == WeekManager::getWeek() &&
        passesType(*a, {societal, crime, industrial, celebrity}))
      return a;
  return nullptr;
}

ArticlePtr ArticleManager::getArticleDataByRebelPoints(bool societal, bool crime,
                                                       bool industrial, bool celebrity) {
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
  if (!societal && !crime && !industrial && !celebrity) {
    if (m_noReqArticles.empty()) return nullptr;
    return m_noReqArticles[ModelRandom::index(static_cast<int>(m_noReqArticles.size()))];
  }
  ArticleArray passing;
  for (auto& a : m_noReqArticles)
    if (passesType(*a, {societal, crime, industrial, celebrity})) passing.push_back(a);
  if (passing.empty()) return nullptr;
  return passing[ModelRandom::index(static_cast<int>(passing.size()))];
}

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
