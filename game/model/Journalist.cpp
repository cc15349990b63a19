/*
 * Models one journalist's mood and standing. An article is handed over by its index on the active
 * desk, and calculateStats then applies it once and clears it. Happiness moves by how far the
 * article's politics sit from the journalist's alignment, and suspicion grows by the article's
 * loyalist sum. A journalist reads as resigned when the flag is set or while a week absence runs,
 * and checkWeekAbsence counts that absence down. The by-name table exposes both the raw fields and
 * the accessors.
 */
#include "game/model/Journalist.h"

#include <cmath>
#include <stdexcept>

#include "game/model/ArticleManager.h"
#include "game/model/ByName.h"
#include "runtime/Number.h"

namespace personality {

namespace {
// How far an article's politics sit from the journalist's, weighted by how political it is.
double opinionDifference(double alignment, const ArticleData& article) {
  // For example, politicalSum 5, rebelSum 30 and alignment 10 give 5 / 10 * |10 - 30| = 10.
  return article.politicalSum / 10.0 * std::fabs(alignment - article.rebelSum);
}
}  // namespace

int Journalist::OPINION_THRESHOLD = 20;
double Journalist::HAPPINESS_FACTOR = 0.5;
double Journalist::SUSPICION_FACTOR = 0.5;
const char* const Journalist::DEFAULT_NAME = "Staff writer";

Journalist::Journalist() {
  initValues();
}

double Journalist::get_alignment() {
  return m_alignment;
}
double Journalist::set_alignment(double v) {
  return m_alignment = v;
}
double Journalist::get_suspicion() {
  return m_suspicion;
}
double Journalist::set_suspicion(double v) {
  return m_suspicion = v;
}
double Journalist::get_happiness() {
  return m_happiness;
}
double Journalist::set_happiness(double v) {
  return m_happiness = v;
}
std::string Journalist::get_name() {
  return m_name;
}
std::string Journalist::set_name(const std::string& v) {
  return m_name = v;
}
std::shared_ptr<std::vector<std::string>> Journalist::get_perks() {
  return m_perks;
}
ArticlePtr Journalist::get_article() {
  return m_article;
}
ArticlePtr Journalist::set_article(ArticlePtr v) {
  return m_article = std::move(v);
}
int Journalist::get_articleIndex() {
  return m_articleIndex;
}
int Journalist::set_articleIndex(int v) {
  return m_articleIndex = v;
}
bool Journalist::get_resigned() {
  // An absence makes the journalist read as resigned without touching m_resigned, so the flag's
  // own value shows again once the absence reaches 0.
  return get_weekAbsence() > 0 ? true : m_resigned;
}
bool Journalist::set_resigned(bool v) {
  return m_resigned = v;
}
int Journalist::get_weekAbsence() {
  return m_weekAbscence;
}
int Journalist::set_weekAbsence(int v) {
  return m_weekAbscence = v;
}

void Journalist::initValues() {
  set_happiness(50);
  set_alignment(0);
  set_suspicion(0);
  set_name(DEFAULT_NAME);
  set_resigned(false);
  set_articleIndex(-1);
  set_weekAbsence(0);
  // Each call gives a new empty perks list rather than clearing the old one, so anyone holding the
  // previous list keeps its contents.
  m_perks = std::make_shared<std::vector<std::string>>();
}

void Journalist::checkWeekAbsence() {
  // Counts down by one per call and stops at 0, never going below it.
  if (get_weekAbsence() > 0) set_weekAbsence(get_weekAbsence() - 1);
}

double Journalist::calculateOpinionDifference(int index) {
  auto article = ArticleManager::getActiveArticleDataByIndex(index);
  // Only articles on the desk are ever judged; any other index has nothing to refuse.
  if (!article) return 0.0;
  return opinionDifference(m_alignment, *article);
}

bool Journalist::giveArticle(int index) {
  // The index is stored before the lookup, so a failed give leaves the new index set while
  // m_article keeps its previous value.
  m_articleIndex = index;
  auto article = ArticleManager::getActiveArticleDataByIndex(index);
  if (!article)
    throw std::runtime_error("Tried to give Journalist(" + get_name() + ") null article(" +
                             std::to_string(index) + ")");
  m_article = article;
  return true;
}

void Journalist::calculateStats() {
  if (!m_article) return;
  // Happiness rises when the difference is under OPINION_THRESHOLD and falls above it. With the
  // defaults, a difference of 10 gives (20 - 10) * 0.5 = +5, and a difference of 40 gives -10.
  m_happiness =
      (OPINION_THRESHOLD - opinionDifference(m_alignment, *m_article)) * HAPPINESS_FACTOR +
      m_happiness;
  // Suspicion grows by the raw loyalist sum, with no factor applied.
  m_suspicion = m_suspicion + m_article->loyalistSum;
  // Resigning needs suspicion of at least 100 or happiness of 0 or less. This method only ever
  // sets the flag and never clears it.
  if (get_suspicion() >= 100 || get_happiness() <= 0) m_resigned = true;
  // Clearing the article makes a second call do nothing until the next giveArticle.
  m_article = nullptr;
  m_articleIndex = -1;
}

std::string Journalist::toString() {
  return "Name: " + get_name() + "\nSuspicion: " + rt::number_to_string(get_suspicion()) +
         "\nHappiness: " + rt::number_to_string(get_happiness()) + "\n";
}

}  // namespace personality

