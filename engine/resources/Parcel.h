#pragma once
// vesk::Parcel: a named set of things to load in one go (bytes, texts, JSON, textures, fonts,
// shaders, sounds). Loading runs on the engine timer: after a start delay one pass walks the
// lists and schedules a timed load per item; each finished item is reported (progress or
// failed) and the parcel completes when every item of the pass has finished, failed ones
// included. Unloading gives back what the parcel took, once, and silences whatever of an
// earlier pass is still under way.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Emitter.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {

class Resources;
class Parcel;
using ParcelPtr = std::shared_ptr<Parcel>;

struct ParcelState {
  static constexpr int32_t unloaded = 0;
  static constexpr int32_t loading = 1;
  static constexpr int32_t loaded = 2;
};

struct ParcelEvent {
  static constexpr int32_t unknown = 0;
  static constexpr int32_t progress = 1;
  static constexpr int32_t complete = 2;
  static constexpr int32_t failed = 3;
};

// Seven lists of item records, in loading order. Items carry `id` and the fields their kind
// reads (textures: filter_min, filter_mag, clamp_s, clamp_t, load_premultiply_alpha; fonts:
// texture_path; shaders: frag_id, vert_id; sounds: name, is_stream).
struct ParcelList {
  rt::ArrayPtr bytes, texts, jsons, textures, fonts, shaders, sounds;
  // The lists in loading order, with their names.
  std::vector<std::pair<const char*, rt::ArrayPtr*>> all();
  rt::Value to_value() const;
};

class Parcel : public rt::Object {
 public:
  // Options: system, id, oncomplete, onprogress, onfailed, load_time_spacing,
  // load_start_delay, and the lists bytes, texts, jsons, textures, fonts, shaders, sounds
  // (taken as they are, not copied). Tracked by the cache at once.
  static ParcelPtr create(const rt::RecordPtr& options = nullptr);
  Parcel() = default;

  std::weak_ptr<Resources> system;
  std::string id;
  ParcelList list;
  std::vector<std::string> loaded;
  double time_to_load = 0;
  int32_t state = ParcelState::unloaded;
  std::shared_ptr<Emitter> emitter;
  rt::Value oncomplete;
  rt::Value onprogress;
  rt::Value onfailed;
  double start_load = 0;
  double load_time_spacing = 0.05;
  double load_start_delay = 0.2;

  virtual void on(int32_t event, const EmitHandler& handler);
  virtual void off(int32_t event, const EmitHandler& handler);
  virtual void emit(int32_t event, const rt::Value& payload);
  virtual bool is_loaded(const std::string& id) const;
  virtual void load(const std::optional<std::string>& load_id = std::nullopt);
  virtual void unload(bool clear_lists = false);
  virtual void from_json(const rt::Value& description);
  virtual void one_loaded(const std::string& load_id, const rt::Value& resource, int32_t index,
                          int32_t total);
  virtual void one_failed(const std::string& load_id, const rt::Value& error, int32_t index,
                          int32_t total);
  virtual std::vector<std::string> get_listed() const;
  virtual int32_t get_length() const;
  virtual void do_complete();
  virtual ParcelList empty_list() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

  // OpenGL values of the description's texture words; none for any other word.
  static rt::Value filter_value(const rt::Value& word);
  static rt::Value clamp_value(const rt::Value& word);

 private:
  struct Pass;
  void run_pass(const std::shared_ptr<Pass>& pass);
  void load_item(const std::shared_ptr<Pass>& pass, const char* list_name, const rt::Value& item);
  bool current(const std::shared_ptr<Pass>& pass) const;
  void schedule(double delay, std::function<void()> call);
  double now() const;
  void release(const std::string& id);
  // Bumped by unload: timers and loads of earlier passes then report nothing.
  uint64_t _generation = 0;
};

}  // namespace vesk
