#pragma once
// The engine's window on the platform IO service: opening URLs, the named string slots, and
// the application and preference folders. It keeps nothing and adds nothing of its own.
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace vesk {

class Core;

class IO : public rt::Object {
 public:
  explicit IO(Core* core);
  ~IO() override = default;

  Core* core = nullptr;

  virtual void url_open(const std::string& url);
  virtual bool string_save(const std::string& key, const std::string& value, int slot = 0);
  virtual std::optional<std::string> string_load(const std::string& key, int slot = 0);
  virtual std::string get_app_path();
  virtual std::string get_app_path_prefs();
  virtual void init() {}

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
