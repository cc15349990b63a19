/*
 * Checks the runtime Regex wrapper. It covers the option letters g, i, m, s and u, and searches
 * that find a match anywhere. It covers capture groups with positions, including groups that take
 * no part, and replacement with $n references. Split must keep empty pieces, and errors must name
 * the pattern, the reason and the offset. Compiled programs are shared in a cache keyed by pattern
 * and every option except g. A match limit turns runaway backtracking into an error.
 */
#include <gtest/gtest.h>

#include "runtime/Regex.h"

TEST(Regex, SearchesAnywhereWithOptions) {
  struct Case {
    const char* pattern;
    const char* options;
    const char* subject;
    bool found;
  } cases[] = {
      {"walk", "", "the walk3.png", true},
      {"WALK", "", "walk", false},
      {"WALK", "gi", "walk", true},
      {"^b", "", "a\nb", false},
      {"^b", "m", "a\nb", true},
      {"a.b", "", "a\nb", false},
      {"a.b", "s", "a\nb", true},
      {"^.$", "", "\xC3\xA9", false},  // two bytes
      {"^.$", "u", "\xC3\xA9", true},  // one character
      {"b", "u",
       "\xFF"
       "b",
       true},  // invalid UTF-8 in the subject is no error
      {"", "", "", true},
  };
  // test() succeeds if a match appears anywhere in the subject; an empty pattern matches even an
  // empty subject.
  for (const auto& c : cases)
    EXPECT_EQ(rt::Regex(c.pattern, c.options).test(c.subject), c.found)
        << c.pattern << " /" << c.options << " on " << c.subject;
}

TEST(Regex, ReportsCapturePositionsAndTexts) {
  // A frame range as animation framesets write it, with text around it.
  rt::Regex range("(\\d*)(\\b\\s*?-\\s*?\\b)(\\d*)", "gi");
  // The match starts just after the opening quote, at byte 1, and group 2 is " - ", three bytes
  // long.
  auto m = range.search("\"12 - 3\"");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->group_count(), 4u);
  EXPECT_EQ(m->group(0), "12 - 3");
  EXPECT_EQ(m->position(0), 1u);
  EXPECT_EQ(m->group(1), "12");
  EXPECT_EQ(m->group(3), "3");
  EXPECT_EQ(m->position(3), 6u);
  EXPECT_EQ(m->length(2), 3u);

  // A group that takes no part is reported as unmatched, not as an empty match.
  auto alt = rt::Regex("(a)|(b)").search("xb");
  ASSERT_TRUE(alt);
  EXPECT_FALSE(alt->matched(1));
  // An unmatched group has position npos and empty text; only matched() tells it apart from an
  // empty match.
  EXPECT_EQ(alt->position(1), rt::RegexMatch::npos);
  EXPECT_EQ(alt->group(1), "");
  EXPECT_TRUE(alt->matched(2));
  // Asking for a group past the pattern's group count throws out_of_range.
  EXPECT_THROW(alt->group(3), std::out_of_range);

  // Searching from an offset still sees the text before it for \b.
  rt::Regex word("(\\b[^\\s]+\\b)", "gm");
  // Offset 6 is the space after the comma, so the first word found from there is "world".
  auto second = word.search("hello, world!", 6);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->group(1), "world");
  // An offset past the end of "abc" finds nothing rather than throwing.
  EXPECT_FALSE(word.search("abc", 4));
}

TEST(Regex, ReplacesFirstOrEveryMatch) {
  struct Case {
    const char* pattern;
    const char* options;
    const char* subject;
    const char* replacement;
    const char* out;
  } cases[] = {
      {"\\*", "gi", "ui.*.click*", ".*?", "ui..*?.click.*?"},
      {"\\*", "", "a*b*", "-", "a-b*"},
      {"(\\w+)@(\\w+)", "g", "x@y z@w", "$2@$1", "y@x w@z"},
      {"(a)|(b)", "g", "ab", "[$1$2]", "[a][b]"},
      {"a", "g", "aa", "$$-$9-$x", "$--$x$--$x"},
      {"x*", "g", "abc", "-", "-a-b-c-"},
      {"\t", "gim", "a\tb\t", "    ", "a    b    "},
      {"(.{1,5})(?: +|$)\n?|(.{5})", "gimu", "aaa bbb ccc", "$1$2\n", "aaa\nbbb\nccc\n"},
      {"(.{1,5})(?: +|$)\n?|(.{5})", "gimu", "abcdefgh", "$1$2\n", "abcde\nfgh\n"},
      {"", "gu", "\xC3\xA9x", "|", "|\xC3\xA9|x|"},  // never splits a UTF-8 character
  };
  // Without "g" only the first match is replaced, as "a*b*" becoming "a-b*" shows.
  for (const auto& c : cases)
    EXPECT_EQ(rt::Regex(c.pattern, c.options).replace(c.subject, c.replacement), c.out)
        << c.pattern << " on " << c.subject;
}

