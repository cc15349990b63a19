/*
 * Checks the CSV importers that turn semicolon-separated text into articles, dialogs, letters,
 * journalists and a sound table, and the ParcelManager finders that look up cached resources. Most
 * tests pass text straight to FromText. The file name given there appears only in the warnings
 * that the ModelTest fixture collects. LoadFromCSV is tested both without a resource, where it
 * throws, and with one registered through put. The tests show how each importer reads empty,
 * missing, unparsable and duplicate cells, and which rows it skips silently or with a warning.
 */
#include <cmath>
#include <stdexcept>

#include "game/model/ArticleCSVImporter.h"
#include "game/model/DialogCSVImporter.h"
#include "game/model/JournalistCSVImporter.h"
#include "game/model/LetterCSVImporter.h"
#include "game/model/SoundCSVImporter.h"
#include "tests/game/ModelTestSupport.h"

namespace {

using importers::ArticleCSVImporter;
using importers::DialogCSVImporter;
using importers::JournalistCSVImporter;
using importers::LetterCSVImporter;
using importers::SoundCSVImporter;

// Adds nothing to ModelTest; the tests use its warnings list and its put helper.
class Importers : public ModelTest {};

// The heading row, the capital-H row, the note row and the blank line are all dropped without a
// warning. "Title " still opens an article, so a trailing blank after the kind is trimmed while
// its case is kept. A doubled quote inside a cell reads as one quote, and a lone quote is kept.
const char* kArticles =
    "Kind;Text;rebel;loyalist;crime;celebrity;industrial;social;N;S;W;E;sens;pol;id;idReq;rebelReq;"
    "loyReq;weekReq\n"
    "Title ;Dock strike;;;;;;;;;;;;;a1;a0 && a2;>10;5;3\n"
    "headline;First;1;2;3;4;5;6;7;8;9;10;2,7;11;a1.1;;;;\n"
    "headline;Second;;;;;;;;;;;;;a1.2;;;;\n"
    "content;He said \"\"no\"\" to \"them;;;;;;;;;;;0x10;;a1.3;x;<4;;\n"
    "Headline;skipped: capital H;;;;;;;;;;;;;;;;;\n"
    "note row\n"
    "\n"
    "Title;Short;;;;;;;;;;;;;a2;;;;\n"
    "content;cut short\n";

TEST_F(Importers, ArticlesReadTitlesLinesAndTheLastOpenArticle) {
  auto articles = ArticleCSVImporter::FromText(kArticles, "doc.csv");
  ASSERT_EQ(articles.size(), 2u);
  const auto& a = *articles[0];
  EXPECT_EQ(a.title, "Dock strike");
  EXPECT_EQ(a.id, "a1");
  EXPECT_EQ(a.idReq, "a0 && a2");
  EXPECT_EQ(a.rebelReq, ">10");
  EXPECT_EQ(a.loyalistReq, 5);
  EXPECT_EQ(a.weekReq, 3);
  // The Title row leaves every value cell empty, so the article's rebel sum stays 0.
  EXPECT_EQ(a.rebelSum, 0);
  ASSERT_EQ(a.content.size(), 3u);

  const auto& first = *a.content[0];
  EXPECT_EQ(first.type, "headline");
  EXPECT_FALSE(first.scratched);
  int read[] = {first.rebel,      first.loyalist, first.crime,     first.celebrity,
                first.industrial, first.social,   first.north,     first.south,
                first.west,       first.east,     first.sensation, first.political};
  // The sensation cell "2,7" reads as 2, because its number ends at the comma.
  int want[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 11};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(read[i], want[i]) << i;

  const auto& second = *a.content[1];
  // This headline's value and requirement cells are all empty, and it comes back scratched, unlike
  // the first headline with its numbers.
  EXPECT_TRUE(second.scratched);
  EXPECT_EQ(second.rebel, 0);
  EXPECT_EQ(second.political, 0);
  // An empty requirement cell reads -1, and as "-1" for the text-valued rebel requirement.
  EXPECT_EQ(second.rebelReq, "-1");
  EXPECT_EQ(second.loyalistReq, -1);
  EXPECT_EQ(second.weekReq, -1);

  const auto& body = *a.content[2];
  EXPECT_FALSE(body.scratched);
  EXPECT_EQ(body.text, "He said \"no\" to \"them");
  // "0x10" is read as hexadecimal, so sensation is 16.
  EXPECT_EQ(body.sensation, 16);
  EXPECT_EQ(body.idReq, "x");
  EXPECT_EQ(body.rebelReq, "<4");

  // The article after the last Title row is kept; its row cut short reads "" and 0.
  const auto& last = *articles[1];
  EXPECT_EQ(last.title, "Short");
  ASSERT_EQ(last.content.size(), 1u);
  const auto& cut = *last.content[0];
  EXPECT_EQ(cut.text, "cut short");
  EXPECT_EQ(cut.id, "");
  EXPECT_EQ(cut.idReq, "");
  EXPECT_EQ(cut.rebelReq, "-1");
  // Compare the second headline, where an empty cell gave -1: here an absent cell gives 0, while
  // rebelReq is "-1" either way.
  EXPECT_EQ(cut.loyalistReq, 0);
  EXPECT_EQ(cut.weekReq, 0);
  EXPECT_EQ(last.idReq, "");
  EXPECT_EQ(last.rebelReq, "-1");
  // None of the skipped rows in kArticles raised a warning, because only line kinds that come
  // before a Title are reported.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(Importers, ArticleDocumentEdgesOfTheText) {
  // Every variant below must read as one article titled T with one headline H, and only the empty
  // text yields no article.
  std::string doc = "Title;T;;;;;;;;;;;;;t;;;;\nheadline;H;;;;;;;;;;;;;;;;;\n";
  struct Case {
    std::string text;
    size_t articles;
  } cases[] = {
      {doc, 1},
      {doc.substr(0, doc.size() - 1), 1},  // no final line feed
      {"\xEF\xBB\xBF" + doc, 1},           // byte-order mark
      {"Title;T\r\nheadline;H\r\n", 1},    // carriage returns trimmed away
      {"", 0},
  };
  for (const auto& c : cases) {
    auto articles = ArticleCSVImporter::FromText(c.text, "doc.csv");
    ASSERT_EQ(articles.size(), c.articles);
    // The empty-text case has no article to inspect, so the field checks are skipped.
    if (c.articles) {
      EXPECT_EQ(articles[0]->title, "T");
      ASSERT_EQ(articles[0]->content.size(), 1u);
      EXPECT_EQ(articles[0]->content[0]->text, "H");
    }
  }
}

// The "heading" row has an unknown kind and is dropped silently. Only the content row is reported,
// counted from 1, so it is row 2.
TEST_F(Importers, LineRowsBeforeTheFirstHeadRowAreSkippedWithAWarning) {
  auto articles = ArticleCSVImporter::FromText("heading\ncontent;orphan\nTitle;T\nheadline;H\n",
                                               "docs/articles.csv");
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles[0]->content.size(), 1u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "docs/articles.csv: row 2: content row before the first Title row is skipped");

