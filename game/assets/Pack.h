#pragma once
// One unpacked asset pack: on construction it reads the pack's bytes from the resource cache
// (the preload put them there) and, unless told not to, turns every file it carries into a
// cached resource, so screens find their content without reading the disk.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/assets/Packer.h"
#include "runtime/Object.h"

class Pack : public rt::Object {
 public:
  using Callback = std::function<void(Pack&)>;

  // Throws Packer::PackError when the cache holds no bytes under `id` or they are no pack.
  // Once unpacked, the packed bytes leave the cache.
  explicit Pack(const std::string& id, Callback callback = {}, bool preload = true);
  ~Pack() override = default;

  PackRecord pack;

  // Creates a resource for every item by its extension; fonts come after every texture
  // because a font looks its page images up in the cache. An item that cannot be made into a
  // resource (bad JSON, a broken font description) is reported with its id and skipped.
  virtual void preload();
  // Each makes one resource from the item of that id, and nothing when the pack lacks it.
  virtual void create_font(const std::string& id);
  virtual void create_text(const std::string& id);
  virtual void create_json(const std::string& id);
  virtual void create_sound(const std::string& id);
  virtual void create_texture(const std::string& id);

  // The sound's name ("assets/sounds/erase.wav" -> "erase") and the audio format of its
  // extension.
  static std::string soundName(const std::string& id);
  static int soundFormat(const std::string& id);
  // Every name the sound of that id is registered under: its file name, then each other
  // name a screen's load list gives it ("menu_music" for the menu's loop), which is the name
  // the screens play it by.
  static std::vector<std::string> soundNames(const std::string& id);

 private:
  class DecodeQueue;

  const std::vector<uint8_t>* item(const std::string& id) const;
  // The order the pack's pictures are decoded in, one at a time.
  std::shared_ptr<DecodeQueue> decodes;
};
