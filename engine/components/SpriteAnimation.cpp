/*
 * Plays frame-by-frame animations on the Sprite entity it is attached to. Named
 * SpriteAnimationData sets are kept in a map and one of them is made current. update then moves a
 * 1-based frame counter on elapsed time, and at the ends it wraps, ping-pongs or stops. Every
 * frame change goes through set_frame, which looks up the frame record, fires that record's events
 * on the entity's bus and then pushes texture, UV rectangle and trimmed-frame scale and origin
 * onto the sprite. Frame records are shared rt::Records, so add_event and remove_event edit the
 * animation data itself.
 */
#include "engine/components/SpriteAnimation.h"

#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Entity.h"
#include "engine/visuals/Sprite.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::components::sprite {

namespace {

// Produces the text used for event names and matching. Strings pass unchanged, numbers go through
// number_to_string, null becomes "null", and anything else becomes its JSON form.
std::string text_of(const rt::Value& v) {
  if (v.is_string()) return v.as_string();
  if (v.is_number()) return rt::number_to_string(v.as_number());
  return v.is_null() ? "null" : rt::json_stringify(v);
}

// Returns a copy of the events array, so callers walk a snapshot. A null record or a non-array
// field gives an empty list.
std::vector<rt::Value> events_of(const rt::RecordPtr& frame_record) {
  rt::Value list = frame_record ? frame_record->get("events") : rt::Value();
  return list.is_array() ? *list.as_array() : std::vector<rt::Value>{};
}

// A match needs a numeric frame equal to f and an event whose text equals the name. add_event uses
// this to skip duplicates, and remove_event uses it to choose what to erase.
bool same_event(const rt::Value& record, int32_t f, const std::string& event) {
  if (!record.is_record()) return false;
  const auto& r = record.as_record();
  return r->get("frame").to_number() == f && text_of(r->get("event")) == event;
}

}  // namespace

// uv_cache is allocated once and rewritten for every shown frame.
SpriteAnimation::SpriteAnimation(const rt::RecordPtr& options)
    : Component(options), uv_cache(calvane::Rectangle::create(0, 0, 0, 0)) {}

// Empty once the sprite is gone, or when the entity was not a Sprite.
std::shared_ptr<Sprite> SpriteAnimation::shown_on() const {
  return sprite.lock();
}

// ---- hooks ----

void SpriteAnimation::init() {
  // Does nothing until an animation is current, because set_frame rejects every frame while
  // current is null.
  set_frame(1);
}

void SpriteAnimation::onadded() {
  sprite = std::dynamic_pointer_cast<Sprite>(get_entity());
}

void SpriteAnimation::update(double dt) {
  if (!current || !playing) return;
  time += dt;
  if (time < next_frame_time) return;
  next_frame_time = time + current->frame_time;
  const int32_t f = reverse ? frame - 1 : frame + 1;
  const auto n = static_cast<int32_t>(current->frameset.size());
  // Within range the frame simply steps: frame 3 of 5 goes to 4. At frame 5, f becomes 6 and falls
  // through to the end handling below.
  if (!reverse && f <= n) {
    set_frame(f);
    return;
  }
  if (reverse && f >= 1) {
    set_frame(f);
    return;
  }
  // Without looping, the animation stops and rests on the last frame of its direction: n going
  // forward, 1 going in reverse.
  if (!loop) {
    stop();
    set_frame(reverse ? 1 : n);
    return;
  }
  // With looping, pingpong flips direction and the frame jumps to the new direction's start.
  // Forward at 5 of 5 with pingpong becomes reverse and shows frame 5 again; without pingpong it
  // shows frame 1.
  if (pingpong) reverse = !reverse;
  set_frame(reverse ? n : 1);
}

// ---- playing ----

void SpriteAnimation::play() {
  playing = true;
}

void SpriteAnimation::stop() {
  playing = false;
}

void SpriteAnimation::restart() {
  set_frame(1);
  play();
}

