#pragma once
// Shared set-up of the newspaper-model tests: an in-memory resource source standing in for the
// engine's cache, a fixed random sequence, and every singleton started afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model/ArticleManager.h"
#include "game/model/CSVDocument.h"
#include "game/model/DialogManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterManager.h"
#include "game/model/ModelRandom.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

class MemorySource : public ParcelManager::ResourceSource {
 public:
  std::map<std::string, std::string> texts;
  std::map<std::string, rt::Value> jsons;

  std::optional<std::string> text(const std::string& id) const override {
    auto it = texts.find(id);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  std::optional<rt::Value> json(const std::string& id) const override {
    auto it = jsons.find(id);
    if (it == jsons.end()) return std::nullopt;
    return it->second;
  }
};

inline void resetModel() {
  GlobalVars::reset();
  WeekManager::ResetStatics();
  Profile::Reset(true);
  ArticleManager::Drop();
  JournalistManager::Drop();
  LetterManager::Drop();
  DialogManager::Drop();
  ArticleManager::NUMBER_OF_ARTICLES = 0;
}

class ModelTest : public ::testing::Test {
 protected:
  std::shared_ptr<MemorySource> source = std::make_shared<MemorySource>();
  std::vector<std::string> warnings;

  void SetUp() override {
    resetModel();
    ParcelManager::setResourceSource(source);
    importers::CSVDocument::setWarningSink([this](const std::string& w) { warnings.push_back(w); });
    randomSequence({0.0});
  }
  void TearDown() override {
    resetModel();
    ParcelManager::setResourceSource(nullptr);
    importers::CSVDocument::setWarningSink(nullptr);
    ModelRandom::setSource(nullptr);
  }

  // The random source returns these values in turn, over and over.
  void randomSequence(std::vector<double> values) {
    auto state = std::make_shared<std::pair<std::vector<double>, size_t>>(std::move(values), 0);
    ModelRandom::setSource([state] {
      double v = state->first[state->second % state->first.size()];
      ++state->second;
      return v;
    });
  }

  // The message of the runtime error that `f` raises, or "no error".
  static std::string expectThrow(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  }

  void put(const std::string& id, const std::string& text) { source->texts[id] = text; }

  // A "Title" row with the requirement cells; then lines with "type;text;cells C..S;N..R".
  static std::string title(const std::string& name, const std::string& id = "",
                           const std::string& idReq = "", const std::string& rebelReq = "",
                           const std::string& loyalistReq = "", const std::string& weekReq = "") {
    return "Title;" + name + ";;;;;;;;;;;;;" + id + ";" + idReq + ";" + rebelReq + ";" +
           loyalistReq + ";" + weekReq + "\n";
  }
  // A body or headline row with the given social/crime/industrial/celebrity and point values.
  struct Points {
    int rebel = 0, loyalist = 0, crime = 0, celebrity = 0, industrial = 0, social = 0;
    int political = 0;
  };
  static std::string line(const std::string& type, const std::string& text, Points p,
                          const std::string& id = "") {
    auto n = [](int v) { return std::to_string(v); };
    return type + ";" + text + ";" + n(p.rebel) + ";" + n(p.loyalist) + ";" + n(p.crime) + ";" +
           n(p.celebrity) + ";" + n(p.industrial) + ";" + n(p.social) + ";0;0;0;0;0;" +
           n(p.political) + ";" + id + ";;;;\n";
  }
  // A complete article of one type: two headlines and two body lines. `reqs` holds the
  // requirement cells "idReq;rebelReq;loyalistReq;weekReq".
  static std::string article(const std::string& name, const std::string& type,
                             const std::string& reqs = ";;;") {
    Points p;
    if (type == "social") p.social = 5;
    if (type == "crime") p.crime = 5;
    if (type == "industrial") p.industrial = 5;
    if (type == "celebrity") p.celebrity = 5;
    auto cut = rt::split(reqs, ";");
    return title(name, name, cut[0], cut[1], cut[2], cut[3]) + line("headline", name + " one", {}) +
           line("headline", name + " two", {}) + line("content", "body", p) +
           line("content", "more", p);
  }
};
