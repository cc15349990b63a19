#pragma once
// Holds every article of a game and picks each week's articles by type from three pools:
// articles with requirements (week, story ids, loyalist value), articles without, and
// floodgate articles that wait for the player's rebel score to pass a threshold.
#include <memory>
#include <string>
#include <vector>

#include "game/model/ArticleData.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

class ArticleManager : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  static constexpr const char* DOCUMENT = "assets/documents/articles/articles_eng.csv";
  static int NUMBER_OF_ARTICLES;

  ArticleManager();

  ArticleArray m_activeArticles;
  ArticleArray m_noReqArticles;
  ArticleArray m_reqArticles;
  ArticleArray m_floodgateArticles;

  static std::shared_ptr<ArticleManager> instance();
  // Does not make the store; none before the first store exists.
  static ArticlePtr getActiveArticleDataByIndex(int index);
  static ArticleArray& getActiveArticleArray();
  static void randomizeActiveArticles(int count);
  static ArticleArray GetArticleArray(int count);
  static void Reset();
  // Drops the store without reading the document again (for tests).
  static void Drop();

  virtual void sortArticlesByReq(const ArticleArray& articles);
  virtual void onRandomizeActiveArticles(int count);
  virtual void getArticleDataByPriority(int count);
  virtual ArticleArray getArticleArray(int count);
  virtual void checkFloodgateArticles();
  virtual ArticlePtr findArticleByType(bool societal, bool crime, bool industrial, bool celebrity);
  virtual bool isSocietal(const ArticleData& a);
  virtual bool isIndustrial(const ArticleData& a);
  virtual bool isCelebrity(const ArticleData& a);
  virtual bool isCrime(const ArticleData& a);
  virtual ArticlePtr getArticleDataByRequirements(bool societal, bool crime, bool industrial,
                                                  bool celebrity);
  virtual ArticlePtr getArticleDataByWeek(bool societal, bool crime, bool industrial,
                                          bool celebrity);
  virtual ArticlePtr getArticleDataByRebelPoints(bool societal, bool crime, bool industrial,
                                                 bool celebrity);
  virtual bool parseRebelPoints(const std::string& expression);
  virtual ArticlePtr getArticleDataById(bool societal, bool crime, bool industrial, bool celebrity);
  virtual bool parseIDCheck(const std::string& expression);
  virtual std::vector<std::string>& trimTextArray(std::vector<std::string>& texts);
  virtual ArticlePtr getArticleDataRandom(bool societal, bool crime, bool industrial,
                                          bool celebrity);

 private:
  static std::shared_ptr<ArticleManager> m_instance;

  struct TypeRequest {
    bool societal, crime, industrial, celebrity;
  };
  bool passesType(const ArticleData& a, TypeRequest t);
  static bool hasRequirement(const ArticleData& a);
  static void removeFrom(ArticleArray& pool, const ArticlePtr& a);
};