TEST(Regex, SplitsKeepingEmptyPieces) {
  using Pieces = std::vector<std::string>;
  struct Case {
    const char* pattern;
    const char* options;
    const char* subject;
    Pieces out;
  } cases[] = {
      {"[>]", "g", "score>12>x", {"score", "12", "x"}},
      {"[>]", "", "score>12>x", {"score", "12>x"}},
      {",", "g", ",a,,b,", {"", "a", "", "b", ""}},
      {",", "g", "", {""}},
      {"x*", "g", "abc", {"a", "b", "c"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::Regex(c.pattern, c.options).split(c.subject), c.out)
        << c.pattern << " on " << c.subject;

  // search_all returns every match, with positions given as byte offsets in the subject.
  auto all = rt::Regex("\\d+").search_all("a1b22c333");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].group(0), "333");
  EXPECT_EQ(all[2].position(0), 6u);
}

TEST(Regex, RefusesInvalidPatternsNamingPatternReasonAndOffset) {
  struct Case {
    const char* pattern;
    const char* options;
  } cases[] = {{"ui.click(", "gi"}, {"a)", ""}, {"[a-", ""}, {"x{2,1}", ""}, {"a", "gq"}};
  for (const auto& c : cases) {
    try {
      rt::Regex r(c.pattern, c.options);
      ADD_FAILURE() << "compiled: " << c.pattern;
    } catch (const rt::RegexError& e) {
      EXPECT_EQ(e.pattern(), c.pattern);
      EXPECT_FALSE(e.reason().empty());
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.pattern + "\""), std::string::npos)
          << e.what();
    }
  }
  try {
    rt::Regex r("ui.click(");
  } catch (const rt::RegexError& e) {
    // Offset 9 is the end of "ui.click(", where a closing ")" was still expected.
    EXPECT_EQ(e.offset(), 9u);
    EXPECT_NE(std::string(e.what()).find("at offset 9"), std::string::npos) << e.what();
  }
  // A failed pattern leaves nothing behind: the next attempt fails again.
  EXPECT_THROW(rt::Regex("ui.click("), rt::RegexError);
}

TEST(Regex, CompilesEachPatternAndOptionSetOnce) {
  rt::Regex::clear_cache();
  rt::Regex a("(\\d+)", "gi");
  rt::Regex b("(\\d+)", "i");  // "g" does not change the compiled program
  EXPECT_EQ(rt::Regex::cache_size(), 1u);
  rt::Regex c("(\\d+)", "");
  rt::Regex d("(\\d+)x", "i");
  // c differs in options and d in pattern, so each adds its own entry, making three in all.
  EXPECT_EQ(rt::Regex::cache_size(), 3u);
  rt::Regex::clear_cache();
  EXPECT_EQ(rt::Regex::cache_size(), 0u);
  EXPECT_TRUE(a.test("x12"));  // a live Regex keeps its program
  EXPECT_FALSE(d.test("12"));
}

TEST(Regex, AMatchBudgetTurnsRunawayBacktrackingIntoAnError) {
  const std::string subject = std::string(24, 'a') + "!";
  rt::Regex runaway("^(a+)+$");
  // The nested quantifier over 24 a's followed by "!" needs far more matching steps than this
  // budget, so test() must throw.
  rt::Regex::set_match_limit(10000);
  try {
    runaway.test(subject);
    ADD_FAILURE() << "matched within the budget";
  } catch (const rt::RegexError& e) {
    EXPECT_NE(e.reason().find("matching failed"), std::string::npos);
  }
  // A plain pattern on the same subject finishes within the same budget.
  EXPECT_TRUE(rt::Regex("a+!").test(subject));
  rt::Regex::set_match_limit(0);
  // After setting 0, a runaway match on 12 a's ends in a plain "no match" rather than an error.
  EXPECT_FALSE(runaway.test(std::string(12, 'a') + "!"));
}
