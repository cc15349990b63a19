#pragma once
// Animates the sprite it is attached to: keeps named animations (SpriteAnimationData), steps
// the current one by its frame time on every update, loops, reverses and ping-pongs at the
// ends, shows each frame by switching the sprite's texture (image sequences) or its texture
// rectangle (one texture, trimmed atlas frames drawn at their offset), and fires each frame's
// named events on the entity's event bus.
//
// Frame 1 of a newly selected animation stays for one update only: the selection makes the
// next frame due at once. At most one frame advances per update, however long the step.
//
// Selecting or showing a frame that does not exist (no animation selected, a frame number
// outside the animation, an animation without frames) changes nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/visuals/SpriteAnimationData.h"
#include "renderer/math/Forward.h"
#include "runtime/Value.h"

namespace vesk {
class Sprite;
}

namespace vesk::components::sprite {

using SpriteAnimationDataPtr = std::shared_ptr<SpriteAnimationData>;

class SpriteAnimation : public Component {
 public:
  // The options go to the component base (`name`).
  explicit SpriteAnimation(const rt::RecordPtr& options = nullptr);
  ~SpriteAnimation() override = default;

  SpriteAnimationDataPtr current;
  // current->frameset[frame - 1].
  rt::RecordPtr current_frame;
  std::map<std::string, SpriteAnimationDataPtr> animations;
  int32_t image_frame = 0;
  bool playing = false;
  bool loop = false;
  bool pingpong = false;
  bool reverse = false;
  // The current animation's name; none until the first selection.
  std::optional<std::string> animation;
  // The last value given to set_speed; frame times come from the animations until then.
  double speed = 30;
  // Position in current->frameset, counted from 1.
  int32_t frame = 1;
  // Seconds accumulated by update while playing.
  double time = 0;
  double next_frame_time = 0;
  // The entity, when it is a sprite (it owns this component: held weakly).
  std::weak_ptr<Sprite> sprite;
  // The rectangle handed to the sprite's set_uv.
  calvane::RectanglePtr uv_cache;

  void init() override;
  void update(double dt) override;
  void onadded() override;

  virtual void restart();
  virtual void play();
  virtual void stop();
  // Replaces an animation of the same name.
  virtual void add_from_anim_data(const SpriteAnimationDataPtr& data);
  // One animation per field of the record, named after the field; anything but a record adds
  // nothing.
  virtual void add_from_json_object(const rt::Value& json);
  virtual void add_from_json(const std::string& text);
  virtual void remove_event(const std::string& animation_name, int32_t image_frame,
                            const std::string& event = "");
  virtual void remove_events(const std::string& animation_name, int32_t image_frame);
  // Adds {frame, event} to every frame record of that image frame that does not hold it yet.
  virtual void add_event(const std::string& animation_name, int32_t image_frame,
                         const std::string& event = "");
  virtual void refresh_sprite();
  virtual int32_t get_frame() const {
    return frame;
  }
  // Shows frame f (1-based) and fires its events; returns the frame now shown.
  virtual int32_t set_frame(int32_t f);
  virtual double get_speed() const {
    return speed;
  }
  // Sets the current animation's frame time to 1 / x (that animation keeps it).
  virtual double set_speed(double x);
  virtual std::optional<std::string> get_animation() const {
    return animation;
  }
  // An unknown name changes nothing; returns the current name.
  virtual std::optional<std::string> set_animation(const std::string& name);
  // Fires the current frame's events: an unnamed one as "<animation>.event.<image frame>".
  virtual void emit_frame_events();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  std::shared_ptr<Sprite> shown_on() const;
  // The frame records of an animation whose image frame is f.
  std::vector<rt::RecordPtr> records_of_image(const std::string& animation_name, int32_t f) const;
};

}  // namespace vesk::components::sprite