  // The dialog warning is row 1 because its orphan Line row comes first.
  auto dialogs = DialogCSVImporter::FromText("Line;A;orphan;x\nDialog;Title;T;d1\nLine;A;hi;d1.1\n",
                                             "dialogs.csv");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->lines.size(), 1u);
  // Warnings build up across both imports in one test, so the dialog's warning sits at index 1.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1], "dialogs.csv: row 1: Line row before the first head row is skipped");
}

// Each LoadFromCSV call must throw runtime_error carrying exactly the message listed, since no
// resource was published under these paths.
TEST_F(Importers, MissingDocumentsFailNamingTheFile) {
  struct Case {
    std::function<void()> load;
    std::string message;
  } cases[] = {
      {[] { ArticleCSVImporter::LoadFromCSV("a.csv"); },
       "Could not find ArticleCSV file a.csv in ArticleCSVImporter"},
      {[] { JournalistCSVImporter::LoadFromCSV("j.csv"); },
       "Could not find JournalistCSV file j.csv in JournalistCSVImporter"},
      {[] { LetterCSVImporter::LoadFromCSV("l.csv"); },
       "Could not find LetterCSV file l.csv in LetterCSVImporter"},
      {[] { DialogCSVImporter::LoadFromCSV("d.csv"); },
       "Could not find DialogCSV file $path in DialogCSVImporter"},
      {[] { SoundCSVImporter::LoadFromCSV("s.csv"); },
       "Could not find SoundCSV file in SoundsCSVImporter"},
  };
  for (const auto& c : cases) {
    try {
      c.load();
      // This line is reached only when the load returned instead of throwing.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// The path is registered with put, and LoadFromCSV reads it and parses it as FromText would.
TEST_F(Importers, LoadFromCSVReadsTheLoadedResource) {
  put("assets/documents/articles/articles_eng.csv", "Title;Loaded\n");
  auto articles = ArticleCSVImporter::LoadFromCSV("assets/documents/articles/articles_eng.csv");
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles[0]->title, "Loaded");
}

// The heading row, the "Letter" row (capital L) and the one-cell row do not become letters, which
// leaves two.
TEST_F(Importers, LettersReadChecksAndLineBreaks) {
  auto letters = LetterCSVImporter::FromText(
      "Kind;ID;SENDER;TEXT;absence;week;rebel;loyal;emp;idcheck;comfort\n"
      "letter;l1;R:P;Dear editor\\nYours;2;;0;x;-5;a3;40\n"
      "Letter;l2;H;capital L is no letter;;;;;;;\n"
      "letter;l3;H;text ends with break\\n;;;;;;;\n"
      "only one cell\n",
      "letters.csv");
  // For l1 the cells are absence 2, week empty, rebel 0, loyal "x", employee -5, idcheck a3 and
  // comfort 40.
  ASSERT_EQ(letters.size(), 2u);
  const auto& l = *letters[0];
  EXPECT_EQ(l.id, "l1");
  EXPECT_EQ(l.sender, "R:P");
  // The two characters backslash and n in the cell become a real line feed.
  EXPECT_EQ(l.text, "Dear editor\nYours");
  EXPECT_EQ(l.week_absence, 2);
  // An empty week cell reads -1, while the unparsable "x" in the loyal cell reads 0 below.
  EXPECT_EQ(l.week_check, -1);
  EXPECT_EQ(l.rebel_check, 0);
  EXPECT_EQ(l.loyalist_check, 0);
  EXPECT_EQ(l.employee_loyalist_check, -5);
  EXPECT_EQ(l.id_check, "a3");
  EXPECT_EQ(l.comfort_check, 40);
  // A trailing escaped break is dropped from the end of the text.
  EXPECT_EQ(letters[1]->text, "text ends with break");
}

// A letter without ID, SENDER or TEXT throws and stops the whole read, even though a valid letter
// follows it.
TEST_F(Importers, LetterWithoutIdSenderOrTextStopsTheReading) {
  struct Case {
    const char* row;
    const char* message;
  } cases[] = {
      {"letter;;H;text;;;;;;;", "Letter has no ID"},
      {"letter;l1;;text;;;;;;;", "Letter has no SENDER"},
      {"letter;l1;H; ;;;;;;;", "Letter has no TEXT"},
      {"letter;l1", "Letter has no SENDER"},  // cut short: absent reads as empty
  };
  for (const auto& c : cases) {
    try {
      LetterCSVImporter::FromText(std::string(c.row) + "\nletter;ok;H;fine;;;;;;;\n", "l.csv");
      ADD_FAILURE() << c.row;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// "0,75" reads as 0.75, so a decimal comma is accepted. Perks are split on ':' with blanks
// trimmed, "a:b: c" giving a, b and c.
TEST_F(Importers, JournalistsReadDecimalCommasAndPerks) {
  auto staff = JournalistCSVImporter::FromText(
      "Name;Alignment;Suspicion;Perks\n"
      "Anne;0,75;12.5;a:b: c\n"
      ";1;1;skipped, no name\n"
      "Frank;;x;\n"
      "Phil\n",
      "journalists.csv");
  // The heading row and the row without a name are not counted, leaving Anne, Frank and Phil.
  ASSERT_EQ(staff.size(), 3u);
  EXPECT_EQ(staff[0]->get_name(), "Anne");
  EXPECT_DOUBLE_EQ(staff[0]->get_alignment(), 0.75);
  EXPECT_DOUBLE_EQ(staff[0]->get_suspicion(), 12.5);
  EXPECT_EQ(*staff[0]->get_perks(), (std::vector<std::string>{"a", "b", "c"}));
  // No happiness column is read, and every journalist starts at 50.
  EXPECT_DOUBLE_EQ(staff[0]->get_happiness(), 50);
  EXPECT_DOUBLE_EQ(staff[1]->get_alignment(), 0.0);
  // An empty alignment gives 0, but the unparsable suspicion "x" gives NaN. An empty perks cell
  // gives a single empty perk.
  EXPECT_TRUE(std::isnan(staff[1]->get_suspicion()));
  EXPECT_EQ(*staff[1]->get_perks(), std::vector<std::string>{""});
  // A row of the name alone reads its missing cells like empty ones.
  EXPECT_DOUBLE_EQ(staff[2]->get_alignment(), 0.0);
  EXPECT_DOUBLE_EQ(staff[2]->get_suspicion(), 0.0);
}

// A row whose second cell is "Title" is a head row: its third cell is the title, then id, id
// check, rebel, loyalist, week and employee checks. Line rows hold actors, text, id, id check,
// rebel, loyalist and week.
TEST_F(Importers, DialogsGroupLinesUnderHeadRows) {
  auto dialogs = DialogCSVImporter::FromText(
      "Dialog;Title;Strike talk;d1;a1;10;20;3;2\n"
      "Line;A,F;First;d1.1;;;;\n"
      "Line;P;Second;d1.2;x;5;6;7\n"
      "Line;Title;Head wins over Line;d2;;;;;\n"
      "Line;J;Only;d2.1;;;;\n",
      "dialogs.csv");
  ASSERT_EQ(dialogs.size(), 2u);
  const auto& d = *dialogs[0];
  EXPECT_EQ(d.title, "Strike talk");
  EXPECT_EQ(d.id, "d1");
  EXPECT_EQ(d.id_check, "a1");
  EXPECT_EQ(d.rebel_check, 10);
  EXPECT_EQ(d.loyalist_check, 20);
  EXPECT_EQ(d.week_check, 3);
  EXPECT_EQ(d.employee_check, 2);
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[0]->actors, "A,F");
  EXPECT_EQ(d.lines[0]->text, "First");
  // Empty check cells on a line read -1.
  EXPECT_EQ(d.lines[0]->rebel_check, -1);
  EXPECT_EQ(d.lines[0]->loyalist_check, -1);
  EXPECT_EQ(d.lines[0]->week_check, -1);
  EXPECT_EQ(d.lines[1]->id_check, "x");
  EXPECT_EQ(d.lines[1]->week_check, 7);
  // The second cell "Title" makes this row a new dialog despite its Line kind, and the next line
  // joins that dialog.
  EXPECT_EQ(dialogs[1]->title, "Head wins over Line");
  EXPECT_EQ(dialogs[1]->employee_check, -1);
  EXPECT_EQ(dialogs[1]->lines.size(), 1u);
}

// Each row maps an event name to the sound's file name, with directories and the last extension
// removed, and to its volume.
TEST_F(Importers, SoundsMapEventsToSoundNamesAndVolumes) {
  auto sounds = SoundCSVImporter::FromText(
      "Event ( in-game );Sound;Volume\n"
      " Event ( in-game ) ;heading with blanks is a row;1\n"
      "turn_page;sounds/page_turn.wav;0.8\n"
      "menu;music/menu.ogg;0.5\n"
      "menu;C:\\x\\menu_later.ogg;0,5\n"
      "blank;   ;0.3\n"
      "none;;0.3\n"
      "novolume;a/b.c.wav;loud\n",
      "sounds.csv");
  // There are five entries: the blank-padded heading row, turn_page, menu, blank and novolume. The
  // first heading row and the row with an empty sound are dropped.
  EXPECT_EQ(sounds.size(), 5u);
  EXPECT_EQ(sounds.at("turn_page")->sound, "page_turn");
  EXPECT_DOUBLE_EQ(sounds.at("turn_page")->volume, 0.8);
  // The later menu row replaces the earlier one. A backslash also separates directories.
  EXPECT_EQ(sounds.at("menu")->sound, "menu_later");
  // "0,5" reads as 0 here, so this importer does not take a decimal comma, unlike the journalist
  // one.
  EXPECT_DOUBLE_EQ(sounds.at("menu")->volume, 0.0);
  EXPECT_EQ(sounds.at("blank")->sound, "");
  // Only the last extension is cut, so "b.c.wav" becomes "b.c", and the unparsable "loud" gives
  // NaN.
  EXPECT_EQ(sounds.at("novolume")->sound, "b.c");
  EXPECT_TRUE(std::isnan(sounds.at("novolume")->volume));
  EXPECT_EQ(sounds.count("none"), 0u);
  // The padded heading is stored under its trimmed name.
  EXPECT_EQ(sounds.count("Event ( in-game )"), 1u);
}

// At most one quote is stripped from each end, a quote inside is kept, and a lone quote leaves
// nothing.
TEST(ArticleImporter, TrimQuotes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"\"abc\"", "abc"}, {"\"abc", "abc"}, {"abc\"", "abc"},
               {"\"", ""},         {"", ""},         {"a\"b", "a\"b"}};
  for (const auto& c : cases) EXPECT_EQ(ArticleCSVImporter::trimQuotes(c.in), c.out) << c.in;
}

// Before anything is published no text is found. After publishing, each finder returns only
// resources of its own kind, and findText hands back the same object held in the resource cache.
TEST(ParcelManagerFinders, FindTheCachedResourceOfTheirKind) {
  MemoryDocuments::unpublish();
  EXPECT_FALSE(ParcelManager::findText("a.csv")) << "no cache yet";
  MemoryDocuments documents;
  documents.text("a.csv", "text");
  documents.json("v.json", rt::json_parse(R"({"variables":{"state":"intro"}})"));
  documents.publish();
  auto text = ParcelManager::findText("a.csv");
  ASSERT_TRUE(text && text->asset);
  EXPECT_EQ(text->asset->text, "text");
  EXPECT_EQ(text, vesk::Vesk::resources->get("a.csv")) << "the cached resource itself";
  EXPECT_FALSE(ParcelManager::findText("v.json"));
  EXPECT_FALSE(ParcelManager::findJson("a.csv"));
  auto json = ParcelManager::findJson("v.json");
  ASSERT_TRUE(json && json->asset);
  EXPECT_EQ(rt::get(rt::get(json->asset->json, "variables"), "state").as_string(), "intro");
  // Unpublishing at the end keeps these documents out of later tests.
  MemoryDocuments::unpublish();
}

}  // namespace
