// The shipped documents, read through the real readers and played through whole games.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "game/assets/Pack.h"
#include "game/desk/JournalistFolders.h"
#include "game/model/ArticleCSVImporter.h"
#include "game/model/DialogCSVImporter.h"
#include "game/model/JournalistCSVImporter.h"
#include "game/model/LetterCSVImporter.h"
#include "game/model/SoundCSVImporter.h"
#include "tests/game/EditorMoves.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/ShippedDocuments.h"

namespace {

using shipped::loadDocuments;
using shipped::readFile;
using shipped::sourceDir;
using editor_moves::edit;

// The tuning document read by the fixture's applyVariables and checked key by key in
// TuningVariablesHoldAllTwelveKeys.
const std::string kVariables = "assets/documents/variables.json";
const std::string kSounds = "assets/documents/sounds.csv";
// Journalist codes by index, 0 A, 1 F, 2 P, 3 J, in the order JournalistManager::Get uses and
// against which sender and actor cells are compared in the whole games.
const char* const kJournalistCodes[] = {"A", "F", "P", "J"};

// Every row of a given kind must carry all its cells: an absent integer cell reads 0, not the
// -1 that means "no requirement".
void expectCellCounts(const std::string& id, const std::map<std::string, size_t>& kinds,
                      int keyColumn) {
  auto text = readFile(id);
  ASSERT_TRUE(text) << id;
  // n counts rows from 1 for messages. Rows too short to hold the key column, or whose trimmed key
  // is not in kinds, go unchecked, so an empty kinds map only requires that the file can be read.
  int n = 0;
  for (auto row : importers::CSVDocument::rows(*text)) {
    ++n;
    if (static_cast<int>(row.size()) <= keyColumn) continue;
    auto it = kinds.find(rt::trim(row[keyColumn]));
    if (it == kinds.end()) continue;
    EXPECT_EQ(row.size(), it->second) << id << " row " << n;
  }
}

// Loads the shipped documents before each test, so the managers and importers below work on the
// real content.
class Content : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    loadDocuments(documents);
  }

  // What the menu does with the tuning variables before a new game.
  static void applyVariables() {
    // Unlike GlobalVars::applyVariables, this reads each key with to_number or as_string and
    // checks no kinds, and static_cast cuts the integer ones. A missing document throws, which
    // fails the calling test.
    auto json = ParcelManager::findJson(kVariables);
    if (!json || !json->asset)
      throw std::runtime_error("no " + kVariables + " under " + sourceDir());
    auto v = rt::get(json->asset->json, "variables");
    auto num = [&](const char* key) { return rt::get(v, key).to_number(); };
    GlobalVars::DISTRICT_MULTIPLIER = num("district_multiplier");
    GlobalVars::STARTING_PAPERS = static_cast<int>(num("starting_papers"));
    GlobalVars::NORTH_REBEL = num("north_rebel");
    GlobalVars::WEST_REBEL = num("west_rebel");
    GlobalVars::EAST_REBEL = num("east_rebel");
    GlobalVars::SOUTH_REBEL = num("south_rebel");
    GlobalVars::LOYALIST_POSITIVE_MULTIPLIER = num("loyalist_positive_multiplier");
    GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER = num("loyalist_negative_multiplier");
    GlobalVars::STARTING_WEEK = static_cast<int>(num("starting_week"));
    GlobalVars::LOYALIST_SUSPICION = static_cast<int>(num("loyalist_suspicion"));
    GlobalVars::START_STATE = rt::get(v, "state").as_string();
    GlobalVars::IDS = rt::get(v, "ids");
  }

  // Every article id and every line id in one set, used to resolve the names that requirements
  // give.
  static std::set<std::string> articleAndLineIds() {
    std::set<std::string> ids;
    for (const auto& a : importers::ArticleCSVImporter::LoadFromCSV(ArticleManager::DOCUMENT)) {
      ids.insert(a->id);
      for (const auto& l : a->content) ids.insert(l->id);
    }
    return ids;
  }
  static std::set<std::string> dialogAndLineIds() {
    std::set<std::string> ids;
    for (const auto& d : importers::DialogCSVImporter::LoadFromCSV(DialogManager::DOCUMENT)) {
      ids.insert(d->id);
      for (const auto& l : d->lines) ids.insert(l->id);
    }
    return ids;
  }
};

