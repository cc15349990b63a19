#pragma once
// What a scripted player does to an article on the desk: edits it towards a side and keeps its
// point sums as the desk's article keeps them while lines are struck.
#include <utility>

#include "game/model/ArticleData.h"
#include "runtime/Number.h"

namespace editor_moves {

// The sums of the lines still standing.
inline void resum(ArticleData& a) {
  a.rebelSum = a.loyalistSum = a.crimeSum = a.celebritySum = a.industrialSum = a.socialSum =
      a.politicalSum = 0;
  for (const auto& l : a.content) {
    if (l->scratched) continue;
    a.rebelSum += l->rebel;
    a.loyalistSum += l->loyalist;
    a.crimeSum += l->crime;
    a.celebritySum += l->celebrity;
    a.industrialSum += l->industrial;
    a.socialSum += l->social;
    a.politicalSum += l->political;
  }
}

// Edits an article towards a side (+1 the rebels', -1 the Bureau's): the headline and line
// variants that lean that way, and the body lines that lean the other way struck, as long as
// two body lines still stand.
inline void edit(ArticleData& a, int side) {
  auto& h0 = *a.content[0];
  auto& h1 = *a.content[1];
  if ((h1.rebel - h0.rebel) * side > 0) std::swap(h0.scratched, h1.scratched);
  for (auto& l : a.content) {
    auto pieces = rt::split(l->id, ".");
    if (pieces.size() < 2 || (pieces[1] != "a" && pieces[1] != "b")) continue;
    bool boldVariant = pieces[1] == "b";
    l->scratched = boldVariant != (side > 0);
  }
  for (size_t i = 2; i < a.content.size(); ++i) {
    auto& l = *a.content[i];
    int standing = 0;
    for (size_t k = 2; k < a.content.size(); ++k) standing += !a.content[k]->scratched;
    if (!l.scratched && l.rebel * side < 0 && standing > 2) l.scratched = true;
  }
  resum(a);
}

}  // namespace editor_moves