// An unknown name changes nothing and returns the name still selected, which may be nullopt.
std::optional<std::string> SpriteAnimation::set_animation(const std::string& name) {
  auto found = animations.find(name);
  if (found == animations.end()) return animation;
  current = found->second;
  // These flags are copied from the data, so later edits to the component's flags leave the data
  // unchanged.
  loop = current->loop;
  pingpong = current->pingpong;
  reverse = current->reverse;
  // The next frame is due at once, so the first update after the switch already advances past
  // frame 1.
  next_frame_time = time;
  // The name is stored after the first frame is shown, so that frame's events still carry the
  // previous animation's name.
  set_frame(1);
  animation = name;
  return animation;
}

int32_t SpriteAnimation::set_frame(int32_t f) {
  // Frames are 1-based and index frameset at f-1. An out-of-range f, or no current animation,
  // changes nothing and returns the present frame.
  if (!current || f < 1 || f > static_cast<int32_t>(current->frameset.size())) return get_frame();
  // Requires this component to be owned by a shared_ptr. The extra reference keeps it alive while
  // event handlers run.
  auto keep = shared_from_this();
  frame = f;
  current_frame = current->frameset[static_cast<size_t>(f - 1)];
  image_frame = current_frame ? current_frame->get("image_frame").as_int() : 0;
  // Events fire before the sprite is refreshed, so handlers see the new frame number while the
  // sprite still shows the old image.
  emit_frame_events();
  refresh_sprite();
  return get_frame();
}

double SpriteAnimation::set_speed(double x) {
  // Speed is in frames per second and is written into the current data's frame_time: 12 gives
  // about 0.083 s. A speed of 0 gives an infinite frame_time, and update never advances.
  if (current) current->frame_time = 1 / x;
  return speed = x;
}

void SpriteAnimation::emit_frame_events() {
  auto keep = shared_from_this();
  const rt::RecordPtr shown = current_frame;
  if (!shown) return;
  // A handler may change the list (remove_event) or select another animation: the events of
  // the frame as it was when the walk began are fired.
  for (const rt::Value& event_record : events_of(shown)) {
    // Entries that are not records are skipped.
    if (!event_record.is_record()) continue;
    std::string name = text_of(event_record.as_record()->get("event"));
    // An unnamed event is named from the animation and the image frame, for example
    // "walk.event.3". With no animation selected it becomes "null.event.3".
    if (name.empty())
      name = animation.value_or("null") + ".event." + text_of(shown->get("image_frame"));
    auto entity = get_entity();
    auto bus = entity ? entity->events : nullptr;
    if (!bus) return;  // the entity is gone or was destroyed by an earlier handler
    // The payload carries the animation name, the resolved event name, the raw event record, the
    // frame record and its image_frame.
    bus->fire(name, rt::Value(rt::Record::make({{"animation", rt::Convert<std::optional<std::string>>::to(animation)},
                                                {"event", name},
                                                {"frame_event", event_record},
                                                {"frame", rt::Value(shown)},
                                                {"image_frame", shown->get("image_frame")}})));
  }
}

void SpriteAnimation::refresh_sprite() {
  auto target = shown_on();
  // Needs a current animation with a type, a frame record and a live sprite. frame_source must
  // also be a Rectangle, or the sprite is left as it is.
  if (!current || !current->type || !current_frame || !target) return;
  auto source = current_frame->get("frame_source").object_as<calvane::Rectangle>();
  if (!source) return;
  auto copy_source = [&] {
    // Listeners on uv_cache are switched off while the four values are written. set_uv then hands
    // the finished rectangle to the sprite.
    uv_cache->ignore_listeners = true;
    uv_cache->set(source->x, source->y, source->w, source->h);
    uv_cache->ignore_listeners = false;
  };
  if (*current->type == SpriteAnimationType::animated_texture) {
    // For animated textures, image_frame picks a 1-based entry from image_set. An out-of-range
    // index leaves the sprite unchanged.
    const size_t count = current->image_set ? current->image_set->size() : 0;
    if (image_frame < 1 || static_cast<size_t>(image_frame) > count) return;
    target->set_texture(std::dynamic_pointer_cast<calvane::Texture>(
        (*current->image_set)[static_cast<size_t>(image_frame - 1)]));
    copy_source();
    target->set_uv(uv_cache);
    return;
  }
  copy_source();
  auto size = current_frame->get("frame_size").object_as<calvane::Vector>();
  auto pos = current_frame->get("frame_pos").object_as<calvane::Vector>();
  auto geometry_transform = target->geometry ? target->geometry->transform : nullptr;
  if (size && pos && geometry_transform && target->size) {
    // A trimmed atlas frame: the part that was kept is drawn at its offset inside a quad of the
    // sprite's size.
    const double rx = size->x / target->size->x;
    const double ry = size->y / target->size->y;
    const auto& entity_scale = target->get_scale();
    const auto& scale = geometry_transform->get_scale();
    scale->set_x(source->w / size->x * entity_scale->x);
    scale->set_y(source->h / size->y * entity_scale->y);
    const auto& origin = geometry_transform->get_origin();
    origin->set_x(-(pos->x / rx * entity_scale->x / scale->x));
    origin->set_y(-(pos->y / ry * entity_scale->y / scale->y));
  }
  // Atlas frames without trim data still get their UV rectangle updated.
  target->set_uv(uv_cache);
}

