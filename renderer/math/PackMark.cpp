/*
 * Keeps the lists behind a part's slot. mark sets live geometry marks stale, lowers the flags of
 * owners still alive, and drops the dead ones in the same pass. Each add registers its argument
 * once and prunes dead entries before appending.
 */
#include "renderer/math/PackMark.h"

#include <algorithm>

#include "renderer/math/Listener.h"

namespace calvane {

void PackMarks::mark() {
  size_t kept = 0;
  // Compacts in place: each live mark moves down to index kept, keeping its order, and the list is
  // cut once at the end.
  for (size_t i = 0; i < _marks.size(); ++i) {
    PackMark& m = *_marks[i];
    if (!m.live) continue;
    m.stale = true;
    if (kept != i) _marks[kept] = std::move(_marks[i]);
    ++kept;
  }
  _marks.resize(kept);
  if (_flags.empty()) return;
  std::erase_if(_flags, [](const QuietFlag& f) {
    // The owner's life is checked before the write because the flag lives inside an owner that may
    // already be freed.
    if (!LifeToken::Watch{f.life_slot, f.life_generation}.alive()) return true;
    *f.flag = false;
    return false;
  });
}

void PackMarks::add(const QuietFlag& f) {
  for (const QuietFlag& q : _flags)
    if (q.flag == f.flag && q.life_slot == f.life_slot && q.life_generation == f.life_generation)
      return;
  std::erase_if(_flags, [](const QuietFlag& q) {
    return !LifeToken::Watch{q.life_slot, q.life_generation}.alive();
  });
  _flags.push_back(f);
}

void PackMarks::add(const PackMarkPtr& m) {
  // The back check skips the scan when the same mark is registered again in a row.
  if (!_marks.empty() && _marks.back() == m) return;
  if (std::find(_marks.begin(), _marks.end(), m) != _marks.end()) return;
  std::erase_if(_marks, [](const PackMarkPtr& p) { return !p->live; });
  _marks.push_back(m);
}

void PackSlot::add(const PackMarkPtr& m) {
  // The list is made only at the first registration, so a slot that was never packed stays null.
  if (!_marks) _marks = new PackMarks;
  _marks->add(m);
}

void PackSlot::add(const QuietFlag& f) {
  if (!_marks) _marks = new PackMarks;
  _marks->add(f);
}

}  // namespace calvane