TEST_F(Content, EveryRowHasAllItsCells) {
  expectCellCounts(ArticleManager::DOCUMENT, {{"Title", 19}, {"headline", 19}, {"content", 19}}, 0);
  expectCellCounts(LetterManager::DOCUMENT, {{"letter", 11}}, 0);
  expectCellCounts(DialogManager::DOCUMENT, {{"Line", 8}}, 0);
  expectCellCounts(DialogManager::DOCUMENT, {{"Title", 9}}, 1);
  expectCellCounts(JournalistManager::DOCUMENT,
                   {{"Anne", 4}, {"Frank", 4}, {"Phil", 4}, {"Julie", 4}}, 0);
  expectCellCounts(kSounds, {}, 0);
  auto sounds = readFile(kSounds);
  ASSERT_TRUE(sounds);
  // A row holding one blank cell is a blank line and is skipped. Every other sounds row must have
  // exactly three cells.
  for (const auto& row : importers::CSVDocument::rows(*sounds))
    if (!(row.size() == 1 && rt::trim(row[0]).empty())) {
      EXPECT_EQ(row.size(), 3u) << row[0];
    }
}

TEST_F(Content, DocumentsArePrintableAsciiWithoutByteOrderMarks) {
  for (const char* id : {ArticleManager::DOCUMENT, LetterManager::DOCUMENT, DialogManager::DOCUMENT,
                         JournalistManager::DOCUMENT, "assets/documents/sounds.csv",
                         "assets/documents/variables.json"}) {
    auto text = readFile(id);
    ASSERT_TRUE(text) << id;
    int line = 1;
    // Only newline and the printable range 32 to 126 pass, so tabs, carriage returns and byte
    // order mark bytes all fail, reported with the line they sit on.
    for (char c : *text) {
      if (c == '\n') ++line;
      EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << id << " line " << line;
    }
  }
}

TEST_F(Content, ArticlesAreWellFormed) {
  auto articles = importers::ArticleCSVImporter::LoadFromCSV(ArticleManager::DOCUMENT);
  ASSERT_GE(articles.size(), 46u);
  // Articles and their lines share one id set, so a line reusing any article's id fails as a
  // duplicate too.
  std::set<std::string> ids;
  for (const auto& a : articles) {
    EXPECT_FALSE(a->title.empty());
    EXPECT_TRUE(ids.insert(a->id).second) << "duplicate id " << a->id;
    // Two headlines plus at least two body lines make four entries. ASSERT ends the whole test
    // before content[1] could be read out of range.
    ASSERT_GE(a->content.size(), 4u) << a->id;
    EXPECT_EQ(a->content[0]->type, "headline") << a->id;
    EXPECT_EQ(a->content[1]->type, "headline") << a->id;
    int body = 0;
    for (size_t i = 2; i < a->content.size(); ++i) {
      EXPECT_EQ(a->content[i]->type, "content") << a->id;
      EXPECT_FALSE(a->content[i]->text.empty()) << a->id;
      EXPECT_TRUE(ids.insert(a->content[i]->id).second) << "duplicate id " << a->content[i]->id;
      ++body;
    }
    EXPECT_GE(body, 2) << a->id;
    EXPECT_TRUE(a->weekReq >= -1 && a->weekReq <= 6) << a->id;
    // A rebel requirement is "-1" for none or a comparison starting with '>' or '<'. On an empty
    // string [0] reads the terminating null and fails.
    EXPECT_TRUE(a->rebelReq == "-1" || a->rebelReq[0] == '>' || a->rebelReq[0] == '<') << a->id;
  }
}

TEST_F(Content, EveryWeekHasOneArticleOfEachTypeWaiting) {
  // Typed picks are served by the week's own articles before anything random, so no seed and
  // no player can exhaust a type.
  auto store = ArticleManager::instance();
  const char* typeNames[] = {"societal", "crime", "industrial", "celebrity"};
  for (int week = 1; week <= 6; ++week) {
    for (int t = 0; t < 4; ++t) {
      int found = 0;
      // Only articles that are sure to be waiting are counted: exactly this week, no id or rebel
      // requirement, and exactly one type.
      for (const auto& a : store->m_reqArticles) {
        if (a->weekReq != week || a->idReq != "" || a->rebelReq != "-1") continue;
        bool is[] = {store->isSocietal(*a), store->isCrime(*a), store->isIndustrial(*a),
                     store->isCelebrity(*a)};
        int types = is[0] + is[1] + is[2] + is[3];
        if (is[t] && types == 1) ++found;
      }
      EXPECT_GE(found, 1) << "week " << week << " has no " << typeNames[t] << " article";
    }
  }
  int weekZero = 0;
  // The week 0 desk holds four articles, so at least four week-0 articles without an id
  // requirement are needed.
  for (const auto& a : store->m_reqArticles) weekZero += a->weekReq == 0 && a->idReq == "";
  EXPECT_GE(weekZero, 4);
  // 22 = 3 × 6 + 4: the three untyped slots of each seven-article desk in weeks 1 to 6 of play,
  // plus four.
  EXPECT_GE(store->m_noReqArticles.size(), 3u * 6 + 4) << "too few articles for the open picks";
}

