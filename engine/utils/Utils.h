#pragma once
// The engine's utilities object: unique ids, hashes, logging texts, path and asset-sequence
// helpers, text wrapping, byte-size texts and alpha premultiplication. The engine core makes
// one and keeps it; it owns the engine's geometry helpers and seeded generator.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Random.h"
#include "platform/api/buffers/Uint8Array.h"
#include "runtime/Value.h"

namespace vesk::utils {

class Utils : public rt::Object {
 public:
  // One entry of a call stack, as the debugging facility reports it.
  struct StackItem {
    bool is_method_position = false;  // a file position whose inner item is a method
    std::string file;
    int line = 0;
    std::string class_name;
    std::string method;
  };

  explicit Utils(rt::Object* core = nullptr);

  std::shared_ptr<GeometryUtils> geometry;
  std::shared_ptr<Random> random;
  rt::Object* core;
  std::vector<std::string> _byte_levels = {"bytes", "Kb", "MB", "GB", "TB"};

  // Installed by the engine: whether the resource cache holds an id, the manifest's asset ids
  // in order, and the current call stack (innermost first).
  std::function<bool(const std::string&)> resource_exists;
  std::function<std::vector<std::string>()> asset_ids;
  std::function<std::vector<StackItem>()> call_stack;

  virtual std::string pos_info(const rt::RecordPtr& position) const;
  // value in base 62; without a value, a fresh id that never repeats within the run.
  virtual std::string uniqueid(std::optional<uint64_t> value = {}) const;
  virtual int32_t uniquehash() const;
  virtual int32_t hash(std::string_view text) const { return hashdjb2(text); }
  virtual int32_t hashdjb2(std::string_view text) const;
  // 32 lower-case hexadecimal digits.
  virtual std::string uniqueid2() const;
  virtual std::string stacktrace(int depth = 100) const;
  virtual bool path_is_relative(std::string_view path) const;
  virtual std::vector<std::string> find_assets_image_sequence(const std::string& name,
                                                              const std::string& ext = ".png",
                                                              const std::string& start = "1") const;
  virtual std::vector<std::string> text_wrap_column_knuth_plass(const std::string& text,
                                                                int column = 80) const;
  virtual std::string text_wrap_column(const std::string& text, const std::string& newline = "\n",
                                       int column = 80) const;
  virtual std::string bytes_to_string(double bytes, int precision = 3) const;
  virtual std::optional<std::vector<uint8_t>> array_to_bytes(const rt::Value& list) const;
  // Whole pixels of four bytes (r, g, b, a); a trailing partial pixel is left alone.
  virtual std::span<uint8_t> premultiply_alpha(std::span<uint8_t> pixels) const;
  virtual std::span<uint8_t> premultiply_alpha_normalized(std::span<uint8_t> pixels) const;
  // The same on a byte-array view, changed in place and returned.
  zerv::api::buffers::Uint8Array premultiply_alpha(zerv::api::buffers::Uint8Array pixels) const;
  zerv::api::buffers::Uint8Array premultiply_alpha_normalized(
      zerv::api::buffers::Uint8Array pixels) const;

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::utils
