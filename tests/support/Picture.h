#pragma once
// A picture for the display tests: the current GL frame read back top row first, or a frame of
// a PNG atlas, compared pixel by pixel. With OSTREVEL_PICTURES naming a folder, `save` writes
// the picture there as PNG, so a person can look at what a test saw.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/NativeImageDecoder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic pop

namespace testsupport {

struct Picture {
  using Pixel = std::array<int, 4>;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first

  bool empty() const { return rgba.empty(); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }

  // The frame the current GL context last drew (its back buffer before the swap).
  static Picture readFrame(int width, int height) {
    using GL = zerv::modules::opengl::native::GL_FFI;
    zerv::api::buffers::Uint8Array px(width * height * 4);
    GL::readPixels(0, 0, width, height, GL::RGBA, GL::UNSIGNED_BYTE, px);
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
      for (size_t i = 0; i < row; ++i)
        p.rgba[y * row + i] = uint8_t(px[(height - 1 - y) * row + i]);
    return p;
  }

  // A PNG of the source tree, decoded to RGBA; empty when it cannot be read.
  static Picture readPng(const std::string& path) {
    rt::Value image = zerv::native::NativeImageDecoder::load_file(path, 4);
    if (!image.is_record()) return {};
    const auto& r = image.as_record();
    auto data = r->get("data").object_as<zerv::api::buffers::ArrayBuffer>();
    Picture p{static_cast<int>(r->get("width").to_number()),
              static_cast<int>(r->get("height").to_number()), {}};
    if (!data) return {};
    p.rgba.assign(data->data(), data->data() + static_cast<size_t>(p.width) * p.height * 4);
    return p;
  }

  // Writes `<OSTREVEL_PICTURES>/<name>.png` when that folder is given; the path, or "".
  std::string save(const std::string& name) const {
    const char* folder = std::getenv("OSTREVEL_PICTURES");
    if (!folder || !*folder || empty()) return "";
    const std::string path = std::string(folder) + "/" + name + ".png";
    stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    return path;
  }
};

}  // namespace testsupport
