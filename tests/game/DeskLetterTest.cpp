// A letter's two sheets: what the sender code makes of them, the journalist's absence, the
// text and its wrapping, the open sheet sliding up and away, and missing frames or fonts.
#include "engine/scene/Scene.h"
#include "engine/visuals/Text.h"
#include "game/model/Journalist.h"
#include "renderer/spatial/Transform.h"
#include "tests/game/DeskLetterTestSupport.h"

namespace {

using components::desk::Letter;
using namespace desk_letters_support;

class LetterTest : public LetterDeskTest {
 public:
  static SpritePtr openOf(const std::shared_ptr<Letter>& l) {
    return std::dynamic_pointer_cast<vesk::Sprite>(l->get_entity());
  }
  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  }
  static std::string idOf(const EntityPtr& e) {
    return std::dynamic_pointer_cast<components::ObjectIdentifier>(e->get("ObjectIdentifier"))
        ->get_ID();
  }
};

TEST_F(LetterTest, TheSenderCodePicksTheKind) {
  struct Case {
    const char* sender;
    const char* id;
    double openUvX, openW, openH;
    double smallUvX, smallW;
    double frontUvX;  // -1: no envelope
    double restY;
    int pointSize;  // 0: no text
  } cases[] = {
      {"L", "letter_loyalist", 440, 100, 80, 530, 40, 340, 270, 8},
      {"R", "letter_rebel", 570, 100, 80, 660, 40, -1, 270, 16},
      {"RI", "letter_industry", 700, 100, 80, 790, 40, -1, 270, 8},
      {"PROP", "letter_propaganda", 830, 120, 160, 950, 40, -1, 320, 0},
      {"N", "letter_note", 990, 60, 50, 1050, 40, -1, 320, 16},
      {"A", "letter", 0, 100, 80, 100, 40, 140, 270, 16},
      {"H", "letter", 0, 100, 80, 100, 40, 140, 270, 16},
      {"R:Ostrevel", "letter_rebel", 570, 100, 80, 660, 40, -1, 270, 16},
      {"Q", "letter", 0, 100, 80, 100, 40, 140, 270, 16},
      {":R", "letter", 0, 100, 80, 100, 40, 140, 270, 16},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto made = letter(std::to_string(++n), c.sender, "poster");
    auto open = openOf(made);
    auto small = made->get_smallLetter();
    EXPECT_EQ(idOf(open), c.id) << c.sender;
    EXPECT_EQ(idOf(small), c.id) << c.sender;
    EXPECT_EQ(open->uv->x, c.openUvX) << c.sender;
    EXPECT_EQ(open->size->x, c.openW) << c.sender;
    EXPECT_EQ(open->size->y, c.openH) << c.sender;
    EXPECT_EQ(small->uv->x, c.smallUvX) << c.sender;
    EXPECT_EQ(small->size->x, c.smallW) << c.sender;
    EXPECT_EQ(small->get_origin()->x, 0) << c.sender;
    EXPECT_EQ(made->m_letterFront->visible, c.frontUvX >= 0) << c.sender;
    EXPECT_EQ(made->m_letterBack->visible, c.frontUvX >= 0) << c.sender;
    if (c.frontUvX >= 0) {
      EXPECT_EQ(made->m_letterFront->uv->x, c.frontUvX) << c.sender;
    }
    EXPECT_EQ(made->m_openPosition->x, 240) << c.sender;
    EXPECT_EQ(made->m_openPosition->y, c.restY) << c.sender;
    EXPECT_EQ(made->m_text != nullptr, c.pointSize > 0) << c.sender;
    if (made->m_text) {
      EXPECT_EQ(made->m_text->get_point_size(), c.pointSize) << c.sender;
    }
  }
}

TEST_F(LetterTest, SheetsAreNamedLayeredAndStartOutOfSight) {
  auto made = letter("7", "A", "dear editor", -1, 2.3);
  auto open = openOf(made);
  EXPECT_EQ(made->get_smallLetter()->name, "letter7:small");
  EXPECT_EQ(scene->get("letter7:small"), made->get_smallLetter());
  EXPECT_DOUBLE_EQ(made->get_smallLetter()->depth, 2.3);
  EXPECT_EQ(open->depth, 11);
  EXPECT_DOUBLE_EQ(made->m_letterBack->depth, 10.8);
  EXPECT_EQ(made->m_letterFront->depth, 12);
  EXPECT_EQ(made->m_text->depth, 12);
  EXPECT_EQ(made->m_letterFront->transform->get_parent(), open->transform);
  EXPECT_EQ(made->m_text->transform->get_parent(), open->transform);
  // Bottom centre as origin, just below the bottom edge.
  EXPECT_EQ(open->get_origin()->x, 50);
  EXPECT_EQ(open->get_origin()->y, 80);
  EXPECT_EQ(open->get_pos()->y, 270 + 80);
  // Rebel handwriting sits lower and further in, with wider lines; a note a little up-left.
  auto rebel = letter("8", "R");
  EXPECT_EQ(rebel->m_text->get_pos()->x, 26);
  EXPECT_EQ(rebel->m_text->get_pos()->y, 20);
  EXPECT_EQ(rebel->m_text->get_line_spacing(), 4);
  auto note = letter("9", "N");
  EXPECT_EQ(note->m_text->get_pos()->x, 16);
  EXPECT_EQ(note->m_text->get_pos()->y, 19);
}