TEST_F(Content, EveryNamedIdExists) {
  auto articleIds = articleAndLineIds();
  auto dialogIds = dialogAndLineIds();
  // A leading '!' marks a struck line, since play pushes "!" + id for scratched lines, so it is
  // dropped before the lookup.
  auto known = [&](std::string id) {
    if (!id.empty() && id[0] == '!') id.erase(0, 1);
    return articleIds.count(id) || dialogIds.count(id);
  };
  for (const auto& a : importers::ArticleCSVImporter::LoadFromCSV(ArticleManager::DOCUMENT)) {
    if (a->idReq.empty()) continue;
    std::vector<std::string> names;
    // Both "&&" and "||" separate names, and each name is trimmed. An expression naming more than
    // two ids fails the check below.
    for (const auto& part : rt::split(a->idReq, "&&"))
      for (const auto& name : rt::split(part, "||")) names.push_back(rt::trim(name));
    EXPECT_LE(names.size(), 2u) << "only two ids of an expression count: " << a->idReq;
    for (const auto& name : names) EXPECT_TRUE(known(name)) << a->id << " names " << name;
  }
  for (const auto& l : importers::LetterCSVImporter::LoadFromCSV(LetterManager::DOCUMENT))
    if (!l->id_check.empty()) {
      EXPECT_TRUE(known(l->id_check)) << l->id << " names " << l->id_check;
    }
  for (const auto& d : importers::DialogCSVImporter::LoadFromCSV(DialogManager::DOCUMENT)) {
    if (!d->id_check.empty()) {
      EXPECT_TRUE(known(d->id_check)) << d->id;
    }
    EXPECT_EQ(d->loyalist_check, -1) << d->id << ": never compared, it would play at once";
    for (const auto& l : d->lines) {
      if (!l->id_check.empty()) {
        EXPECT_TRUE(known(l->id_check)) << l->id;
      }
      std::set<std::string> actors;
      for (const auto& a : rt::split(l->actors, ",")) actors.insert(a);
      EXPECT_EQ(actors, (std::set<std::string>{"A", "F", "P", "J"}))
          << l->id << ": every line must have a speaker whoever is at work";
    }
  }
}

TEST_F(Content, LetterSendersAreKindAndJournalist) {
  const std::set<std::string> kinds = {"L", "R", "RI", "PROP", "N", "H", "A", "F", "P", "J"};
  const std::set<std::string> posters = {"culture", "family", "unity", "vigilance", "work"};
  std::set<std::string> ids;
  auto letters = importers::LetterCSVImporter::LoadFromCSV(LetterManager::DOCUMENT);
  auto manager = LetterManager::Instance();
  for (const auto& l : letters) {
    EXPECT_TRUE(ids.insert(l->id).second) << l->id;
    EXPECT_EQ(l->id.find(':'), std::string::npos) << l->id;
    // A sender is a kind code alone or kind:suffix. With a suffix, getEmployeeFromSender must map
    // it to a journalist.
    auto parts = rt::split(l->sender, ":");
    ASSERT_LE(parts.size(), 2u) << l->id;
    EXPECT_TRUE(kinds.count(parts[0])) << l->id << " kind " << parts[0];
    if (parts.size() == 2) {
      EXPECT_NE(manager->getEmployeeFromSender(l->sender), -1) << l->id;
    }
    // A comfort or employee-loyalist check is only accepted on letters that map to a journalist.
    bool fromJournalist = manager->getEmployeeFromSender(l->sender) != -1;
    if (l->comfort_check != -1 || l->employee_loyalist_check != -1) {
      EXPECT_TRUE(fromJournalist) << l->id << ": a staff check on a letter from nobody on staff";
    }
    EXPECT_TRUE(l->week_absence >= 0 && l->week_absence <= 2) << l->id;
    if (l->week_absence > 0) {
      EXPECT_EQ(parts.size(), 1u) << l->id << ": only a bare code sends a journalist away";
    }
    if (parts[0] == "PROP") {
      EXPECT_TRUE(posters.count(l->text)) << l->id << " poster " << l->text;
    }
    EXPECT_TRUE(l->week_check >= -1 && l->week_check <= 5) << l->id;
  }
}

