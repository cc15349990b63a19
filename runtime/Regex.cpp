/*
 * Compiles patterns with PCRE2 into shared programs, cached by flags and pattern text, and uses
 * them to test, search, collect all matches, replace and split. Every searching operation goes
 * through for_each_match. That function drives run() and turns PCRE2's offset vector into
 * RegexMatch spans through collect. One process-wide match context, set by set_match_limit,
 * applies to every match. The program cache and the match context are each guarded by their own
 * mutex.
 */
#include "runtime/Regex.h"

// PCRE2 needs the code unit width set before its header is included. Width 8 selects byte strings,
// matching the std::string_view subjects.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <mutex>
#include <unordered_map>

namespace rt {

namespace {

std::string describe(const std::string& pattern, const std::string& reason, std::size_t offset) {
  std::string text = "invalid regular expression \"" + pattern + "\": " + reason;
  // npos means there is no offset to report, as for an unknown option or a failed match.
  if (offset != RegexMatch::npos) text += " at offset " + std::to_string(offset);
  return text;
}

std::string pcre_message(int code) {
  PCRE2_UCHAR buffer[256];
  // A negative result means the code is unknown or the message did not fit, so only the number is
  // reported.
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
    return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

// Beyond this many distinct programs the cache starts over; patterns built from data (event
// filters, name fragments) must not grow it without bound. Live Regex objects keep theirs.
constexpr std::size_t kCacheLimit = 1024;

}  // namespace

RegexError::RegexError(std::string pattern, std::string reason, std::size_t offset)
    : std::runtime_error(describe(pattern, reason, offset)),
      _pattern(std::move(pattern)),
      _reason(std::move(reason)),
      _offset(offset) {}

const RegexMatch::Span& RegexMatch::span(std::size_t i) const {
  if (i >= _spans.size())
    throw std::out_of_range("regular expression group " + std::to_string(i) + " does not exist");
  return _spans[i];
}
bool RegexMatch::matched(std::size_t i) const {
  return span(i).start != npos;
}
std::size_t RegexMatch::position(std::size_t i) const {
  return span(i).start;
}
std::size_t RegexMatch::length(std::size_t i) const {
  const Span& s = span(i);
  // A group that took no part in the match has length 0, and collect leaves its text empty.
  return s.start == npos ? 0 : s.end - s.start;
}
const std::string& RegexMatch::group(std::size_t i) const {
  return span(i).text;
}

struct Regex::Program {
  std::string pattern;
  bool utf = false;
  pcre2_code* code = nullptr;
  ~Program() { pcre2_code_free(code); }
};

namespace {

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const Regex::Program>> programs;
};
Cache& cache() {
  static Cache instance;
  return instance;
}

std::shared_ptr<const Regex::Program> compile(std::string_view pattern, uint32_t flags) {
  // The key has the form "<flags>/<pattern>". The same pattern compiled with different options
  // therefore gets separate programs, and the flag number cannot run into the pattern.
  std::string key = std::to_string(flags) + '/';
  key.append(pattern);
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // The lookup and the compile happen under one lock, so two threads never compile and store the
  // same key twice.
  if (auto it = c.programs.find(key); it != c.programs.end()) return it->second;

  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   flags, &error, &offset, nullptr);
  // When compilation fails, nothing is cached and PCRE2's message and error offset are reported.
  if (!code) throw RegexError(std::string(pattern), pcre_message(error), offset);
  auto program = std::make_shared<Regex::Program>();
  program->pattern = pattern;
  program->utf = (flags & PCRE2_UTF) != 0;
  program->code = code;
  // When full, the whole cache is emptied rather than trimmed. Programs still held by Regex
  // objects survive through their shared_ptr.
  if (c.programs.size() >= kCacheLimit) c.programs.clear();
  c.programs.emplace(std::move(key), program);
  return program;
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

MatchData make_match_data(const Regex::Program& program) {
  // The match data is sized from the pattern's group count. It is made fresh for each call, so
  // const Regex methods share no match state.
  MatchData data(pcre2_match_data_create_from_pattern(program.code, nullptr));
  if (!data) throw std::bad_alloc();
  return data;
}

struct MatchContext {
  std::mutex mutex;
  pcre2_match_context* context = nullptr;  // null: PCRE2's defaults
};
MatchContext& match_context() {
  static MatchContext instance;
  return instance;
}

// One PCRE2 match attempt. Returns false for "no match"; every other failure is an error.
bool run(const Regex::Program& program, pcre2_match_data* data, std::string_view subject,
         std::size_t start, uint32_t options) {
  pcre2_match_context* context;
  {
    std::lock_guard lock(match_context().mutex);
    context = match_context().context;
  }
  int rc = pcre2_match(program.code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                       start, options, data, context);
  // Every other negative code, such as hitting the match limit, throws rather than reading as "no
  // match".
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0)
    throw RegexError(program.pattern, "matching failed: " + pcre_message(rc), RegexMatch::npos);
  return true;
}

}  // namespace

