#pragma once
// One named animation of a sprite, read from its JSON description: the compact frame list
// (ranges, holds, single frames) becomes one record per displayed frame, with the frame's
// events, its rectangle in the texture and, for image sequences, its own texture.
//
// The sprite and the textures are reached by name ("texture", "width", "filter_mag",
// "filter_min"), so this data needs nothing of the drawing classes but their by-name tables.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace rt {
class Regex;
}

namespace vesk::components::sprite {

enum class SpriteAnimationType : int32_t { animated_texture = 0, animated_uv = 1 };

class SpriteAnimationData : public rt::Object {
 public:
  // Texture filters an image sequence may ask for.
  static constexpr int32_t filter_nearest = 9728;
  static constexpr int32_t filter_linear = 9729;
  // The most frames one description may expand to; more raises std::length_error.
  static constexpr int64_t max_frames = 1 << 16;

  using Records = std::vector<rt::RecordPtr>;

  SpriteAnimationData(std::weak_ptr<rt::Object> sprite, std::string name = "anim");
  ~SpriteAnimationData() override = default;

  std::string name;
  std::optional<SpriteAnimationType> type;
  std::optional<int32_t> filter_type;
  // Records {image_frame, events, frame_source, frame_size, frame_pos[, image_source]}.
  Records frameset;
  std::optional<std::vector<std::string>> image_set_list;
  // Textures of image_set_list in order; an id the cache holds no texture for is null.
  std::optional<std::vector<rt::ObjectPtr>> image_set;
  calvane::VectorPtr frame_size;
  std::vector<rt::Value> frame_sources;
  double frame_time = 0.05;
  bool loop = false;
  bool pingpong = false;
  bool reverse = false;
  // The sprite owns the component that owns this data: held weakly.
  std::weak_ptr<rt::Object> sprite;
  int32_t frame_count = 0;

  static const rt::Regex& frame_range_regex();
  static const rt::Regex& frame_hold_regex();
  static const rt::Regex& frame_hold_prev_regex();
  static const rt::Regex& frame_regex();

  virtual int32_t get_frame_count() const;
  virtual SpriteAnimationData& from_json(const rt::Value& json);
  virtual rt::ArrayPtr parse_event_for_frame(const std::optional<Records>& events, int32_t frame);
  virtual calvane::VectorPtr parse_source_size_for_frame(const std::optional<Records>& sources,
                                                         int32_t frame);
  virtual calvane::VectorPtr parse_source_pos_for_frame(const std::optional<Records>& sources,
                                                        int32_t frame);
  virtual calvane::RectanglePtr parse_source_for_frame(const std::optional<Records>& sources,
                                                       int32_t frame);
  virtual Records parse_frame_sources_set(const rt::Value& sources);
  virtual Records parse_event_set(const rt::Value& events);
  virtual SpriteAnimationData& parse_frameset_range(std::vector<int32_t>& target,
                                                    const rt::Regex& regex,
                                                    const std::string& item);
  virtual SpriteAnimationData& parse_frameset_hold(std::vector<int32_t>& target,
                                                   const rt::Regex& regex, const std::string& item);
  virtual SpriteAnimationData& parse_frameset_prev_hold(std::vector<int32_t>& target,
                                                        const rt::Regex& regex,
                                                        const std::string& item);
  virtual SpriteAnimationData& parse_frameset_frame(std::vector<int32_t>& target,
                                                    const rt::Regex& regex,
                                                    const std::string& item);
  virtual std::vector<int32_t> parse_frameset(const std::vector<std::string>& items);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // The grid cell of a frame in the sprite's texture; none when there is no texture or the
  // grid has no whole column (zero or negative frame width, texture narrower than a frame).
  std::optional<calvane::RectanglePtr> grid_cell(int32_t frame) const;
  void apply_image_sequence(const std::string& sequence);
};

}  // namespace vesk::components::sprite