TEST_F(Content, FourJournalistsInOrder) {
  JournalistManager::Reset(0);
  const char* names[] = {"Anne", "Frank", "Phil", "Julie"};
  ASSERT_EQ(JournalistManager::Instance()->get_journalists()->size(), 4u);
  for (int i = 0; i < 4; ++i) {
    auto j = JournalistManager::Get(i);
    EXPECT_EQ(j->get_name(), names[i]);
    EXPECT_TRUE(j->get_alignment() >= -25 && j->get_alignment() <= 25) << names[i];
    EXPECT_TRUE(j->get_suspicion() >= 0 && j->get_suspicion() < 100) << names[i];
    EXPECT_GE(j->get_perks()->size(), 2u) << names[i];
    for (const auto& perk : *j->get_perks()) EXPECT_FALSE(perk.empty()) << names[i];
  }
}

// The first week teaches the refusal: the Director's New Year address is political enough that
// Anne, the paper's most rebellious writer, turns it down as it stands, while the other three
// take it.
TEST_F(Content, AnneRefusesTheFirstWeeksNewYearAddress) {
  // Tuning values come first because the resets read them, as Profile::Reset does for scores and
  // opinions.
  applyVariables();
  WeekManager::Reset();
  ArticleManager::Reset();
  JournalistManager::Reset(0);
  Profile::Reset();
  // Week 0's desk holds four articles, and the address must be one of them.
  ArticleManager::randomizeActiveArticles(4);
  auto& active = ArticleManager::getActiveArticleArray();
  int address = -1;
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i]->id == "w0s") address = static_cast<int>(i);
  ASSERT_GE(address, 0) << "the New Year address is not on the first week's desk";
  const double threshold = components::desk::JournalistFolders::OPINION_THRESHOLD;
  // Anne is index 0. A difference above OPINION_THRESHOLD is a refusal, at or below it an
  // acceptance.
  EXPECT_GT(JournalistManager::Get(0)->calculateOpinionDifference(address), threshold);
  for (int j = 1; j < 4; ++j)
    EXPECT_LE(JournalistManager::Get(j)->calculateOpinionDifference(address), threshold)
        << JournalistManager::Get(j)->get_name();
  // Striking a line moves the address along her scale: the praise of the Director (a loyal
  // line) brings it within what she writes, the cold tenements (a rebel line) only drive it
  // further off.
  auto& article = *active[address];
  // Body lines start at index 2, after the two headlines. Each is struck alone by taking its rebel
  // value out of rebelSum, and the sum is restored before the next line.
  for (size_t line = 2; line < article.content.size(); ++line) {
    const int before = article.rebelSum;
    article.rebelSum -= article.content[line]->rebel;
    const double difference = JournalistManager::Get(0)->calculateOpinionDifference(address);
    if (article.content[line]->rebel < 0)
      EXPECT_LE(difference, threshold) << "loyal line " << line << " struck";
    else
      EXPECT_GT(difference, threshold) << "line " << line << " struck";
    article.rebelSum = before;
  }
}

TEST_F(Content, EverySoundEventHasAShippedSound) {
  const std::set<std::string> events = {"hover_button",
                                        "press_button",
                                        "turn_page",
                                        "hover_over_letters",
                                        "pick_up_notes",
                                        "put_down_notes",
                                        "pick_up_letter",
                                        "put_down_letter",
                                        "pick_up_article_from_desk",
                                        "pick_up_article_from_articles_folder",
                                        "put_article_in_article_folder",
                                        "put_article_on_desk",
                                        "put_article_in_employee_folder",
                                        "put_article_in_denied_articles",
                                        "hover_over_employees_folder",
                                        "hover_send_to_print",
                                        "press_send_to_print",
                                        "article_drawer_open",
                                        "article_drawer_close",
                                        "click_slider",
                                        "slide_slider",
                                        "hover_district",
                                        "tween_in_last_week",
                                        "tween_out_last_week",
                                        "hover_over_articles_folder",
                                        "hover_over_different_employees_folder",
                                        "sales_enter",
                                        "sales_leave"};
  // The effect files of the sound inventory, by their names.
  const std::set<std::string> sounds = {
      "button_hover",      "button_press",   "page_turn",     "letters_hover",  "folder_hover",
      "send_to_print",     "drawer_open",    "drawer_close",  "slider_click",   "slider_slide",
      "district_hover",    "sales_enter",    "sales_leave",   "paper_sound",    "paper_sound_2",
      "paper_in_envelope", "close_handbook", "open_handbook", "envelope_sound", "erase",
      "red_line_long",     "red_line_short", "paper-sound",   "paper-sound_2"};
  // The table maps each event to a sound and a volume; every volume must lie in (0, 1].
  auto table = importers::SoundCSVImporter::LoadFromCSV(kSounds);
  std::set<std::string> named;
  for (const auto& [event, data] : table) {
    named.insert(event);
    EXPECT_TRUE(sounds.count(data->sound)) << event << " plays " << data->sound;
    EXPECT_TRUE(data->volume > 0.0 && data->volume <= 1.0) << event;
  }
  // Set equality means no event lacks a row and no row names an event outside the list.
  EXPECT_EQ(named, events);
}

