#pragma once
// calvane::Texture: one GL texture object with its content and storage sizes, pixel format,
// filters, wrap modes and the texture unit it binds to; a resource of kind texture that the
// cache reloads from an image file of its id. Also the GL constant sets textures use.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GLObject.h"
#include "renderer/resource/Resource.h"
#include "runtime/Value.h"

namespace zerv::system::assets {
class AssetImage;
}

namespace calvane {

struct FilterSlot {
  static constexpr int32_t min_filter = 10241;
  static constexpr int32_t mag_filter = 10240;
};

struct ClampSlot {
  static constexpr int32_t wrap_s = 10242;
  static constexpr int32_t wrap_t = 10243;
};

struct ClampType {
  static constexpr int32_t edge = 33071;
  static constexpr int32_t repeat = 10497;
  static constexpr int32_t mirror = 33648;
};

struct FilterType {
  static constexpr int32_t nearest = 9728;
  static constexpr int32_t linear = 9729;
  static constexpr int32_t mip_nearest_nearest = 9984;
  static constexpr int32_t mip_linear_nearest = 9985;
  static constexpr int32_t mip_nearest_linear = 9986;
  static constexpr int32_t mip_linear_linear = 9987;
};

struct TextureType {
  static constexpr int32_t tex_2D = 3553;
  static constexpr int32_t tex_cube = 34067;
};

struct TextureSubmitTarget {
  static constexpr int32_t tex_2D = 3553;
  static constexpr int32_t cube_plus_x = 34069;
  static constexpr int32_t cube_plus_y = 34071;
  static constexpr int32_t cube_plus_z = 34073;
  static constexpr int32_t cube_minus_x = 34070;
  static constexpr int32_t cube_minus_y = 34072;
  static constexpr int32_t cube_minus_z = 34074;
};

class Texture;
using TexturePtr = std::shared_ptr<Texture>;
using GLTexturePtr = std::shared_ptr<zerv::modules::opengl::native::GLTexture>;

class Texture : public vesk::resource::Resource {
 public:
  // Options (all optional but `id`): system, resource_type, texture, load_premultiply_alpha,
  // compressed, format, type, data_type, filter_min, filter_mag, clamp_s, clamp_t, width,
  // height, pixels. The defaults applied are written back into the record. Prefer `create`.
  explicit Texture(const rt::RecordPtr& options);
  static TexturePtr create(const rt::RecordPtr& options);

  int32_t slot = 0;
  int32_t border = 0;
  GLTexturePtr texture;
  int32_t format = 6408;
  int32_t type = TextureType::tex_2D;
  int32_t data_type = 5121;
  bool compressed = false;
  int32_t width_actual = -1;
  int32_t height_actual = -1;
  int32_t width = -1;
  int32_t height = -1;
  bool load_premultiply_alpha = false;

  int32_t get_filter_min() const { return _filter_min; }
  int32_t get_filter_mag() const { return _filter_mag; }
  int32_t get_clamp_s() const { return _clamp_s; }
  int32_t get_clamp_t() const { return _clamp_t; }

  static constexpr int32_t default_filter = FilterType::linear;
  static constexpr int32_t default_clamp = ClampType::edge;
  // GL's largest texture side, asked at each call (0 when GL answers nothing).
  static int32_t max_size();
  static void dump_asset_info(const rt::Value& asset) {}
  static std::optional<std::string> type_name(int32_t value);
  static std::optional<std::string> filter_name(int32_t value);
  static std::optional<std::string> clamp_name(int32_t value);
  // Multiplies red, green and blue of 8-bit RGBA pixels by their alpha, in place.
  static void premultiply_alpha(const zerv::api::buffers::Uint8Array& pixels);

  // Reads the pixels of the rectangle (default: the whole content) into `into`, which must
  // hold w * h * 4 bytes; refuses (calvane::Error) a missing or too small destination.
  virtual zerv::api::buffers::Uint8Array fetch(const zerv::api::buffers::Uint8Array& into,
                                               std::optional<int32_t> x = std::nullopt,
                                               std::optional<int32_t> y = std::nullopt,
                                               std::optional<int32_t> w = std::nullopt,
                                               std::optional<int32_t> h = std::nullopt);
  virtual void submit(const zerv::api::buffers::Uint8Array& pixels,
                      std::optional<int32_t> target = std::nullopt,
                      std::optional<int32_t> level = std::nullopt);
  virtual void generate_mipmaps();
  virtual void bind();
  virtual void from_asset(zerv::system::assets::AssetImage& asset, bool drop = true);
  virtual GLTexturePtr create_texture_id();
  virtual void apply_props();
  virtual void apply_default_options(const rt::RecordPtr& options);
  virtual int32_t set_clamp_s(int32_t value);
  virtual int32_t set_clamp_t(int32_t value);
  virtual int32_t set_filter_min(int32_t value);
  virtual int32_t set_filter_mag(int32_t value);
  virtual void apply_clamp(int32_t value, int32_t parameter);
  virtual void apply_filter(int32_t value, int32_t parameter);

  // Lets go of the GL storage of a texture nothing draws at the moment (under software GL it is
  // a copy of the pixels in the program's own memory), keeping every field.
  // The GL object is deleted as a reload deletes it. The next `bind` makes a new one and runs
  // `restore`, which must put the content back (by `from_asset` or `submit`), so whatever draws
  // the texture again finds it whole, at the cost of that one frame.
  void release_storage(std::function<void(Texture&)> restore);
  bool storage_released() const { return static_cast<bool>(_restore); }
  // Whether `bind` has run since the last `forget_bound`: what the screen on show draws.
  bool bound_since() const { return _bound; }
  void forget_bound() { _bound = false; }

  zerv::api::PromisePtr reload() override;
  double memory_use() const override;
  void clear() override;
  std::string toString() const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 protected:
  // Sends the four stored parameters to whatever texture is bound.
  void send_params();

 private:
  std::function<void(Texture&)> _restore;
  bool _bound = false;
  int32_t _filter_min = default_filter;
  int32_t _filter_mag = default_filter;
  int32_t _clamp_s = default_clamp;
  int32_t _clamp_t = default_clamp;
};

}  // namespace calvane
