#pragma once
// Shared set-up of the newspaper-model tests: documents in an engine resource cache, a fixed
// random sequence, and every singleton started afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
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
#include "platform/assets/Assets.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

// Documents held as loaded text and JSON resources of an engine cache published as
// Vesk::resources, as the game's pack leaves them.
class MemoryDocuments {
 public:
  std::shared_ptr<vesk::Resources> cache = std::make_shared<vesk::Resources>();
  // The asset service the documents' assets belong to; no platform object behind it.
  std::shared_ptr<zerv::system::assets::Assets> assets =
      std::make_shared<zerv::system::assets::Assets>(nullptr);

  void text(const std::string& id, const std::string& content) {
    auto asset = std::make_shared<zerv::system::assets::AssetText>(assets, id, content);
    add<vesk::resource::TextResource>(id, rt::Value(asset));
  }
  void json(const std::string& id, const rt::Value& value) {
    auto asset = std::make_shared<zerv::system::assets::AssetJSON>(assets, id, value);
    add<vesk::resource::JSONResource>(id, rt::Value(asset));
  }
  void publish() { vesk::Vesk::resources = cache; }
  static void unpublish() { vesk::Vesk::resources = nullptr; }

 private:
  template <class R>
  void add(const std::string& id, const rt::Value& asset) {
    auto r = vesk::resource::Resource::create<R>(
        rt::Record::make({{"id", id}, {"system", rt::Value(cache)}, {"asset", asset}}));
    cache->add(r);
    r->set_state(vesk::ResourceState::loaded);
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
  MemoryDocuments documents;
  std::vector<std::string> warnings;

  void SetUp() override {
    resetModel();
    documents.publish();
    importers::CSVDocument::setWarningSink([this](const std::string& w) { warnings.push_back(w); });
    randomSequence({0.0});
  }
  void TearDown() override {
    resetModel();
    MemoryDocuments::unpublish();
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

  void put(const std::string& id, const std::string& text) { documents.text(id, text); }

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