// Every sound the game plays by name, event sounds and music tracks alike, is registered
// under that name when the pack of shipped files is unpacked.
TEST_F(Content, EverySoundPlayedByNameIsRegisteredFromAShippedFile) {
  const std::filesystem::path root = sourceDir();
  std::set<std::string> registered;
  for (const char* folder : {"sounds", "music"})
    for (const auto& entry : std::filesystem::directory_iterator(root / "assets" / folder)) {
      // Ids are paths relative to the source root with forward slashes, the form the last check
      // passes to Pack::soundNames.
      const std::string id = std::filesystem::relative(entry.path(), root).generic_string();
      for (const auto& name : Pack::soundNames(id)) registered.insert(name);
    }
  // menu_music and projector are played by name outside the sounds table, so they are added by
  // hand.
  std::set<std::string> played = {"menu_music", "projector"};
  for (const auto& [event, data] : importers::SoundCSVImporter::LoadFromCSV(kSounds))
    played.insert(data->sound);
  for (const auto& name : played) EXPECT_TRUE(registered.count(name)) << name;
  // The menu's loop is played by the name its load list gives it, not its file's, and is
  // registered (and decoded) under that name only.
  EXPECT_EQ(Pack::soundNames("assets/music/dunmarra_menu-loop.ogg"),
            (std::vector<std::string>{"menu_music"}));
}

TEST_F(Content, TuningVariablesHoldAllTwelveKeys) {
  auto json = ParcelManager::findJson(kVariables);
  ASSERT_TRUE(json && json->asset);
  auto v = rt::get(json->asset->json, "variables");
  ASSERT_TRUE(v.is_record());
  // All twelve keys must be present, since the fixture's applyVariables reads each one with no
  // fallback.
  for (const char* key :
       {"district_multiplier", "starting_papers", "north_rebel", "west_rebel", "east_rebel",
        "south_rebel", "loyalist_positive_multiplier", "loyalist_negative_multiplier",
        "starting_week", "loyalist_suspicion", "state", "ids"})
    EXPECT_TRUE(v.as_record()->has(key)) << key;
  applyVariables();
  EXPECT_EQ(GlobalVars::START_STATE, "intro");
  EXPECT_TRUE(GlobalVars::IDS.is_array());
  EXPECT_NE(GlobalVars::LOYALIST_POSITIVE_MULTIPLIER, 0.0);
  EXPECT_NE(GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER, 0.0);
  EXPECT_GT(GlobalVars::STARTING_PAPERS, 0);
  EXPECT_EQ(GlobalVars::STARTING_WEEK, 0);
  EXPECT_LT(GlobalVars::LOYALIST_SUSPICION, 199);
  // The starting rebel score is this mean times 200, as play sets it, so the bounds ask for a mean
  // strictly between 0.2 and 0.75.
  double mean = (GlobalVars::NORTH_REBEL + GlobalVars::WEST_REBEL + GlobalVars::EAST_REBEL +
                 GlobalVars::SOUTH_REBEL) /
                4;
  // A new game starts in the middle ground: neither ending is near.
  EXPECT_GT(mean * 200, 40);
  EXPECT_LT(mean * 200, 150);
}

// ---------------------------------------------------------------- whole games

enum class Player { Rebel, Loyal, Random };

// One scripted game: the player's editing style, the seed for both random sources, optionally
// pinned scores, and staff who resign at week 1.
struct Scenario {
  const char* name;
  Player player;
  uint32_t seed;
  int forcedRebel = -1;     // the rebel score held at this value all game, -1 to let it move
  int forcedLoyalist = -1;  // likewise the loyalist score
  std::vector<int> resignAtWeek1 = {};  // staff who leave before the first week's desk
};

// What one game showed: the ids of every article put on a desk and every dialog played, and the
// largest letter count of any week.
struct GameLog {
  std::set<std::string> articles;
  std::set<std::string> dialogs;
  int maxLettersInAWeek = 0;
  std::string busiestWeek;  // the letters of the week with the most, for the failure message
};

