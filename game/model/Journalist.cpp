#include "game/model/Journalist.h"

#include <cmath>
#include <stdexcept>

#include "game/model/ArticleManager.h"
#include "runtime/Number.h"

namespace personality {

int Journalist::OPINION_THRESHOLD = 20;
double Journalist::HAPPINESS_FACTOR = 0.5;
double Journalist::SUSPICION_FACTOR = 0.5;
const char* const Journalist::DEFAULT_NAME = "Staff writer";

Journalist::Journalist() { initValues(); }

double Journalist::get_alignment() { return m_alignment; }
double Journalist::set_alignment(double v) { return m_alignment = v; }
double Journalist::get_suspicion() { return m_suspicion; }
double Journalist::set_suspicion(double v) { return m_suspicion = v; }
double Journalist::get_happiness() { return m_happiness; }
double Journalist::set_happiness(double v) { return m_happiness = v; }
std::string Journalist::get_name() { return m_name; }
std::string Journalist::set_name(const std::string& v) { return m_name = v; }
std::shared_ptr<std::vector<std::string>> Journalist::get_perks() { return m_perks; }
ArticlePtr Journalist::get_article() { return m_article; }
ArticlePtr Journalist::set_article(ArticlePtr v) { return m_article = std::move(v); }
int Journalist::get_articleIndex() { return m_articleIndex; }
int Journalist::set_articleIndex(int v) { return m_articleIndex = v; }
bool Journalist::get_resigned() { return get_weekAbsence() > 0 ? true : m_resigned; }
bool Journalist::set_resigned(bool v) { return m_resigned = v; }
int Journalist::get_weekAbsence() { return m_weekAbscence; }
int Journalist::set_weekAbsence(int v) { return m_weekAbscence = v; }

void Journalist::initValues() {
  set_happiness(50);
  set_alignment(0);
  set_suspicion(0);
  set_name(DEFAULT_NAME);
  set_resigned(false);
  set_articleIndex(-1);
  set_weekAbsence(0);
  m_perks = std::make_shared<std::vector<std::string>>();
}

void Journalist::checkWeekAbsence() {
  if (get_weekAbsence() > 0) set_weekAbsence(get_weekAbsence() - 1);
}

double Journalist::calculateOpinionDifference(int index) {
  auto article = ArticleManager::getActiveArticleDataByIndex(index);
  // Only articles on the desk are ever judged; any other index has nothing to refuse.
  if (!article) return 0.0;
  double distance = std::fabs(m_alignment - article->rebelSum);
  return article->politicalSum / 10.0 * distance;
}

bool Journalist::giveArticle(int index) {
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
  double distance = std::fabs(m_alignment - m_article->rebelSum);
  double political = m_article->politicalSum;
  m_happiness = (OPINION_THRESHOLD - political / 10.0 * distance) * HAPPINESS_FACTOR + m_happiness;
  m_suspicion = m_suspicion + m_article->loyalistSum;
  if (get_suspicion() >= 100)
    m_resigned = true;
  else if (get_happiness() <= 0)
    m_resigned = true;
  m_article = nullptr;
  m_articleIndex = -1;
}

std::string Journalist::toString() {
  return "Name: " + get_name() + "\nSuspicion: " + rt::number_to_string(get_suspicion()) +
         "\nHappiness: " + rt::number_to_string(get_happiness()) + "\n";
}

}  // namespace personality
