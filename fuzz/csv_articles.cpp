// The article document through its reader and the article store: the reader never throws,
// every article keeps its Title row, and each sum the store makes is the total of the lines not
// struck out, held at the ends of the int range. Requirement expressions of every article are
// evaluated against a rebel score taken from the input.
// fuzz-seeds: assets/documents/articles/*.csv
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "game/model/ArticleCSVImporter.h"
#include "game/model/ArticleManager.h"
#include "game/model/Profile.h"
#include "runtime/Number.h"

namespace {

int clamped_total(const ArticleData& a, int ArticleLineData::*field) {
  int64_t total = 0;
  for (const auto& line : a.content)
    if (!line->scratched) total = std::clamp<int64_t>(total + (*line).*field, INT32_MIN, INT32_MAX);
  return static_cast<int>(total);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::text_of(data, size);
  fuzzsupport::ServedText served(text);

  const ArticleArray read = importers::ArticleCSVImporter::FromText(text, "fuzz.csv");
  for (const auto& article : read)
    if (!article) __builtin_trap();

  ArticleManager::Reset();
  auto store = ArticleManager::instance();
  if (ArticleManager::NUMBER_OF_ARTICLES != static_cast<int>(read.size())) __builtin_trap();
  Profile::SetRebelScore(size ? static_cast<int8_t>(data[0]) * 1000 : 0);
  for (auto* pool : {&store->m_noReqArticles, &store->m_reqArticles, &store->m_floodgateArticles}) {
    for (const auto& a : *pool) {
      if (a->rebelSum != clamped_total(*a, &ArticleLineData::rebel) ||
          a->loyalistSum != clamped_total(*a, &ArticleLineData::loyalist) ||
          a->crimeSum != clamped_total(*a, &ArticleLineData::crime) ||
          a->celebritySum != clamped_total(*a, &ArticleLineData::celebrity) ||
          a->industrialSum != clamped_total(*a, &ArticleLineData::industrial) ||
          a->socialSum != clamped_total(*a, &ArticleLineData::social) ||
          a->politicalSum != clamped_total(*a, &ArticleLineData::political))
        __builtin_trap();
      store->parseRebelPoints(a->rebelReq);
      store->parseIDCheck(a->idReq);
    }
  }
  store->checkFloodgateArticles();
  ArticleManager::Drop();
  Profile::Reset(true);
  return 0;
}