// ---- animations and their events ----

void SpriteAnimation::add_from_anim_data(const SpriteAnimationDataPtr& data) {
  // Keyed by the data's own name, so a later set with the same name replaces the earlier one. A
  // null set is ignored.
  if (data) animations[data->name] = data;
}

void SpriteAnimation::add_from_json_object(const rt::Value& json) {
  if (!json.is_record()) return;
  // Each new data set takes the sprite as its weak owner. The owner is empty if onadded has not
  // run yet.
  std::weak_ptr<rt::Object> owner = std::static_pointer_cast<rt::Object>(shown_on());
  for (const std::string& name : json.as_record()->keys()) {
    auto data = std::make_shared<SpriteAnimationData>(owner, name);
    data->from_json(json.as_record()->get(name));
    animations[name] = data;
  }
}

void SpriteAnimation::add_from_json(const std::string& text) {
  // JSON that does not parse to a record adds nothing.
  add_from_json_object(rt::json_parse(text));
}

// Matches on image_frame, not the 1-based playback position, and several records of one animation
// may match the same f.
std::vector<rt::RecordPtr> SpriteAnimation::records_of_image(const std::string& animation_name,
                                                             int32_t f) const {
  std::vector<rt::RecordPtr> out;
  auto found = animations.find(animation_name);
  if (found == animations.end()) return out;
  for (const rt::RecordPtr& record : found->second->frameset)
    if (record && record->get("image_frame").to_number() == f) out.push_back(record);
  return out;
}

void SpriteAnimation::add_event(const std::string& animation_name, int32_t f,
                                const std::string& event) {
  for (const rt::RecordPtr& record : records_of_image(animation_name, f)) {
    rt::Value list = record->get("events");
    // A missing events array is created and stored on the record, so later reads and emits see it.
    if (!list.is_array()) {
      list = rt::Value(std::make_shared<rt::Array>());
      record->set("events", list);
    }
    bool held = false;
    for (const rt::Value& e : *list.as_array()) held = held || same_event(e, f, event);
    // New entries hold both the frame and the event, which is the same pair same_event compares.
    if (!held) list.as_array()->push_back(rt::Value(rt::Record::make({{"frame", f}, {"event", event}})));
  }
}

void SpriteAnimation::remove_event(const std::string& animation_name, int32_t f,
                                   const std::string& event) {
  for (const rt::RecordPtr& record : records_of_image(animation_name, f)) {
    rt::Value list = record->get("events");
    if (list.is_array())
      std::erase_if(*list.as_array(), [&](const rt::Value& e) { return same_event(e, f, event); });
  }
}

void SpriteAnimation::remove_events(const std::string& animation_name, int32_t f) {
  for (const rt::RecordPtr& record : records_of_image(animation_name, f))
    record->set("events", rt::Value(std::make_shared<rt::Array>()));
}

// ---- by name ----