class WholeGame : public Content {
 protected:
  // The generator behind shuffles and Random sides. play reseeds it, so a scenario replays
  // identically.
  std::mt19937 rng;

  // Only resignation takes a journalist out of work here; a week of absence does not.
  static bool atWork(int i) {
    auto j = JournalistManager::Get(i);
    return j && !j->get_resigned();
  }

  // True when any comma-separated actor code belongs to a journalist at work.
  static bool actorAvailable(const std::string& actors) {
    for (const auto& part : rt::split(actors, ","))
      for (int i = 0; i < 4; ++i)
        if (part == kJournalistCodes[i] && atWork(i)) return true;
    return false;
  }

  // The coffee-break screen's test of one line.
  static bool linePasses(const DialogLineData& l) {
    // Any one met condition lets the line pass: its week equal to the current one, the rebel score
    // at or above rebel_check, or its id already pushed. A line with no condition passes. For
    // example, week_check 3 alone fails in week 2.
    if (!actorAvailable(l.actors)) return false;
    if (l.week_check != -1 && l.week_check == WeekManager::getWeek()) return true;
    if (l.rebel_check != -1 && l.rebel_check <= Profile::GetRebelScore()) return true;
    if (!l.id_check.empty() && Profile::FindID(l.id_check)) return true;
    return l.week_check == -1 && l.rebel_check == -1 && l.id_check.empty();
  }

  // Pinned scores are rewritten after the resets and after each week's scoring, so the letters,
  // articles and dialogs chosen afterwards see the pinned value.
  void hold(const Scenario& s) {
    if (s.forcedRebel >= 0) Profile::Instance()->profileData.rebelScore = s.forcedRebel;
    if (s.forcedLoyalist >= 0) Profile::Instance()->profileData.loyalistScore = s.forcedLoyalist;
  }

