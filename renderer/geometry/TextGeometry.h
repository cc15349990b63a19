#pragma once
// calvane::geometry::TextGeometry: a text laid out in a bitmap font as one textured quad per
// drawable glyph. It expands tabs, wraps to its bounds when asked, measures and aligns its lines,
// applies kerning and letter spacing, and announces every finished layout on its emitter. Glyph
// quads are cached, so a new layout rewrites vertices in place. For distance-field fonts it
// carries the edge settings and writes them into its shader's uniforms.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "renderer/events/Emitter.h"
#include "renderer/geometry/Geometry.h"

namespace calvane {
class BitmapFont;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;
}  // namespace calvane

namespace calvane::geometry {

struct EvTextGeometry {
  static constexpr int unknown = 0;
  static constexpr int update_text = 1;
};

class TextGeometry;
using TextGeometryPtr = std::shared_ptr<TextGeometry>;

class TextGeometry : public Geometry {
 public:
  // The distance-field settings a text starts with; the renderer's shared bitmap-font shader
  // only ever carries these.
  static constexpr double default_smoothness = 0.75;
  static constexpr double default_thickness = 0.5;

  // Options (required): the geometry's, plus sdf, font, shader, text, point_size, line_spacing,
  // letter_spacing, bounds, bounds_wrap, align, align_vertical, smoothness, thickness, outline,
  // outline_color, glow_threshold, glow_amount, glow_color. A chosen shader and absent
  // alignments are written back into the record.
  static TextGeometryPtr create(const rt::RecordPtr& options) {
    return Geometry::create<TextGeometry>(options);
  }

  std::string text;
  BitmapFontPtr font;
  double point_size = 32;
  double line_spacing = 0;
  double letter_spacing = 0;
  RectanglePtr bounds;
  bool bounds_wrap = false;
  int32_t align = 0;
  int32_t align_vertical = 0;
  bool sdf = false;
  // The shader is this text's own, not the renderer's shared bitmap-font shader.
  bool unique = false;
  double smoothness = default_smoothness;
  double thickness = default_thickness;
  double outline = 0;
  ColorPtr outline_color;
  double glow_threshold = 0;
  double glow_amount = 0;
  ColorPtr glow_color;
  std::vector<double> line_widths;
  double text_width = 0;
  double text_height = 0;
  // [0]: each line's horizontal alignment offset; [1]: its vertical offset.
  std::vector<double> line_offsets[2];
  std::vector<std::string> lines;
  std::shared_ptr<vesk::Emitter> emitter = std::make_shared<vesk::Emitter>();
  // Glyph quads by glyph index, six vertices each, kept across layouts.
  std::vector<std::vector<VertexPtr>> cache;
  // The record the text was built from. Held weakly: its owner (the engine's text writes the
  // geometry itself into it) keeps it, and a batcher named in it must not be kept alive by it.
  std::weak_ptr<rt::Record> options;
  double text_h_w = 0;
  double text_h_h = 0;
  double point_ratio = 1;
  bool dirty_sizing = true;
  bool dirty_align = true;

  void init(const rt::RecordPtr& options) override;

  virtual void tidy();
  virtual void default_options();
  virtual std::string set_text(const std::string& value);
  virtual std::string stats() const;
  virtual bool update_sizes();
  virtual void update_text();
  virtual void update_char(size_t i, double x, double y, double w, double h, double u_min,
                           double v_min, double u_max, double v_max, const ColorPtr& color);
  virtual bool set_dirty_sizing(bool value);
  virtual RectanglePtr set_bounds(RectanglePtr value);
  virtual bool set_bounds_wrap(bool value);
  virtual double set_line_spacing(double value);
  virtual double set_letter_spacing(double value);
  virtual int32_t set_align(int32_t value);
  virtual int32_t set_align_vertical(int32_t value);
  // A size of 0 or below (or NaN) is refused: the current size stays.
  virtual double set_point_size(double value);
  virtual double set_smoothness(double value);
  virtual double set_thickness(double value);
  virtual double set_outline(double value);
  virtual double set_glow_threshold(double value);
  virtual double set_glow_amount(double value);
  virtual ColorPtr set_outline_color(ColorPtr value);
  virtual ColorPtr set_glow_color(ColorPtr value);
  virtual void flush_uniforms();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  // Whether every distance-field setting is the one a text starts with.
  bool default_settings() const;
  // Gives a text on a shared shader its own copy of it once its settings leave the defaults,
  // so no other text changes with them. True when the shader may take this text's values.
  bool shader_takes_settings();
  void send_float(const char* name, double value);
  void send_color(const char* name, const ColorPtr& value);
  // Stores a layout value and lays the text out again.
  template <typename T>
  T relayout(T& field, T value);
};

}  // namespace calvane::geometry