namespace {
using S = SpriteAnimation;
using Get = std::function<rt::Value(S&)>;
using Put = std::function<void(S&, const rt::Value&)>;

std::string text_arg(const rt::Args& a, size_t i) {
  return rt::Convert<std::string>::from(rt::arg(a, i));
}
int32_t int_arg(const rt::Args& a, size_t i) {
  return rt::Convert<int>::from(rt::arg(a, i));
}
}  // namespace

// Built once, on the first call, with Component's table as parent. animation, speed and frame
// appear both as fields and as properties; the property writes go through the setters, so a frame
// written by name fires its events.
const rt::TypeInfo& SpriteAnimation::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<S>("vesk.components.sprite.SpriteAnimation", &Component::type_table())
          .factory([](const rt::Args& a) {
            // The first argument is taken as the component's options record.
            return std::make_shared<S>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("current", &S::current)
          .field("current_frame", &S::current_frame)
          .field("animations", Get([](S& s) {
                   // A new record is made on each read, mapping names to their data. Editing it
                   // does not change the map.
                   auto out = rt::Record::make();
                   for (const auto& [name, data] : s.animations) out->set(name, rt::Value(data));
                   return rt::Value(out);
                 }))
          .field("image_frame", &S::image_frame)
          .field("playing", &S::playing)
          .field("loop", &S::loop)
          .field("pingpong", &S::pingpong)
          .field("reverse", &S::reverse)
          .field("animation", &S::animation)
          .field("speed", &S::speed)
          .field("frame", &S::frame)
          .field("time", &S::time)
          .field("next_frame_time", &S::next_frame_time)
          .field("sprite", Get([](S& s) { return rt::Value(s.sprite.lock()); }))
          .field("uv_cache", &S::uv_cache)
          .property("animation",
                    Get([](S& s) {
                      // Writes convert through text_of, so a null value looks up an animation
                      // named "null".
                      return rt::Convert<std::optional<std::string>>::to(s.get_animation());
                    }),
                    Put([](S& s, const rt::Value& v) { s.set_animation(text_of(v)); }))
          .property("speed", &S::get_speed, &S::set_speed)
          .property("frame", &S::get_frame, &S::set_frame)
          .method("restart", [](S& s, const rt::Args&) { s.restart(); })
          .method("play", [](S& s, const rt::Args&) { s.play(); })
          .method("stop", [](S& s, const rt::Args&) { s.stop(); })
          .method("add_from_anim_data",
                  [](S& s, const rt::Args& a) {
                    s.add_from_anim_data(rt::arg(a, 0).object_as<SpriteAnimationData>());
                  })
          .method("add_from_json_object",
                  [](S& s, const rt::Args& a) { s.add_from_json_object(rt::arg(a, 0)); })
          .method("add_from_json", [](S& s, const rt::Args& a) { s.add_from_json(text_arg(a, 0)); })
          .method("add_event",
                  [](S& s, const rt::Args& a) {
                    s.add_event(text_arg(a, 0), int_arg(a, 1), text_arg(a, 2));
                  })
          .method("remove_event",
                  [](S& s, const rt::Args& a) {
                    s.remove_event(text_arg(a, 0), int_arg(a, 1), text_arg(a, 2));
                  })
          .method("remove_events",
                  [](S& s, const rt::Args& a) { s.remove_events(text_arg(a, 0), int_arg(a, 1)); })
          .method("refresh_sprite", [](S& s, const rt::Args&) { s.refresh_sprite(); })
          .method("emit_frame_events", [](S& s, const rt::Args&) { s.emit_frame_events(); })
          .method("set_animation",
                  [](S& s, const rt::Args& a) {
                    return rt::Convert<std::optional<std::string>>::to(
                        s.set_animation(text_arg(a, 0)));
                  })
          .method("set_frame",
                  [](S& s, const rt::Args& a) { return rt::Value(s.set_frame(int_arg(a, 0))); })
          .method("set_speed", [](S& s, const rt::Args& a) {
            // The argument goes through to_number before reaching set_speed.
            return rt::Value(s.set_speed(rt::arg(a, 0).to_number()));
          })
          .build();
  return info;
}

// Instances report the same static table as the class.
const rt::TypeInfo& SpriteAnimation::type_info() const {
  return type_table();
}

}  // namespace vesk::components::sprite