  GameLog play(const Scenario& s) {
    GameLog log;
    // Both the fixture's generator and the model's are seeded from the scenario, so each run plays
    // the same game.
    rng.seed(s.seed);
    ModelRandom::reset(s.seed);
    resetModel();
    applyVariables();
    // A new game, as the desk starts one.
    WeekManager::Reset();
    WeekManager::MAX_NUM_WEEKS = 6;
    ArticleManager::Reset();
    JournalistManager::Reset(0);
    LetterManager::Reset();
    Profile::Reset();
    auto& p = Profile::Instance()->profileData;
    p.currency = 100000;
    // The opening rebel score is the mean of the four district opinions times 200. Opinions 0.25,
    // 0.45, 0.6 and 0.5 average 0.45, which gives 90.
    p.rebelScore = (Profile::GetDistrictOpinion(0) + Profile::GetDistrictOpinion(1) +
                    Profile::GetDistrictOpinion(2) + Profile::GetDistrictOpinion(3)) /
                   4 * 200;
    p.loyalistScore = GlobalVars::LOYALIST_SUSPICION;
    // resetWeeks after the resets puts the week back to STARTING_WEEK, which the shipped variables
    // hold at 0.
    WeekManager::instance()->resetWeeks();
    hold(s);

    // Weeks 0 to 6 are visited, but the loop leaves at week 6 once its articles are drawn, so
    // coffee breaks are played only in weeks 0 to 5.
    for (int week = 0; week <= 6; ++week) {
      EXPECT_EQ(WeekManager::getWeek(), week);
      if (week == 1)
        for (int i : s.resignAtWeek1) JournalistManager::Get(i)->set_resigned(true);
      for (int i = 0; i < 4; ++i) JournalistManager::Get(i)->checkWeekAbsence();
      // From week 1 on, last week's assignments are cleared before new ones are made.
      if (week > 0) JournalistManager::ResetJournalistArticles();

      // The desk's articles: the weekly selection must always succeed.
      try {
        // Week 0's desk holds four articles and every later desk seven. A throw from the draw ends
        // this game with a failure naming the scenario and week.
        ArticleManager::randomizeActiveArticles(week == 0 ? 4 : 7);
      } catch (const std::exception& e) {
        ADD_FAILURE() << s.name << " week " << week << ": " << e.what();
        return log;
      }
      auto& active = ArticleManager::getActiveArticleArray();
      auto store = ArticleManager::instance();
      EXPECT_EQ(active.size(), week == 0 ? 4u : 7u);
      // From week 1 the first four slots hold the four types in this fixed order.
      if (week > 0) {
        EXPECT_TRUE(store->isSocietal(*active[0])) << s.name << " week " << week;
        EXPECT_TRUE(store->isCrime(*active[1])) << s.name << " week " << week;
        EXPECT_TRUE(store->isIndustrial(*active[2])) << s.name << " week " << week;
        EXPECT_TRUE(store->isCelebrity(*active[3])) << s.name << " week " << week;
      }
      for (const auto& a : active) log.articles.insert(a->id);
      // The game ends at the start of the last week, after its articles were chosen.
      if (WeekManager::getWeeksLeft() <= 0) break;

      // The letters of the week; a letter from a journalist can send them away.
      auto letters = LetterManager::GetLettersByRequirements();
      // Only a strictly larger count replaces the record, so ties keep the earliest busiest week.
      if (static_cast<int>(letters.size()) > log.maxLettersInAWeek) {
        log.maxLettersInAWeek = static_cast<int>(letters.size());
        log.busiestWeek = "week " + std::to_string(week) + ":";
        for (const auto& l : letters) log.busiestWeek += " " + l->id;
      }
      // Only a sender equal to the bare code sends a journalist away, and a negative week_absence
      // counts as 0.
      for (const auto& l : letters)
        for (int i = 0; i < 4; ++i)
          if (l->sender == kJournalistCodes[i])
            JournalistManager::Get(i)->set_weekAbsence(std::max(0, l->week_absence));

      // The editor hands one article to each journalist at work, as the player would.
      std::vector<int> order(active.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      // Only the Random player edits in shuffled order, which also changes which article each
      // rng() draw goes to.
      if (s.player == Player::Random) std::shuffle(order.begin(), order.end(), rng);
      for (int i : order) {
        // Rebel edits every article with +1 and Loyal with −1. Random picks −1, 0 or +1 from rng()
        // % 3 − 1, and 0 leaves the article as drawn.
        int side = s.player == Player::Rebel   ? 1
                   : s.player == Player::Loyal ? -1
                                               : int(rng() % 3) - 1;
        if (side != 0) edit(*active[i], side);
      }
      auto byRebel = [&](int a, int b) { return active[a]->rebelSum > active[b]->rebelSum; };
      // Stable sorts keep index order among equal rebel sums: the rebel player offers the most
      // rebellious articles first, the loyal one the least.
      if (s.player == Player::Rebel) std::stable_sort(order.begin(), order.end(), byRebel);
      if (s.player == Player::Loyal)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return byRebel(b, a); });
      std::set<int> given;
      // Journalists in index order each take the first article, in offer order, that nobody has
      // yet and whose opinion difference is at most 25. One who finds none prints nothing this
      // week.
      for (int j = 0; j < 4; ++j) {
        if (!atWork(j)) continue;
        auto journalist = JournalistManager::Get(j);
        for (int i : order) {
          // A journalist refuses what lies too far from their convictions.
          if (given.count(i) || journalist->calculateOpinionDifference(i) > 25) continue;
          journalist->giveArticle(i);
          given.insert(i);
          break;
        }
      }

      // The paper goes out: the printed articles and their lines are remembered.
      int rebel = 0, loyalist = 0;
      // Each printed article pushes its id and each line's id, with a "!" prefix when the line is
      // struck, so later requirements can name them.
      for (int j = 0; j < 4; ++j) {
        auto journalist = JournalistManager::Get(j);
        if (journalist->get_resigned() || !journalist->get_article()) continue;
        const auto& a = *journalist->get_article();
        Profile::PushID(a.id);
        for (const auto& l : a.content) Profile::PushID((l->scratched ? "!" : "") + l->id);
        rebel += a.rebelSum;
        loyalist += a.loyalistSum;
      }
      // Each printed rebel point moves the score by 4 within 0 to 200. Each loyalist point adds 5,
      // with a floor of 0 and no ceiling.
      p.rebelScore = std::clamp(p.rebelScore + rebel * 4.0, 0.0, 200.0);
      p.loyalistScore = std::max(0.0, p.loyalistScore + loyalist * 5.0);
      hold(s);

      // The coffee break: dialogs are drawn until one can be played by whoever is at work.
      if (week == 0) DialogManager::Reset();
      bool anyoneAtWork = atWork(0) || atWork(1) || atWork(2) || atWork(3);
      if (anyoneAtWork) {
        try {
          // A dialog whose lines do not all pass is skipped and the next one is drawn. The loop
          // ends at the first playable dialog, or at a throw from the draw, which fails the game.
          while (true) {
            auto d = DialogManager::GetDialogByPriority();
            bool playable = std::all_of(d->lines.begin(), d->lines.end(),
                                        [](const auto& l) { return linePasses(*l); });
            if (!playable) continue;
            Profile::PushID(d->id);
            for (const auto& l : d->lines) Profile::PushID(l->id);
            log.dialogs.insert(d->id);
            break;
          }
        } catch (const std::exception& e) {
          ADD_FAILURE() << s.name << " coffee break " << week << ": " << e.what();
          return log;
        }
      }
      WeekManager::endWeek();
      // Stats are recalculated once the week has ended, only for journalists still at work.
      for (int j = 0; j < 4; ++j)
        if (atWork(j)) JournalistManager::Get(j)->calculateStats();
    }
    return log;
  }
};

