#pragma once
// Regular expressions over UTF-8/byte strings, backed by PCRE2. Patterns are compiled once:
// every Regex with the same pattern and compile options shares one compiled program from a
// process-wide cache. Positions and lengths are byte offsets into the subject.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Raised when a pattern does not compile (message names the pattern, PCRE2's reason and the
// offset in the pattern), for an unknown option letter, and when matching fails inside PCRE2
// (for example a match limit reached), which is never reported as "no match".
class RegexError : public std::runtime_error {
 public:
  RegexError(std::string pattern, std::string reason, std::size_t offset);
  const std::string& pattern() const { return _pattern; }
  const std::string& reason() const { return _reason; }
  // Offset in the pattern where compiling stopped; npos when the error is not about the pattern.
  std::size_t offset() const { return _offset; }

 private:
  std::string _pattern;
  std::string _reason;
  std::size_t _offset;
};

// One successful match: group 0 is the whole match, 1.. the capture groups.
class RegexMatch {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Number of groups including group 0.
  std::size_t group_count() const { return _spans.size(); }
  // Whether group i took part in the match. Throws std::out_of_range past group_count().
  bool matched(std::size_t i) const;
  // Byte offset of group i in the subject; npos when it did not take part.
  std::size_t position(std::size_t i) const;
  // Byte length of group i; 0 when it did not take part.
  std::size_t length(std::size_t i) const;
  // Text of group i; "" when it did not take part.
  const std::string& group(std::size_t i) const;

 private:
  friend class Regex;
  struct Span {
    std::size_t start = npos;
    std::size_t end = npos;
    std::string text;
  };
  const Span& span(std::size_t i) const;
  std::vector<Span> _spans;
};

class Regex {
 public:
  // `options` is a string of option letters:
  //   i  case-insensitive          m  ^ and $ match at line breaks
  //   s  "." matches line breaks   u  UTF-8: "." and classes see characters, not bytes
  //   g  global: replace() and split() act on every match instead of the first
  // Throws RegexError when the pattern does not compile or a letter is unknown.
  explicit Regex(std::string_view pattern, std::string_view options = "");

  const std::string& pattern() const;
  const std::string& options() const { return _options; }
  bool global() const { return _global; }

  // Whether the pattern matches anywhere in the subject.
  bool test(std::string_view subject) const;
  // The first match starting at or after byte `start` (lookbehind and \b still see the text
  // before `start`); nullopt when there is none or `start` is past the end.
  std::optional<RegexMatch> search(std::string_view subject, std::size_t start = 0) const;
  // Every non-overlapping match from the start, left to right (an empty match never repeats
  // at the same position, so this always ends).
  std::vector<RegexMatch> search_all(std::string_view subject) const;
  // Replaces the first match (every match with "g") by `replacement`, in which "$0".."$9"
  // insert the text of that group (empty when it did not take part or does not exist) and
  // "$$" inserts "$"; any other "$" is kept as written.
  std::string replace(std::string_view subject, std::string_view replacement) const;
  // The pieces between matches, empty pieces kept; captures are not included. Splits at the
  // first match only, or at every match with "g". An empty match at the very start or end of
  // the subject does not split.
  std::vector<std::string> split(std::string_view subject) const;

  // The compiled-program cache: its size and a reset for tests (Regex objects that exist keep
  // their program).
  static std::size_t cache_size();
  static void clear_cache();

  // The most backtracking steps one match attempt may take before it fails with RegexError
  // (PCRE2's match limit; 0 puts back PCRE2's own default of ten million). Process-wide.
  static void set_match_limit(uint32_t steps);

  struct Program;

 private:
  static RegexMatch collect(const std::size_t* ovector, std::size_t count,
                            std::string_view subject);
  template <class F>
  void for_each_match(std::string_view subject, std::size_t start, bool all, F&& on_match) const;

  std::shared_ptr<const Program> _program;
  std::string _options;
  bool _global = false;
};

}  // namespace rt
