#pragma once
// calvane::BitmapFont: a parsed text font description (".fnt") and the page textures its
// glyphs are cut from; measures lines and blocks of text and wraps text to a width. A resource
// of kind font: the cache reloads the description of its id and its pages beside it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderer/math/Forward.h"
#include "renderer/resource/BitmapFontParser.h"
#include "renderer/resource/Resource.h"

namespace calvane {

class Texture;

struct TextAlign {
  static constexpr int32_t left = 0;
  static constexpr int32_t right = 1;
  static constexpr int32_t center = 2;
  static constexpr int32_t top = 3;
  static constexpr int32_t bottom = 4;
};

class BitmapFont;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;
using FontInfo = vesk::importers::bitmapfont::BitmapFontInfo;
using FontChar = vesk::importers::bitmapfont::BitmapFontChar;
using FontInfoPtr = std::shared_ptr<FontInfo>;

class BitmapFont : public vesk::resource::Resource {
 public:
  // Options: id, system, texture_path, font_data (text) with pages (array of textures).
  // A malformed font_data raises calvane::Error naming the font. Prefer `create`.
  explicit BitmapFont(const rt::RecordPtr& options);
  static BitmapFontPtr create(const rt::RecordPtr& options);

  std::map<int32_t, std::shared_ptr<Texture>> pages;
  FontInfoPtr info;
  std::optional<FontChar> space_char;
  std::string texture_path;

  // The glyph drawn for a code point: its own, else the space glyph, else none.
  const FontChar* glyph(int32_t code) const;

  virtual double kerning(int32_t first, int32_t second) const;
  virtual std::string wrap_string_to_bounds(const std::string& text, const Rectangle* bounds,
                                            double point_size = 1, double letter_spacing = 0);
  virtual double width_of_line(const std::string& text, double point_size = 1,
                               double letter_spacing = 0) const;
  virtual double width_of(const std::string& text, double point_size = 1, double letter_spacing = 0,
                          std::vector<double>* line_widths = nullptr) const;
  virtual double height_of(const std::string& text, double point_size,
                           double line_spacing = 0) const;
  virtual VectorPtr dimensions_of(const std::string& text, double point_size, const VectorPtr& into,
                                  double letter_spacing = 0, double line_spacing = 0) const;
  virtual double height_of_lines(const std::vector<std::string>& lines, double point_size,
                                 double line_spacing = 0) const;
  virtual void apply_pages(const std::vector<std::shared_ptr<Texture>>& textures);
  virtual FontInfoPtr set_info(FontInfoPtr value);

  zerv::api::PromisePtr reload() override;
  void clear() override;
  std::string toString() const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  double ratio(double point_size) const;
};

}  // namespace calvane