TEST_F(WholeGame, StoresNeverRunDryWhateverThePlayerDoes) {
  std::vector<Scenario> scenarios;
  // Nine scenarios for each of six seeds make 54 games. Each must play six distinct dialogs and
  // see at most six letters in any week.
  for (uint32_t seed : {1u, 2u, 3u, 17u, 99u, 2024u}) {
    scenarios.push_back({"rebel", Player::Rebel, seed});
    scenarios.push_back({"loyal", Player::Loyal, seed});
    scenarios.push_back({"random", Player::Random, seed});
    scenarios.push_back({"high rebel", Player::Random, seed, 195, -1});
    scenarios.push_back({"low rebel", Player::Random, seed, 0, -1});
    scenarios.push_back({"high loyalist", Player::Rebel, seed, -1, 198});
    scenarios.push_back({"low loyalist", Player::Loyal, seed, -1, 0});
    // {1, 2, 3} leaves only Anne at work from week 1, and {1, 2} leaves Anne and Julie.
    scenarios.push_back({"one left", Player::Random, seed, -1, -1, {1, 2, 3}});
    scenarios.push_back({"two resigned", Player::Rebel, seed, -1, -1, {1, 2}});
  }
  for (const auto& s : scenarios) {
    auto log = play(s);
    // Six because coffee breaks run in weeks 0 to 5. The log is a set, so a repeated dialog counts
    // once and fails this check.
    EXPECT_EQ(log.dialogs.size(), 6u) << s.name << " seed " << s.seed;
    EXPECT_LE(log.maxLettersInAWeek, 6) << s.name << " seed " << s.seed << " " << log.busiestWeek;
  }
}

TEST_F(WholeGame, ThePlayersChoicesBendTheStory) {
  std::set<std::string> bold, meek;
  // Ids are pooled over five seeds, so an id needs to appear in just one rebel game and in none of
  // the loyal games.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    auto b = play({"rebel", Player::Rebel, seed});
    bold.insert(b.articles.begin(), b.articles.end());
    bold.insert(b.dialogs.begin(), b.dialogs.end());
    auto m = play({"loyal", Player::Loyal, seed});
    meek.insert(m.articles.begin(), m.articles.end());
    meek.insert(m.dialogs.begin(), m.dialogs.end());
  }
  // A paper that prints the unpaid wages and the poet's disappearance walks into the strike.
  for (const char* id : {"st1", "st2", "st3", "vl1", "vl2", "br1", "br2", "d_walkout", "d_lisle"})
    EXPECT_TRUE(bold.count(id)) << id;
  EXPECT_FALSE(bold.count("vl3"));
  // A paper that keeps to the Bureau's line never hears of them, and Lisle sings at the gala.
  for (const char* id : {"st1", "vl1", "br1"}) EXPECT_FALSE(meek.count(id)) << id;
  EXPECT_TRUE(meek.count("vl3"));
  EXPECT_TRUE(meek.count("d_gala"));
}

TEST_F(WholeGame, TheCitysMoodFollowsTheRebelScore) {
  std::set<std::string> high, low;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // The rebel score is pinned at 195 in one game and at 0 in the other. The low pool gathers
    // articles only, so d_lanterns is checked absent among articles alone.
    auto h = play({"high rebel", Player::Random, seed, 195, -1});
    high.insert(h.articles.begin(), h.articles.end());
    high.insert(h.dialogs.begin(), h.dialogs.end());
    auto l = play({"low rebel", Player::Random, seed, 0, -1});
    low.insert(l.articles.begin(), l.articles.end());
  }
  for (const char* id : {"fg1", "fg2", "fg3", "d_lanterns"}) {
    EXPECT_TRUE(high.count(id)) << id;
    EXPECT_FALSE(low.count(id)) << id;
  }
  for (const char* id : {"fg4", "fg5", "fg6"}) {
    EXPECT_TRUE(low.count(id)) << id;
    EXPECT_FALSE(high.count(id)) << id;
  }
}

}  // namespace