Regex::Regex(std::string_view pattern, std::string_view options) : _options(options) {
  uint32_t flags = 0;
  for (char letter : options) {
    switch (letter) {
      case 'i':
        flags |= PCRE2_CASELESS;
        break;
      case 'm':
        flags |= PCRE2_MULTILINE;
        break;
      case 's':
        flags |= PCRE2_DOTALL;
        break;
      case 'u':
        // MATCH_INVALID_UTF lets subjects containing invalid UTF-8 be matched rather than rejected
        // as errors.
        flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
        break;
      // 'g' is not a PCRE2 flag. It makes replace and split act on every match instead of only the
      // first.
      case 'g':
        _global = true;
        break;
      default:
        // Any other letter throws before compiling. Repeated letters are harmless.
        throw RegexError(std::string(pattern), "unknown option \"" + std::string(1, letter) + "\"",
                         RegexMatch::npos);
    }
  }
  _program = compile(pattern, flags);
}

const std::string& Regex::pattern() const {
  return _program->pattern;
}

bool Regex::test(std::string_view subject) const {
  MatchData data = make_match_data(*_program);
  return run(*_program, data.get(), subject, 0, 0);
}

RegexMatch Regex::collect(const std::size_t* ovector, std::size_t count, std::string_view subject) {
  RegexMatch match;
  match._spans.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t a = ovector[2 * i], b = ovector[2 * i + 1];
    // Unset groups keep start npos. Spans that are inverted or run past the subject are left unset
    // too.
    if (a == PCRE2_UNSET || b < a || b > subject.size()) continue;
    RegexMatch::Span& span = match._spans[i];
    span.start = a;
    span.end = b;
    span.text.assign(subject.substr(a, b - a));
  }
  return match;
}