TEST_F(LetterTest, AJournalistsLetterSetsTheirAbsenceOnlyWhenItGivesOne) {
  struct Case {
    const char* sender;
    int weekAbsence;
    int journalist;
    int expected;
  } cases[] = {
      {"J", 2, 3, 2},
      {"A", 0, 0, 0},
      {"J:Julie", 2, 3, 7},  // the whole sender is looked up
      {"F", -1, 1, 7},       // an empty cell gives no absence
      {"X", 3, 2, 7},
  };
  int n = 0;
  for (const Case& c : cases) {
    JournalistManager::Get(c.journalist)->set_weekAbsence(7);
    letter(std::to_string(++n), c.sender, "text", c.weekAbsence);
    EXPECT_EQ(JournalistManager::Get(c.journalist)->get_weekAbsence(), c.expected) << c.sender;
  }
  EXPECT_EQ(Letter::senderToIndex("P"), 2);
  EXPECT_EQ(Letter::senderToIndex("a"), -1);
}

TEST_F(LetterTest, HandwritingBreaksWhereHalfSizedTextBreaksInHalfTheWidth) {
  // 4 pixels a letter at size 8: the printed width of 70 holds 17, the handwritten 35 holds 8.
  EXPECT_EQ(letter("1", "L", "aaaa bbbb cccc")->m_text->get_text(), "aaaa bbbb cccc");
  EXPECT_EQ(letter("2", "A", "aaaa bbbb cccc")->m_text->get_text(), "aaaa\nbbbb\ncccc");
}

TEST_F(LetterTest, TheOpenSheetSlidesUpToReadAndDownToPutAway) {
  auto plain = letter("1", "A");
  auto note = letter("2", "N");
  auto poster = letter("3", "PROP", "poster");
  named("elsewhere");
  for (const auto& l : {plain, note, poster}) openOf(l)->events->fire("show");
  at(0.1);
  EXPECT_GT(openOf(plain)->get_pos()->y, 270);
  at(0.2);
  // Bottom edge on the screen's bottom; the note's on half the screen height; the poster's centre.
  EXPECT_EQ(openOf(plain)->get_pos()->y, 270);
  EXPECT_EQ(openOf(note)->get_pos()->y, 320);
  // The note, smaller than a letter, by its own bottom centre: its bottom edge rests there.
  EXPECT_EQ(openOf(note)->get_origin()->y, 50);
  EXPECT_EQ(openOf(note)->get_origin()->x, 30);
  EXPECT_EQ(openOf(poster)->get_pos()->y, 320);
  EXPECT_EQ(openOf(poster)->get_origin()->y, 80);
  takeTold();

  openOf(plain)->events->fire("hide");
  // Put away, it hands input back to every entity.
  EXPECT_EQ(count(takeTold(), "activate:elsewhere"), 1);
  at(0.5);
  EXPECT_EQ(openOf(plain)->get_pos()->y, 350);
  // Dragging the open sheet away slides it down too.
  openOf(note)->events->fire("mouse.on_drag");
  at(0.8);
  EXPECT_EQ(openOf(note)->get_pos()->y, 270 + 50);
}

TEST_F(LetterTest, MissingPicturesAndFontsAreNamed) {
  installDeskPack({{"letters/letter_open", 0, 0, 100, 80},
                   {"letter_unread", 100, 0, 40, 30},
                   {"letters/front", 140, 0, 100, 40},
                   {"letters/back", 240, 0, 100, 50}});
  EXPECT_EQ(errorOf([&] { letter("1", "PROP", "lost_poster"); }),
            "assets/textures/packs/desk: the atlas has no frame \"letters/propaganda/lost_poster\"");
  installDeskPack(deskFrames());
  documents.cache = std::make_shared<vesk::Resources>();
  documents.publish();
  EXPECT_EQ(errorOf([&] { letter("2", "R"); }),
            "assets/fonts/handwritten_2.fnt: the font is not loaded");
}

}  // namespace
