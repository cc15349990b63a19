// Reading the article document: rows shaped like the shipped ones (a Title row, two headlines
// and a few lines of text per article), and documents made only of cell or row separators,
// where a reader that pays per cell or per row shows it. The throughput must not fall as the
// document grows.
#include <benchmark/benchmark.h>

#include <string>

#include "game/model/ArticleCSVImporter.h"

namespace {

std::string articles(size_t size) {
  std::string text =
      "Kind;Text;Rebel;Loyalist;Crime;Celebrity;Industrial;Social;North;South;West;East;"
      "Sensation;Political;Id;IdReq;RebelReq;LoyalistReq;WeekReq\n";
  for (int n = 0; text.size() < size; ++n) {
    const std::string id = "w" + std::to_string(n % 12) + "a" + std::to_string(n);
    text += "Title;Article number " + std::to_string(n) + ";;;;;;;;;;;;;" + id + ";;;;" +
            std::to_string(n % 12) + "\n";
    text += "headline;THE CITY WAKES TO NEWS OF ARTICLE " + std::to_string(n) +
            ";-1;1;0;0;0;8;0;0;0;0;0;5;" + id + ".1;;;;\n";
    text += "headline;WHO ASKED FOR ARTICLE " + std::to_string(n) +
            "?;1;-1;0;0;0;8;0;0;0;0;0;6;" + id + ".2;;;;\n";
    for (int line = 3; line < 7; ++line)
      text += "content;Residents of the Eastworks said the \"\"new order\"\" had reached their street "
              "by morning, and the queues at the bakery were longer than last week.;1;-1;0;0;2;12;"
              "0;1;0;3;1,5;6;" +
              id + "." + std::to_string(line) + ";;>" + std::to_string(line) + ";;\n";
  }
  return text;
}

void read(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto read = importers::ArticleCSVImporter::FromText(text, "bench.csv");
    benchmark::DoNotOptimize(read.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void Articles(benchmark::State& state) {
  read(state, articles(static_cast<size_t>(state.range(0))));
}
BENCHMARK(Articles)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void OnlySemicolons(benchmark::State& state) {
  read(state, std::string(static_cast<size_t>(state.range(0)), ';'));
}
BENCHMARK(OnlySemicolons)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void OnlyLineFeeds(benchmark::State& state) {
  read(state, std::string(static_cast<size_t>(state.range(0)), '\n'));
}
BENCHMARK(OnlyLineFeeds)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
