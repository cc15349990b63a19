#pragma once
// A parsed texture atlas: its description, its frames sorted by file name, and the frames by
// name without extension. Complete when constructed; nothing changes it afterwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Object.h"

namespace vesk::importers::texturepacker {

enum class TexturePackerJSONType : int32_t { hash = 0, array = 1 };

struct TexturePackerRect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

struct TexturePackerSize {
  double w = 0;
  double h = 0;
};

struct TexturePackerMeta {
  std::optional<std::string> app;
  std::optional<std::string> version;
  std::optional<std::string> image;
  std::optional<std::string> format;
  std::optional<TexturePackerSize> size;
  double scale = 0;
};

struct TexturePackerFrame {
  std::optional<std::string> filename;
  TexturePackerRect frame;
  TexturePackerSize sourceSize;
  TexturePackerRect spriteSourceSize;
  bool rotated = false;
  bool trimmed = false;
  calvane::RectanglePtr uv;
  calvane::VectorPtr size;
  calvane::VectorPtr origin;
};
using TexturePackerFramePtr = std::shared_ptr<TexturePackerFrame>;

class TexturePackerData;
using TexturePackerDataPtr = std::shared_ptr<TexturePackerData>;

class TexturePackerData : public rt::Object {
 public:
  TexturePackerData(std::optional<TexturePackerMeta> meta,
                    std::vector<TexturePackerFramePtr> frames);

  std::optional<TexturePackerMeta> meta;
  std::vector<TexturePackerFramePtr> frames;
  std::unordered_map<std::string, TexturePackerFramePtr> frame_map;

  // The frame stored under the file name without extension ("hero/walk_01"), or null.
  virtual TexturePackerFramePtr frame(const std::string& name) const;

  // The name without its extension: the last "." after the last "/" or "\" and what follows
  // it are dropped.
  static std::string without_extension(const std::string& filename);
};

}  // namespace vesk::importers::texturepacker
