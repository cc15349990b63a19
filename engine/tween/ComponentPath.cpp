/*
 * Chains segments for one coordinate, each segment starting where the previous one ended, and
 * splits the overall progress among them in proportion to their strengths.
 */
#include "engine/tween/ComponentPath.h"

#include "runtime/Reflect.h"

namespace vesk::tween {

void ComponentPath::addPath(BezierPathPtr path) {
  totalStrength += path->strength;
  paths.push_back(std::move(path));
}

double ComponentPath::calculate(double k) {
  // A lone segment takes k directly, with no scaling by strength.
  if (paths.size() == 1) return paths[0]->calculate(start, k);
  // Progress is spent segment by segment: with strengths 1 and 3 and k 0.5, r is 2, the first
  // segment is passed with r left at 1, and the second gets local progress 1/3 from the first
  // segment's end.
  double r = totalStrength * k;
  double p = start;
  for (const BezierPathPtr& segment : paths) {
    if (r <= segment->strength) return segment->calculate(p, r / segment->strength);
    r -= segment->strength;
    p = segment->end;
  }
  return 0;
}

double ComponentPath::get_end() {
  // With no segments the path ends where it starts.
  return paths.empty() ? start : paths.back()->end;
}

const rt::TypeInfo& ComponentPath::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ComponentPath>("vesk.tween.ComponentPath")
          .factory([](const rt::Args&) { return std::make_shared<ComponentPath>(); })
          .field("start", &ComponentPath::start)
          .field("totalStrength", &ComponentPath::totalStrength)
          .property("end", [](ComponentPath& c) { return rt::Value(c.get_end()); })
          .listed({"start", "paths", "totalStrength"})
          .method("calculate",
                  [](ComponentPath& c, const rt::Args& a) {
                    return rt::Value(c.calculate(rt::arg(a, 0).to_number()));
                  })
          .build();
  return info;
}

}  // namespace vesk::tween
