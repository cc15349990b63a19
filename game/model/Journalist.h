#pragma once
// One of the paper's staff: alignment, suspicion, happiness, perks, this week's article, and
// whether the journalist has resigned or is away for some weeks.
#include <memory>
#include <string>
#include <vector>

#include "game/model/ArticleData.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

namespace personality {

class Journalist : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  static int OPINION_THRESHOLD;
  static double HAPPINESS_FACTOR;
  static double SUSPICION_FACTOR;
  static const char* const DEFAULT_NAME;

  Journalist();

  double m_alignment = 0.0;
  double m_suspicion = 0.0;
  double m_happiness = 50.0;
  std::string m_name;
  std::shared_ptr<std::vector<std::string>> m_perks;
  ArticlePtr m_article;
  int m_articleIndex = -1;
  bool m_resigned = false;
  int m_weekAbscence = 0;

  virtual double get_alignment();
  virtual double set_alignment(double v);
  virtual double get_suspicion();
  virtual double set_suspicion(double v);
  virtual double get_happiness();
  virtual double set_happiness(double v);
  virtual std::string get_name();
  virtual std::string set_name(const std::string& v);
  // The stored list itself: callers append to it.
  virtual std::shared_ptr<std::vector<std::string>> get_perks();
  virtual ArticlePtr get_article();
  virtual ArticlePtr set_article(ArticlePtr v);
  virtual int get_articleIndex();
  virtual int set_articleIndex(int v);
  // An absent journalist reads as resigned until the absence has run out.
  virtual bool get_resigned();
  virtual bool set_resigned(bool v);
  virtual int get_weekAbsence();
  virtual int set_weekAbsence(int v);
  virtual void initValues();
  virtual void checkWeekAbsence();
  virtual void calculateStats();
  virtual double calculateOpinionDifference(int index);
  virtual bool giveArticle(int index);

  std::string toString();
};

}  // namespace personality
