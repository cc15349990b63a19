#pragma once
// One row of the profiler: a bar showing a section's recent average against its time budget, a
// small scrolling line graph of the recent averages, and a text with the section's name, budget
// and latest duration. Built hidden, in the debug batcher; sampling only moves vertices,
// recolours and resizes, nothing is rebuilt.
#include <memory>
#include <optional>
#include <string>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane::geometry {
class Geometry;
class QuadGeometry;
}  // namespace calvane::geometry

namespace vesk {
class Text;
}

namespace vesk::debug {

// Seconds as milliseconds cut (not rounded) after the fourth decimal. The count of
// ten-thousandths saturates at the ends of the 32-bit range (about ±214.7 seconds) instead of
// wrapping; NaN counts as 0.
double cut_ms(double seconds);

class ProfilerBar : public rt::Object {
 public:
  // `max` is the budget in milliseconds; absent or 0 means one frame at 60 per second.
  ProfilerBar(const std::string& name, std::optional<double> max, const calvane::ColorPtr& color);

  std::shared_ptr<calvane::geometry::QuadGeometry> bar_geometry;
  std::shared_ptr<calvane::geometry::QuadGeometry> bg_geometry;
  std::shared_ptr<calvane::geometry::QuadGeometry> graphbg_geometry;
  std::shared_ptr<calvane::geometry::Geometry> graph_geometry;
  std::shared_ptr<Text> text_item;
  std::string name;
  double width = 128;
  double height = 8;
  double height2 = 16;
  double max = 0;
  int history = 33;
  bool visible = false;
  double segment = 0;
  calvane::ColorPtr color_red;
  calvane::ColorPtr color_green;
  calvane::ColorPtr color_normal;
  std::optional<std::string> text;
  calvane::VectorPtr pos;
  double value = 0;
  double ping = 0;

  virtual void hide();
  virtual void show();
  // Scrolls the graph one point and appends `v` (seconds).
  virtual double set_ping(double v);
  // Sets the bar's length and colour from `v` (seconds).
  virtual double set_value(double v);
  // Moves the row so that its top left is `p`.
  virtual calvane::VectorPtr set_pos(const calvane::VectorPtr& p);
  // Shows "name (max ms) | t ms".
  virtual std::string set_text(const std::string& t);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

using ProfilerBarPtr = std::shared_ptr<ProfilerBar>;

}  // namespace vesk::debug
