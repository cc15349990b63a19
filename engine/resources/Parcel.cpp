/*
 * Builds parcels from option records and JSON descriptions, loads their items on the engine timer
 * and reports each finished item through the emitter and the optional callbacks. load schedules a
 * pass after load_start_delay. run_pass walks the lists in order, schedules one load_item per id
 * not yet requested and reports ids already requested at once. load_item picks the cache or audio
 * call for the list and turns its promise into one_loaded or one_failed, whose index comes from
 * the pass counter; the report whose index equals get_length completes the parcel. unload bumps
 * _generation, so every timer or promise holding an older Pass finds current false and stays
 * silent.
 */
#include "engine/resources/Parcel.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/MethodHandler.h"
#include "renderer/resource/Resource.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "platform/Zerv.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"
#include "runtime/UniqueId.h"

namespace vesk {

using zerv::api::PromisePtr;

// One run of load: the id put into every report, the number of items finished so far (which
// becomes the next report's index), and the generation the run started in.
struct Parcel::Pass {
  std::string load_id;
  int32_t counter = 0;
  uint64_t generation = 0;
};

namespace {

// An empty string stands for an item that is not a record or whose id is not a string; load_item
// fails such items.
std::string item_id(const rt::Value& item) {
  rt::Value id = item.is_record() ? item.as_record()->get("id") : rt::Value();
  return id.is_string() ? id.as_string() : std::string();
}

// Any field of a non-record reads as an empty value, so callers need no type check.
rt::Value field(const rt::Value& v, const char* name) {
  return v.is_record() ? v.as_record()->get(name) : rt::Value();
}

}  // namespace

// This order is the loading order that run_pass and unload follow; the pointers let create and
// callers replace a list in place.
std::vector<std::pair<const char*, rt::ArrayPtr*>> ParcelList::all() {
  return {{"bytes", &bytes}, {"texts", &texts},     {"jsons", &jsons},  {"textures", &textures},
          {"fonts", &fonts}, {"shaders", &shaders}, {"sounds", &sounds}};
}

rt::Value ParcelList::to_value() const {
  return rt::Value(rt::Record::make({{"bytes", bytes},
                                     {"texts", texts},
                                     {"jsons", jsons},
                                     {"textures", textures},
                                     {"fonts", fonts},
                                     {"shaders", shaders},
                                     {"sounds", sounds}}));
}

// A null options record is replaced by an empty one. Given options are written into, so the
// caller's record receives the system and id defaults.
ParcelPtr Parcel::create(const rt::RecordPtr& options) {
  rt::RecordPtr opts = options ? options : rt::Record::make();
  auto p = std::make_shared<Parcel>();
  if (!opts->has("system"))
    opts->set("system", rt::Value(ResourceHooks::resources ? ResourceHooks::resources() : nullptr));
  // A missing id becomes a fresh unique id; a non-string id is stored as the text of its number.
  if (!opts->has("id")) opts->set("id", rt::UniqueId::next());
  // Only callbacks that are functions are kept; any other value leaves the slot empty.
  for (auto [name, slot] :
       {std::pair{"oncomplete", &p->oncomplete}, std::pair{"onprogress", &p->onprogress},
        std::pair{"onfailed", &p->onfailed}})
    if (opts->get(name).is_function()) *slot = opts->get(name);
  if (opts->get("load_time_spacing").is_number())
    p->load_time_spacing = opts->get("load_time_spacing").as_number();
  if (opts->get("load_start_delay").is_number())
    p->load_start_delay = opts->get("load_start_delay").as_number();
  p->state = ParcelState::unloaded;
  p->emitter = std::make_shared<Emitter>();
  p->system = opts->get("system").object_as<Resources>();
  rt::Value id = opts->get("id");
  p->id = id.is_string() ? id.as_string() : rt::number_to_string(id.to_number());
  // Every list starts as a non-null empty array, so a list missing from the options can still be
  // walked. Given arrays are held, not copied, so later changes to them show in the parcel.
  p->list = p->empty_list();
  for (auto [name, slot] : p->list.all())
    if (opts->get(name).is_array()) *slot = opts->get(name).as_array();
  // The cache is held weakly, so tracking does not keep it alive, and a parcel still builds
  // without one.
  if (auto cache = p->system.lock()) cache->track(p);
  return p;
}

void Parcel::on(int32_t event, const EmitHandler& handler) {
  emitter->on(event, handler);
}

void Parcel::off(int32_t event, const EmitHandler& handler) {
  emitter->off(event, handler);
}

void Parcel::emit(int32_t event, const rt::Value& payload) {
  emitter->emit(event, payload);
}

bool Parcel::is_loaded(const std::string& id) const {
  return std::find(loaded.begin(), loaded.end(), id) != loaded.end();
}

// Without the engine timer hook nothing can be scheduled, so this throws a logic_error naming the
// parcel.
void Parcel::schedule(double delay, std::function<void()> call) {
  if (!ResourceHooks::schedule)
    throw std::logic_error("parcel " + id + ": no engine timer to schedule its loads on");
  ResourceHooks::schedule(delay, std::move(call));
}

// Without a time hook every reading is 0, which makes time_to_load 0.
double Parcel::now() const {
  return ResourceHooks::time ? ResourceHooks::time() : 0.0;
}

bool Parcel::current(const std::shared_ptr<Pass>& pass) const {
  return pass->generation == _generation;
}

// The state becomes loading at once, but the lists are read only after the start delay. The pass
// carries the current generation, so an unload during that delay cancels it. Without a load_id the
// parcel's own id goes into the reports.
void Parcel::load(const std::optional<std::string>& load_id) {
  state = ParcelState::loading;
  auto pass = std::make_shared<Pass>();
  pass->generation = _generation;
  std::weak_ptr<Parcel> weak = std::static_pointer_cast<Parcel>(shared_from_this());
  schedule(load_start_delay, [weak, pass, load_id] {
    auto self = weak.lock();
    if (!self || !self->current(pass)) return;
    pass->load_id = load_id.value_or(self->id);
    self->run_pass(pass);
  });
}

void Parcel::run_pass(const std::shared_ptr<Pass>& pass) {
  start_load = now();
  if (get_length() == 0) return do_complete();
  pass->counter = 0;
  std::weak_ptr<Parcel> weak = std::static_pointer_cast<Parcel>(shared_from_this());
  for (auto [name, slot] : list.all()) {
    const bool is_bytes = std::string_view(name) == "bytes";
    const bool is_sound = std::string_view(name) == "sounds";
    for (size_t i = 0; *slot && i < (*slot)->size(); ++i) {
      rt::Value item = (**slot)[i];
      std::string item_name = item_id(item);
      if (!is_loaded(item_name)) {
        // The id counts as requested before its load starts, so a repeat later in the lists or in
        // a later pass is reported from the cache instead of being loaded again.
        loaded.push_back(item_name);
        double delay = is_bytes ? load_time_spacing : load_time_spacing * pass->counter;
        schedule(delay, [weak, pass, name, item] {
          auto self = weak.lock();
          if (self && self->current(pass)) self->load_item(pass, name, item);
        });
      } else {
        // Sounds report no resource; other kinds report whatever the cache returns for the id, and
        // with no cache an empty value.
        rt::Value resource;
        if (auto cache = system.lock(); cache && !is_sound)
          resource = rt::Value(cache->get(item_name));
        one_loaded(pass->load_id, resource, ++pass->counter, get_length());
        // The report may complete the parcel, and its callbacks may unload it; the walk stops as
        // soon as this pass is no longer current.
        if (!current(pass)) return;
      }
    }
  }
}

void Parcel::load_item(const std::shared_ptr<Pass>& pass, const char* list_name,
                       const rt::Value& item) {
  const std::string kind = list_name;
  const std::string item_name = item_id(item);
  std::weak_ptr<Parcel> weak = std::static_pointer_cast<Parcel>(shared_from_this());
  // Every failure path goes through here, so a failed item still takes its place in the count
  // toward completion.
  auto fail = [weak, pass](const rt::Value& reason) {
    auto self = weak.lock();
    if (!self || !self->current(pass)) return;  // unloaded meanwhile: nobody waits for it
    self->one_failed(pass->load_id, reason, ++pass->counter, self->get_length());
  };
  auto cache = system.lock();
  PromisePtr promise;
  // Builds a fresh record with just the named fields of the item; fields the item lacks come
  // through as empty values.
  auto options = [&item](std::initializer_list<const char*> names) {
    auto r = rt::Record::make();
    for (const char* n : names) r->set(n, field(item, n));
    return r;
  };
  // An item without a string id fails without any load being tried.
  if (item_name.empty()) return fail(rt::Value("parcel " + id + ": a " + kind + " item has no id"));
  // Sounds go to the audio hook rather than the cache, so they can load even when the cache is
  // gone.
  if (kind == "sounds") {
    if (!ResourceHooks::audio_create)
      return fail(rt::Value("parcel " + id + ": no audio to create " + item_name));
    promise = ResourceHooks::audio_create(field(item, "id"), field(item, "name"),
                                          field(item, "is_stream"));
  } else if (!cache) {
    return fail(rt::Value("parcel " + id + ": no resource cache to load " + item_name));
  } else if (kind == "bytes") {
    promise = cache->load_bytes(item_name);
  } else if (kind == "texts") {
    promise = cache->load_text(item_name);
  } else if (kind == "jsons") {
    promise = cache->load_json(item_name);
  } else if (kind == "textures") {
    promise = cache->load_texture(item_name, options({"load_premultiply_alpha", "filter_min",
                                                      "filter_mag", "clamp_s", "clamp_t"}));
  } else if (kind == "fonts") {
    promise = cache->load_font(item_name, options({"texture_path"}));
  } else {
    promise = cache->load_shader(item_name, options({"frag_id", "vert_id"}));
  }
  // A hook that returns no promise counts as a failed item.
  if (!promise) return fail(rt::Value("parcel " + id + ": " + item_name + " gave no load"));
  const bool is_sound = kind == "sounds";
  promise->then(
      [weak, pass, is_sound](const rt::Value& value) {
        auto self = weak.lock();
        if (!self || !self->current(pass)) return;
        // A sound's report carries no resource, just as run_pass reports a sound that was already
        // requested.
        self->one_loaded(pass->load_id, is_sound ? rt::Value() : value, ++pass->counter,
                         self->get_length());
      },
      fail);
}

// The emitter hears the record first, then the onprogress callback. With total 3, the report of
// index 3 completes the parcel, whichever item it was.
void Parcel::one_loaded(const std::string& load_id, const rt::Value& resource, int32_t index,
                        int32_t total) {
  auto record = rt::Record::make(
      {{"load_id", load_id}, {"resource", resource}, {"index", index}, {"total", total}});
  emit(ParcelEvent::progress, rt::Value(record));
  if (onprogress.is_function()) onprogress.call({rt::Value(record)});
  if (index == total) do_complete();
}

void Parcel::one_failed(const std::string& load_id, const rt::Value& error, int32_t index,
                        int32_t total) {
  auto record = rt::Record::make(
      {{"load_id", load_id}, {"error", error}, {"index", index}, {"total", total}});
  emit(ParcelEvent::failed, rt::Value(record));
  if (onfailed.is_function()) onfailed.call({rt::Value(record)});
  // The last item to finish completes the pass even when it failed: whoever waits for the
  // parcel is not left waiting, and learns of the failures from the failed reports.
  if (index == total) do_complete();
}

// Ids from every list except sounds, in loading order, with repeats kept; items without a string
// id show as empty strings.
std::vector<std::string> Parcel::get_listed() const {
  std::vector<std::string> out;
  for (const rt::ArrayPtr& l :
       {list.bytes, list.texts, list.jsons, list.textures, list.fonts, list.shaders})
    if (l)
      for (const rt::Value& item : *l) out.push_back(item_id(item));
  return out;
}

// Counts every entry of all seven lists, repeats and id-less items included; this is the total
// each report compares its index with.
int32_t Parcel::get_length() const {
  size_t n = 0;
  for (const rt::ArrayPtr& l :
       {list.bytes, list.texts, list.jsons, list.textures, list.fonts, list.shaders, list.sounds})
    if (l) n += l->size();
  return static_cast<int32_t>(n);
}

// time_to_load runs from the start of the pass, so the start delay is not counted.
void Parcel::do_complete() {
  state = ParcelState::loaded;
  time_to_load = now() - start_load;
  rt::Value self(shared_from_this());
  emit(ParcelEvent::complete, self);
  if (oncomplete.is_function()) oncomplete.call({self});
}

// Removes one occurrence only; any other copy of the id stays in the list.
void Parcel::release(const std::string& item) {
  auto it = std::find(loaded.begin(), loaded.end(), item);
  if (it != loaded.end()) loaded.erase(it);
}

// The generation is bumped before anything is given back, so the pending timers and promises of
// earlier passes go quiet first. Sounds are returned through the audio hook by their name, other
// kinds through the cache by id; without a hook or cache the id is only marked as no longer
// requested.
void Parcel::unload(bool clear_lists) {
  ++_generation;
  auto cache = system.lock();
  for (auto [name, slot] : list.all()) {
    if (!*slot) continue;
    const bool is_sound = std::string_view(name) == "sounds";
    for (const rt::Value& item : **slot) {
      std::string item_name = item_id(item);
      // One release per id this parcel requested, however often its lists name it.
      if (!is_loaded(item_name)) continue;
      if (is_sound) {
        if (ResourceHooks::audio_uncreate) ResourceHooks::audio_uncreate(field(item, "name"));
      } else if (cache) {
        cache->destroy(item_name);
      }
      release(item_name);
    }
  }
  // With clear_lists the lists become fresh empty arrays; otherwise they stay, and a later load
  // requests every item again, since no id of them is still marked as requested.
  if (clear_lists) list = empty_list();
  state = ParcelState::unloaded;
}

// A non-string or unknown word gives an empty value, which load_item passes on unchanged as the
// texture option.
rt::Value Parcel::filter_value(const rt::Value& word) {
  if (!word.is_string()) return {};
  if (word.as_string() == "nearest") return 9728;
  if (word.as_string() == "linear") return 9729;
  return {};
}

rt::Value Parcel::clamp_value(const rt::Value& word) {
  if (!word.is_string()) return {};
  if (word.as_string() == "edge") return 33071;
  if (word.as_string() == "mirror") return 33648;
  if (word.as_string() == "repeat") return 10497;
  return {};
}

// Appends to the current lists rather than replacing them; the description's keys are text and
// json where options use texts and jsons. Null entries are skipped and others kept as given,
// except textures, which are rebuilt with only id, the converted filter and clamp words, and
// load_premultiply_alpha.
void Parcel::from_json(const rt::Value& description) {
  const std::pair<const char*, rt::ArrayPtr*> keys[] = {
      {"bytes", &list.bytes},       {"text", &list.texts},  {"json", &list.jsons},
      {"textures", &list.textures}, {"fonts", &list.fonts}, {"shaders", &list.shaders},
      {"sounds", &list.sounds}};
  for (auto [key, slot] : keys) {
    rt::Value items = field(description, key);
    if (!items.is_array()) continue;
    // A list set to null is recreated before entries are appended.
    if (!*slot) *slot = std::make_shared<rt::Array>();
    const bool textures = std::string_view(key) == "textures";
    for (size_t i = 0; i < items.as_array()->size(); ++i) {
      rt::Value entry = (*items.as_array())[i];
      if (entry.is_null()) continue;
      if (textures)
        entry = rt::Value(
            rt::Record::make({{"id", field(entry, "id")},
                              {"filter_min", filter_value(field(entry, "filter_min"))},
                              {"filter_mag", filter_value(field(entry, "filter_mag"))},
                              {"clamp_s", clamp_value(field(entry, "clamp_s"))},
                              {"clamp_t", clamp_value(field(entry, "clamp_t"))},
                              {"load_premultiply_alpha", field(entry, "load_premultiply_alpha")}}));
      (*slot)->push_back(entry);
    }
  }
}

// Fresh arrays on every call, so no two parcels, or a parcel before and after unload, share a
// list.
ParcelList Parcel::empty_list() const {
  auto make = [] { return std::make_shared<rt::Array>(); };
  return ParcelList{make(), make(), make(), make(), make(), make(), make()};
}

const rt::TypeInfo& Parcel::type_info() const {
  return type_table();
}

// The reflected fields read live state: system is the locked cache, empty once it is gone, and
// loaded and listed are copied into new arrays on each read.
const rt::TypeInfo& Parcel::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Parcel>("vesk.Parcel")
          .factory([](const rt::Args& a) {
            rt::Value options = rt::arg(a, 0);
            // Options that are not a record become null, so create's defaults apply.
            return Parcel::create(options.is_record() ? options.as_record() : nullptr);
          })
          .field("system", [](Parcel& p) { return rt::Value(p.system.lock()); })
          .field("id", &Parcel::id)
          .field("list", [](Parcel& p) { return p.list.to_value(); })
          .field("loaded",
                 [](Parcel& p) {
                   rt::Array a(p.loaded.begin(), p.loaded.end());
                   return rt::Value::array(std::move(a));
                 })
          .property("listed",
                    [](Parcel& p) {
                      auto l = p.get_listed();
                      return rt::Value::array(rt::Array(l.begin(), l.end()));
                    })
          .property("length", [](Parcel& p) { return rt::Value(p.get_length()); })
          .field("time_to_load", &Parcel::time_to_load)
          .field("state", &Parcel::state)
          .field("emitter", &Parcel::emitter, false)
          .field("start_load", &Parcel::start_load)
          .field("load_time_spacing", &Parcel::load_time_spacing)
          .field("load_start_delay", &Parcel::load_start_delay)
          .method("on",
                  [](Parcel& p, const rt::Args& a) {
                    // Only a function argument registers; any other value is ignored without
                    // error.
                    if (auto h = function_handler(rt::arg(a, 1))) p.on(rt::arg(a, 0).as_int(), h);
                  })
          .method("off",
                  [](Parcel& p, const rt::Args& a) {
                    if (auto h = function_handler(rt::arg(a, 1))) p.off(rt::arg(a, 0).as_int(), h);
                  })
          .method("emit", [](Parcel& p,
                             const rt::Args& a) { p.emit(rt::arg(a, 0).as_int(), rt::arg(a, 1)); })
          .method("from_json", [](Parcel& p, const rt::Args& a) { p.from_json(rt::arg(a, 0)); })
          .method(
              "load",
              [](Parcel& p, const rt::Args& a) {
                rt::Value id = rt::arg(a, 0);
                // A non-string argument loads under the parcel's own id.
                p.load(id.is_string() ? std::optional<std::string>(id.as_string()) : std::nullopt);
              })
          .method("unload", [](Parcel& p, const rt::Args& a) { p.unload(rt::arg(a, 0).to_flag()); })
          .method("is_loaded",
                  [](Parcel& p, const rt::Args& a) {
                    return rt::Value(p.is_loaded(rt::arg(a, 0).as_string()));
                  })
          .listed({"system", "id", "list", "loaded", "listed", "length", "time_to_load", "state",
                   "emitter", "start_load", "load_time_spacing", "load_start_delay"})
          .build();
  return info;
}

}  // namespace vesk