// Walks matches left to right. After an empty match the next attempt is made at the same
// place but must be non-empty; when that fails the walk moves on by one character (a whole
// UTF-8 sequence in UTF mode), so an empty match can never repeat forever.
template <class F>
void Regex::for_each_match(std::string_view subject, std::size_t start, bool all,
                           F&& on_match) const {
  const Program& program = *_program;
  MatchData data = make_match_data(program);
  uint32_t options = 0;
  // `start` may equal the subject's size, so an empty match at the very end can still be found.
  while (start <= subject.size()) {
    if (!run(program, data.get(), subject, start, options)) {
      // A failure under plain options means there are no further matches. A failure under
      // NOTEMPTY_ATSTART|ANCHORED only means no non-empty match exists at this spot.
      if (options == 0) return;
      options = 0;
      ++start;
      // In UTF mode this skips continuation bytes (10xxxxxx), so the next attempt never starts
      // inside a character.
      if (program.utf)
        while (start < subject.size() &&
               (static_cast<unsigned char>(subject[start]) & 0xC0) == 0x80)
          ++start;
      continue;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const std::size_t begin = ovector[0], end = ovector[1];
    on_match(collect(ovector, pcre2_get_ovector_count(data.get()), subject));
    if (!all) return;
    // \K in a lookbehind can report an end before the start; never walk backwards.
    start = end < begin ? begin : end;
    // Trace of "a*" on "baa": first an empty match at 0. The anchored non-empty retry at 0 fails,
    // so start becomes 1. Then [1,3) matches "aa", and an empty match follows at 3. The retry
    // fails and start 4 ends the walk. Matches: "", "aa", "".
    options = end <= begin ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
  }
}

std::optional<RegexMatch> Regex::search(std::string_view subject, std::size_t start) const {
  std::optional<RegexMatch> found;
  // With all=false the walk stops after the first match, so `found` is set at most once.
  for_each_match(subject, start, false, [&](RegexMatch&& m) { found = std::move(m); });
  return found;
}

std::vector<RegexMatch> Regex::search_all(std::string_view subject) const {
  std::vector<RegexMatch> matches;
  for_each_match(subject, 0, true, [&](RegexMatch&& m) { matches.push_back(std::move(m)); });
  return matches;
}

std::string Regex::replace(std::string_view subject, std::string_view replacement) const {
  std::string out;
  std::size_t copied = 0;
  for_each_match(subject, 0, _global, [&](RegexMatch&& m) {
    const std::size_t begin = m.position(0);
    if (begin < copied) return;  // a \K match reaching back into text already written
    out.append(subject.substr(copied, begin - copied));
    for (std::size_t i = 0; i < replacement.size(); ++i) {
      const char c = replacement[i];
      // "$$" writes one '$', and "$0" to "$9" write that group. A '$' before any other character,
      // or at the end, is copied as is. Only one digit is read, so "$12" means group 1 followed by
      // "2".
      if (c == '$' && i + 1 < replacement.size()) {
        const char next = replacement[i + 1];
        if (next == '$') {
          out += '$';
          ++i;
          continue;
        }
        if (next >= '0' && next <= '9') {
          const std::size_t group = static_cast<std::size_t>(next - '0');
          // A digit past the group count writes nothing.
          if (group < m.group_count()) out += m.group(group);
          ++i;
          continue;
        }
      }
      out += c;
    }
    // Trace of "a*" on "baa" with 'g' and replacement "-": matches at [0,0), [1,3) and [3,3)
    // produce "-", then "b-", then "-", giving "-b--".
    copied = begin + m.length(0);
  });
  out.append(subject.substr(copied));
  return out;
}

std::vector<std::string> Regex::split(std::string_view subject) const {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for_each_match(subject, 0, _global, [&](RegexMatch&& m) {
    const std::size_t begin = m.position(0), end = begin + m.length(0);
    // This skips a \K match that reaches back into text already split off.
    if (begin < from) return;
    // Empty matches at the very start or end are skipped, so they add no empty edge pieces.
    // Example: "x*" with 'g' on "ab" splits only at 1, giving {"a", "b"}. Without 'g' at most two
    // pieces come back.
    if (begin == end && (begin == 0 || begin == subject.size())) return;
    pieces.emplace_back(subject.substr(from, begin - from));
    from = end;
  });
  pieces.emplace_back(subject.substr(from));
  return pieces;
}

void Regex::set_match_limit(uint32_t steps) {
  MatchContext& m = match_context();
  std::lock_guard lock(m.mutex);
  // The previous context, if any, is released first. pcre2_match_context_free accepts null.
  pcre2_match_context_free(m.context);
  m.context = nullptr;
  // A limit of 0 leaves the context null, which restores PCRE2's defaults.
  if (steps == 0) return;
  m.context = pcre2_match_context_create(nullptr);
  if (!m.context) throw std::bad_alloc();
  pcre2_set_match_limit(m.context, steps);
}

std::size_t Regex::cache_size() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  return c.programs.size();
}

void Regex::clear_cache() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // Only the cache's references are dropped. Regex objects keep their programs alive.
  c.programs.clear();
}

}  // namespace rt
