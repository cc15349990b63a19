/*
 * Checks LoadCheck against single texts and against the shipped document set. textFault takes a
 * document's text and returns nothing when it passes, or the fault as a phrase. checkDocuments
 * looks at the whole set and throws an rt::LoadError carrying the file, the problem and any
 * details. The fixture loads the shipped documents before each test; each failing case damages one
 * document in memory and runs the check again.
 */
#include "game/assets/LoadCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"
#include "runtime/LoadError.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/ShippedDocuments.h"

namespace {

TEST(LoadCheckTextTest, ADocumentThatIsEmptyNotTextOrCutShortIsSaidSo) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> fault;
  };
  // The header is 13 bytes, so in the zero-byte case "Title;A" fills bytes 13 to 19 and the zero
  // lands at byte 20.
  const std::string header = "Kind;Text;Id\n";
  // The length 11 keeps the zero byte and the bytes after it inside the string; a string built
  // from the literal alone would stop at the zero.
  const Case cases[] = {
      {"whole", header + "Title;A;a\ncontent;B;a.1\n", std::nullopt},
      {"whole, last line feed missing", header + "Title;A;a\ncontent;B;a.1", std::nullopt},
      // A row may leave trailing cells out; only a last row shorter than every other is cut.
      {"a short row before the end", header + "Title;A\ncontent;B;a.1", std::nullopt},
      {"the header alone", "Kind;Text;Id", std::nullopt},
      {"nothing", "", "is empty"},
      {"blanks and line feeds", " \r\n\n\t", "is empty"},
      {"a byte-order mark alone", "\xEF\xBB\xBF", "is empty"},
      {"a zero byte", header + std::string("Title;A\0;a\n", 11),
       "is not text: it holds a zero byte (at byte 20)"},
      {"not UTF-8", header + "Title;\xFF\xFE;a\n", "is not text: it is not UTF-8"},
      {"cut in its last row", header + "Title;A;a\ncont",
       "ends part-way through row 3: it has 1 cell where every other row has 3 or more (the "
       "file may be cut short)"},
  };
  // Each case compares the whole optional, so a passing text must give nullopt and a failing one
  // its exact wording.
  for (const Case& c : cases) EXPECT_EQ(LoadCheck::textFault(c.text), c.fault) << c.name;
}

class LoadCheckTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    shipped::loadDocuments(documents);
  }
  // The LoadError the documents' check throws; none when they pass.
  std::optional<rt::LoadError> failure() {
    try {
      LoadCheck::checkDocuments();
    } catch (const rt::LoadError& e) {
      return e;
    }
    return std::nullopt;
  }
  std::string shippedText(const std::string& id) { return *shipped::readFile(id); }
  // The first `count` lines of a shipped document.
  std::string firstLines(const std::string& id, int count) {
    const std::string text = shippedText(id);
    std::size_t end = 0;
    // end moves past the count-th line feed, so the slice holds only whole lines; count 7 is the
    // header and six rows.
    for (int i = 0; i < count; ++i) end = text.find('\n', end) + 1;
    return text.substr(0, end);
  }
};

TEST_F(LoadCheckTest, TheShippedDocumentsPass) {
  const auto error = failure();
  // The message is streamed only when the expectation fails, that is, only when there is an error
  // to dereference.
  EXPECT_FALSE(error) << error->what();
}

TEST_F(LoadCheckTest, ADocumentThatHoldsTooLittleForAGameIsNamedWithWhatTheGameWouldHaveSaid) {
  const std::string articles = "assets/documents/articles/articles_eng.csv";
  const std::string journalists = "assets/documents/journalists.csv";
  const std::string dialogs = "assets/documents/dialogs_eng.csv";
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string file;
    std::string problem;
    std::vector<std::string> details;
  };
  const Case cases[] = {
      // Cut at a row's end: every row whole, one article left.
      {"one article", [&] { documents.text(articles, firstLines(articles, 7)); }, articles,
       "holds too few articles (1); a week's desk takes four",
       {"ArticleManager:: Could not find No Type news"}},
      {"articles cut in a row", [&] { documents.text(articles, shippedText(articles).substr(0, 600)); },
       articles,
       "ends part-way through row 6: it has 2 cells where every other row has 19 or more (the "
       "file may be cut short)",
       {}},
      {"two journalists", [&] { documents.text(journalists, firstLines(journalists, 3)); },
       journalists, "holds too few journalists (2); the desk has four staff folders", {}},
      {"dialogs empty", [&] { documents.text(dialogs, ""); }, dialogs, "is empty", {}},
      {"no tuning record",
       [&] { documents.json("assets/documents/variables.json", rt::json_parse(R"({"tuning": {}})")); },
       "assets/documents/variables.json", "has no \"variables\" record", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading first means each case damages a fresh copy, not one already damaged by the case
    // before.
    shipped::loadDocuments(documents);
    c.damage();
    const auto error = failure();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file(), c.file);
    EXPECT_EQ(error->problem(), c.problem);
    EXPECT_EQ(error->details(), c.details);
  }
}

TEST_F(LoadCheckTest, ADocumentMissingFromThePackIsNamed) {
  // With the letters document gone from the cache, the check names it as absent from the pack.
  documents.cache->remove(documents.cache->text("assets/documents/letters_eng.csv"));
  const auto error = failure();
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), "assets/documents/letters_eng.csv: is not in the asset pack");
}

}  // namespace
