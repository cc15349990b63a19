#include "renderer/math/PackMark.h"

#include <algorithm>

namespace calvane {

void PackMarks::mark() {
  size_t kept = 0;
  for (size_t i = 0; i < _marks.size(); ++i) {
    PackMark& m = *_marks[i];
    if (!m.live) continue;
    m.stale = true;
    if (kept != i) _marks[kept] = std::move(_marks[i]);
    ++kept;
  }
  _marks.resize(kept);
}

void PackMarks::add(const PackMarkPtr& m) {
  if (!_marks.empty() && _marks.back() == m) return;
  if (std::find(_marks.begin(), _marks.end(), m) != _marks.end()) return;
  std::erase_if(_marks, [](const PackMarkPtr& p) { return !p->live; });
  _marks.push_back(m);
}

void PackSlot::add(const PackMarkPtr& m) {
  if (!_marks) _marks = new PackMarks;
  _marks->add(m);
}

}  // namespace calvane