namespace personality {

const rt::TypeInfo& Journalist::classInfo() {
  using J = Journalist;
  auto index = [](const rt::Args& a) { return rt::Convert<int>::from(rt::arg(a, 0)); };
  static const rt::TypeInfo info =
      rt::TypeBuilder<J>("personality.Journalist")
          .factory([](const rt::Args&) { return std::make_shared<J>(); })
          .field("m_alignment", &J::m_alignment)
          .field("m_suspicion", &J::m_suspicion)
          .field("m_happiness", &J::m_happiness)
          .field("m_name", &J::m_name)
          .field("m_perks",
                 [](J& j) {
                   // A null perks list reads as an empty array. The field is given only a reader,
                   // so perks are not written by name through it.
                   return byname::strings(j.m_perks ? *j.m_perks : std::vector<std::string>{});
                 })
          .field("m_article", &J::m_article)
          .field("m_articleIndex", &J::m_articleIndex)
          .field("m_resigned", &J::m_resigned)
          .field("m_weekAbscence", &J::m_weekAbscence)
          .property("alignment", &J::get_alignment, &J::set_alignment)
          .property("suspicion", &J::get_suspicion, &J::set_suspicion)
          .property("happiness", &J::get_happiness, &J::set_happiness)
          .property("name", &J::get_name, &J::set_name)
          .property("perks", [](J& j) { return byname::strings(*j.get_perks()); })
          .property("article", &J::get_article, &J::set_article)
          .property("articleIndex", &J::get_articleIndex, &J::set_articleIndex)
          .property("resigned", &J::get_resigned, &J::set_resigned)
          .property("weekAbsence", &J::get_weekAbsence, &J::set_weekAbsence)
          .method("initValues", [](J& j, const rt::Args&) { j.initValues(); })
          .method("checkWeekAbsence", [](J& j, const rt::Args&) { j.checkWeekAbsence(); })
          .method("calculateStats", [](J& j, const rt::Args&) { j.calculateStats(); })
          .method("calculateOpinionDifference",
                  [index](J& j, const rt::Args& a) {
                    return rt::Value(j.calculateOpinionDifference(index(a)));
                  })
          .method("giveArticle",
                  [index](J& j, const rt::Args& a) { return rt::Value(j.giveArticle(index(a))); })
          .method("toString", [](J& j, const rt::Args&) { return rt::Value(j.toString()); })
          .static_fn("OPINION_THRESHOLD", byname::staticValue(OPINION_THRESHOLD))
          .static_fn("HAPPINESS_FACTOR", byname::staticValue(HAPPINESS_FACTOR))
          .static_fn("SUSPICION_FACTOR", byname::staticValue(SUSPICION_FACTOR))
          .build();
  return info;
}

}  // namespace personality
