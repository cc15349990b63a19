/*
 * Evaluates one path segment from a start value and a local progress k, and describes both segment
 * kinds to the runtime through one shared type-table builder.
 */
#include "engine/tween/BezierPath.h"

#include "runtime/Reflect.h"

namespace vesk::tween {

// Quadratic Bezier blend (1-k)²·start + 2k(1-k)·control + k²·end; with start 0, control 10, end 0
// and k 0.5 it gives 5, the peak at the halfway point.
double BezierPath::calculate(double start, double k) const {
  return k * ((1 - k) * 2) * control + (1 - k) * (1 - k) * start + k * k * end;
}

double LinearPath::calculate(double start, double k) const {
  return start + (end - start) * k;
}

namespace {
template <typename P>
rt::TypeInfo path_info(const char* name, const rt::TypeInfo* base) {
  // LinearPath passes BezierPath's table as its base and lists no fields of its own, since it adds
  // none.
  return rt::TypeBuilder<P>(name, base)
      .field("control", &P::control)
      .field("end", &P::end)
      .field("strength", &P::strength)
      .listed(base ? std::vector<std::string>{}
                   : std::vector<std::string>{"control", "end", "strength"})
      .method("calculate",
              [](P& p, const rt::Args& a) {
                return rt::Value(p.calculate(rt::arg(a, 0).to_number(), rt::arg(a, 1).to_number()));
              })
      .build();
}
const rt::TypeInfo& bezier_info() {
  static const rt::TypeInfo info = path_info<BezierPath>("vesk.tween.BezierPath", nullptr);
  return info;
}
}  // namespace

const rt::TypeInfo& BezierPath::type_info() const {
  return bezier_info();
}

const rt::TypeInfo& LinearPath::type_info() const {
  static const rt::TypeInfo info = path_info<LinearPath>("vesk.tween.LinearPath", &bezier_info());
  return info;
}

}  // namespace vesk::tween
