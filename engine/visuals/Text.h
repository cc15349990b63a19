#pragma once
// A visual that draws a string in a bitmap font. Its geometry is a text geometry, which lays the
// text out (line breaks, wrapping to bounds, alignment, kerning, spacing) and carries the
// distance-field settings of the font shader; the text shows those settings as its own
// properties, each read from and written to the geometry.
//
// `text_bounds` is the rectangle the laid-out text covers: inside `bounds` when the text has
// them, otherwise anchored at the entity's position by the alignment. It is refreshed after
// every layout and every move, and it is the text's hit test (rotation, scale and parents are
// not taken into account).
//
// Made like every entity, `Entity::create<Text>(options)`; the record is required. The text
// writes `geometry` and `shader` into it before the visual reads it, and afterwards keeps its
// `pos` following the entity's position.
#include <memory>
#include <string>

#include "engine/visuals/Visual.h"

namespace calvane {
class BitmapFont;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;
namespace geometry {
class TextGeometry;
using TextGeometryPtr = std::shared_ptr<TextGeometry>;
}  // namespace geometry
}  // namespace calvane

namespace vesk {

class Text;
using TextPtr = std::shared_ptr<Text>;

class Text : public Visual {
 public:
  Text() = default;

  calvane::geometry::TextGeometryPtr geom;
  rt::RecordPtr text_options;
  calvane::RectanglePtr text_bounds;

  // Raises std::invalid_argument "Text needs not-null options at the moment" without a record,
  // before anything is built.
  void construct(const rt::RecordPtr& options) override;

  // Each setter writes through to the geometry and returns what the geometry now holds.
  // Writing the text, sizes, spacing, bounds or alignment lays the text out again (the text only
  // when it changed); `font` and `sdf` are only stored and take effect at the next layout.
  virtual std::string get_text() const;
  virtual std::string set_text(const std::string& value);
  virtual calvane::BitmapFontPtr get_font() const;
  virtual calvane::BitmapFontPtr set_font(const calvane::BitmapFontPtr& value);
  virtual double get_point_size() const;
  virtual double set_point_size(double value);
  virtual double get_letter_spacing() const;
  virtual double set_letter_spacing(double value);
  virtual double get_line_spacing() const;
  virtual double set_line_spacing(double value);
  virtual calvane::RectanglePtr get_bounds() const;
  virtual calvane::RectanglePtr set_bounds(const calvane::RectanglePtr& value);
  virtual bool get_bounds_wrap() const;
  virtual bool set_bounds_wrap(bool value);
  // calvane::TextAlign: left 0, right 1, center 2.
  virtual int32_t get_align() const;
  virtual int32_t set_align(int32_t value);
  // calvane::TextAlign: center 2, bottom 4, anything else top.
  virtual int32_t get_align_vertical() const;
  virtual int32_t set_align_vertical(int32_t value);
  virtual bool get_sdf() const;
  virtual bool set_sdf(bool value);
  virtual double get_smoothness() const;
  virtual double set_smoothness(double value);
  virtual double get_thickness() const;
  virtual double set_thickness(double value);
  virtual double get_outline() const;
  virtual double set_outline(double value);
  virtual calvane::ColorPtr get_outline_color() const;
  virtual calvane::ColorPtr set_outline_color(const calvane::ColorPtr& value);
  virtual double get_glow_threshold() const;
  virtual double set_glow_threshold(double value);
  virtual double get_glow_amount() const;
  virtual double set_glow_amount(double value);
  virtual calvane::ColorPtr get_glow_color() const;
  virtual calvane::ColorPtr set_glow_color(const calvane::ColorPtr& value);

  // Whether `point` lies in `text_bounds` (edges included), recomputed first.
  virtual bool point_inside(const calvane::Vector& point);
  // The geometry's layout listener.
  virtual void on_geom_text_update(const rt::Value& event);
  virtual void _update_bounds();

  void ondestroy() override;
  void set_pos_from_transform(const calvane::VectorPtr& v) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk
