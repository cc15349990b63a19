/*
 * Wraps one GL texture object for the renderer. The constructor fills the options record with
 * defaults, creates or adopts a GL handle and uploads any initial pixels; every parameter setter
 * binds the texture before sending its value. Binding goes through the current render state's
 * cache when there is one, and straight to GL when there is none. Storage can be let go and
 * rebuilt later: release_storage deletes the GL object and keeps a restore callback, which the
 * next bind runs on a fresh handle. Reload clears the texture, loads the image asset named by its
 * id and uploads it through from_asset, and the type table exposes fields and methods to scripts.
 */
#include "renderer/core/Texture.h"

#include <cmath>

#include "platform/api/ExceptionValue.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetRecords.h"
#include "platform/gl/GL_FFI.h"
#include "platform/types/Error.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/math/Error.h"
#include "runtime/Reflect.h"

namespace calvane {

using zerv::api::buffers::Uint8Array;
using zerv::modules::opengl::native::GL_FFI;
using zerv::modules::opengl::native::GLFramebuffer;

namespace {

// GL enum values used only inside this file; the shared sets live in the header's structs.
constexpr int32_t TEXTURE0 = 33984;
constexpr int32_t FRAMEBUFFER = 36160;
constexpr int32_t COLOR_ATTACHMENT0 = 36064;
constexpr int32_t RGBA = 6408;
constexpr int32_t UNSIGNED_BYTE = 5121;

// Runs before the Resource base constructor sees the record, so the resource kind is already set;
// a kind the caller supplied is kept.
const rt::RecordPtr& typed(const rt::RecordPtr& options) {
  if (!options->has("resource_type")) options->set("resource_type", vesk::ResourceType::texture);
  return options;
}

// The record's value under `name`, writing `fallback` into it first when it has none.
rt::Value defaulted(const rt::RecordPtr& options, const char* name, rt::Value fallback) {
  // Writing the fallback back means the caller's record ends up listing every option actually
  // used.
  if (!options->has(name)) options->set(name, std::move(fallback));
  return options->get(name);
}

int32_t int_of(const rt::Value& v) {
  // A null option reads as 0, so a width given as null gives a 0-wide texture rather than an
  // error.
  return v.is_null() ? 0 : rt::Convert<int>::from(v);
}

std::string text_of(const std::optional<std::string>& s) {
  // Unknown enum values print as "null" in toString.
  return s ? *s : "null";
}

}  // namespace

Texture::Texture(const rt::RecordPtr& options) : Resource(typed(options)) {
  // A caller may hand over an existing GL handle under "texture"; otherwise a new one is made and
  // stored back into the record.
  if (!options->has("texture")) options->set("texture", rt::Value(create_texture_id()));
  texture = options->get("texture").object_as<zerv::modules::opengl::native::GLTexture>();
  // No type yet: this only makes unit `slot` active.
  type = 0;
  // Activates unit `slot` before the setters below run; with type 0 neither bind branch matches,
  // so no target is bound yet.
  bind();
  // Sets the real type and then, through each setter, binds and sends all four parameters, so the
  // texture is bound with its parameters set once this returns.
  apply_default_options(options);
  if (options->has("width") || options->has("height")) {
    // Content and storage sizes start equal; only from_asset gives them different values.
    width = width_actual = int_of(options->get("width"));
    height = height_actual = int_of(options->get("height"));
    // Pixels are only uploaded when a size was given, since submit uploads at width_actual by
    // height_actual.
    if (options->has("pixels"))
      submit(Uint8Array(options->get("pixels").object_as<zerv::api::buffers::ArrayBufferView>()));
  }
}

TexturePtr Texture::create(const rt::RecordPtr& options) {
  return Resource::create<Texture>(options);
}

void Texture::apply_default_options(const rt::RecordPtr& options) {
  // The order matters: `type` must be set before the setters, because each of them binds and sends
  // to `type`.
  load_premultiply_alpha = defaulted(options, "load_premultiply_alpha", false).to_flag();
  compressed = defaulted(options, "compressed", false).to_flag();
  format = int_of(defaulted(options, "format", RGBA));
  type = int_of(defaulted(options, "type", TextureType::tex_2D));
  data_type = int_of(defaulted(options, "data_type", UNSIGNED_BYTE));
  set_filter_min(int_of(defaulted(options, "filter_min", default_filter)));
  set_filter_mag(int_of(defaulted(options, "filter_mag", default_filter)));
  set_clamp_s(int_of(defaulted(options, "clamp_s", default_clamp)));
  set_clamp_t(int_of(defaulted(options, "clamp_t", default_clamp)));
}

int32_t Texture::max_size() {
  rt::Value v = GL_FFI::getParameter(3379);
  // A non-numeric answer, for example when no GL context answers, reads as 0.
  return v.is_number() ? v.as_int() : 0;
}

std::optional<std::string> Texture::type_name(int32_t value) {
  switch (value) {
    case TextureType::tex_2D:
      return "tex_2D";
    case TextureType::tex_cube:
      return "tex_cube";
    default:
      return std::nullopt;
  }
}

std::optional<std::string> Texture::filter_name(int32_t value) {
  switch (value) {
    case FilterType::nearest:
      return "nearest";
    case FilterType::linear:
      return "linear";
    case FilterType::mip_nearest_nearest:
      return "mip_nearest_nearest";
    case FilterType::mip_linear_nearest:
      return "mip_linear_nearest";
    case FilterType::mip_nearest_linear:
      return "mip_nearest_linear";
    case FilterType::mip_linear_linear:
      return "mip_linear_linear";
    default:
      return std::nullopt;
  }
}

std::optional<std::string> Texture::clamp_name(int32_t value) {
  switch (value) {
    case ClampType::edge:
      return "edge";
    case ClampType::repeat:
      return "repeat";
    case ClampType::mirror:
      return "mirror";
    default:
      return std::nullopt;
  }
}

// Only whole 4-byte groups are touched, so trailing bytes past the last full pixel stay as they
// are, and a buffer with no data does nothing. Example: red 200 with alpha 128 becomes trunc(200 *
// 128 / 255) = 100; alpha itself is unchanged.
void Texture::premultiply_alpha(const Uint8Array& pixels) {
  uint8_t* p = pixels.data();
  for (int32_t i = 0; p && i + 4 <= pixels.byte_length(); i += 4)
    for (int c = 0; c < 3; ++c)
      p[i + c] = static_cast<uint8_t>(std::trunc(p[i + c] * (p[i + 3] / 255.0)));
}

Uint8Array Texture::fetch(const Uint8Array& into, std::optional<int32_t> x,
                          std::optional<int32_t> y, std::optional<int32_t> w,
                          std::optional<int32_t> h) {
  // Omitted arguments give the whole content rectangle from the origin.
  int32_t rx = x.value_or(0), ry = y.value_or(0);
  int32_t rw = w.value_or(width), rh = h.value_or(height);
  if (rw < 0 || rh < 0)
    throw Error("Texture `" + id + "`: cannot fetch a " + std::to_string(rw) + "x" +
                std::to_string(rh) + " rectangle");
  // Computed in 64 bits so a large rectangle cannot overflow the size check; a 4x2 read needs 32
  // bytes.
  int64_t needed = int64_t(rw) * rh * 4;
  if (!into || into.byte_length() < needed)
    throw Error("Texture `" + id + "`: fetch of " + std::to_string(rw) + "x" + std::to_string(rh) +
                " needs " + std::to_string(needed) + " bytes, the destination holds " +
                std::to_string(into.byte_length()));
  // A temporary framebuffer with the texture as its colour attachment is the route used to read
  // its pixels back.
  auto state = RendererHooks::current_state();
  auto fb = GL_FFI::createFramebuffer();
  // Through the cache, so the framebuffer it believes bound is the one bound afterwards.
  std::shared_ptr<GLFramebuffer> previous = state ? state->_current_fbo : nullptr;
  if (state)
    state->bindFramebuffer(fb);
  else
    GL_FFI::bindFramebuffer(FRAMEBUFFER, fb);
  // Always attaches as a 2D texture at level 0, whatever `type` holds.
  GL_FFI::framebufferTexture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, TextureType::tex_2D, texture, 0);
  // Reads as 8-bit RGBA, which is why the destination needs 4 bytes per pixel.
  GL_FFI::readPixels(rx, ry, rw, rh, RGBA, UNSIGNED_BYTE, into);
  if (state)
    state->bindFramebuffer(previous);
  else
    GL_FFI::bindFramebuffer(FRAMEBUFFER, nullptr);
  // The temporary framebuffer is deleted only after the previous binding is back in place.
  GL_FFI::deleteFramebuffer(fb);
  return into;
}

void Texture::submit(const Uint8Array& pixels, std::optional<int32_t> target,
                     std::optional<int32_t> level) {
  int32_t lv = level.value_or(0);
  bind();
  // Without an explicit target a 2D texture uploads to the 2D target; for any other type the
  // default is 0, so cube faces need one of the TextureSubmitTarget values.
  int32_t to = target ? *target : (type == TextureType::tex_2D ? TextureType::tex_2D : 0);
  if (compressed) {
    // Uploads at the storage size (width_actual by height_actual), not the content size.
    GL_FFI::compressedTexImage2D(to, lv, format, width_actual, height_actual, border, pixels);
  } else {
    // The compressed path passes `format` only, while the plain path passes it as both internal
    // and pixel format, with `data_type` for the components.
    GL_FFI::texImage2D(to, lv, format, width_actual, height_actual, border, format, data_type,
                       pixels);
  }
}

void Texture::generate_mipmaps() {
  bind();
  // Acts on the texture that bind just made current on unit `slot`.
  GL_FFI::generateMipmap(type);
}

void Texture::bind() {
  // A pending restore means release_storage deleted the GL object; the first bind afterwards
  // rebuilds it before binding.
  if (_restore) [[unlikely]] {
    // Taken out first: the restoring upload binds again.
    auto restore = std::move(_restore);
    _restore = nullptr;
    // The fresh handle must be in place before restore runs, since its upload goes to `texture`.
    texture = create_texture_id();
    restore(*this);
  }
  // Set on every bind, including the rebuild path, so bound_since reports this texture as in use.
  _bound = true;
  // A texture between a reload's delete and its new upload has no GL object: bind none.
  GLTexturePtr bound = texture && !texture->invalidated ? texture : nullptr;
  auto state = RendererHooks::current_state();
  // Through the state cache so its record of the bound unit and texture stays true; only 2D and
  // cube types bind a target.
  if (state) {
    state->activeTexture(TEXTURE0 + slot);
    if (type == TextureType::tex_2D) state->bindTexture2D(bound);
    if (type == TextureType::tex_cube) state->bindTextureCube(bound);
    return;
  }
  GL_FFI::activeTexture(TEXTURE0 + slot);
  if (type == TextureType::tex_2D || type == TextureType::tex_cube)
    GL_FFI::bindTexture(type, bound);
}

void Texture::from_asset(zerv::system::assets::AssetImage& asset, bool drop) {
  auto image = asset.image;
  // Refuses an asset that has no decoded image, before any field is changed.
  if (!image) throw Error("Texture `" + id + "`: the image asset `" + asset.id + "` has no image");
  width = image->width;
  height = image->height;
  // The storage size can differ from the content size; submit uploads at the storage size.
  width_actual = image->width_actual;
  height_actual = image->height_actual;
  // Premultiplies the asset's own buffer in place, so the change stays with the asset when drop is
  // false.
  if (load_premultiply_alpha) premultiply_alpha(image->pixels);
  submit(image->pixels);
  // With drop, the asset gives up its pixel buffer once uploaded; a later restore then has to load
  // the image again.
  if (drop) image->pixels = Uint8Array();
  // submit left this texture bound, so the stored parameters go to the new GL object.
  send_params();
}

void Texture::release_storage(std::function<void(Texture&)> restore) {
  // An empty callback is ignored, because a release with nothing to restore from would leave the
  // texture blank.
  if (!restore) return;
  // Already released: only the callback is replaced, and the GL object stays deleted.
  if (_restore) {
    _restore = std::move(restore);
    return;
  }
  // With no live GL object nothing is deleted and the callback is not kept, so the texture is not
  // rebuilt on its next bind.
  if (!texture || texture->invalidated) return;
  // Deleted, as a reload does: a texture redefined as empty keeps its storage in the driver
  // until it is next drawn.
  GL_FFI::deleteTexture(texture);
  _restore = std::move(restore);
}

GLTexturePtr Texture::create_texture_id() {
  // Each call makes a new GL object; callers store it in `texture` themselves.
  return GL_FFI::createTexture();
}

void Texture::send_params() {
  // Sends to the texture currently bound for `type` without binding first, so callers bind
  // beforehand as from_asset does through submit.
  GL_FFI::texParameteri(type, FilterSlot::min_filter, _filter_min);
  GL_FFI::texParameteri(type, FilterSlot::mag_filter, _filter_mag);
  GL_FFI::texParameteri(type, ClampSlot::wrap_s, _clamp_s);
  GL_FFI::texParameteri(type, ClampSlot::wrap_t, _clamp_t);
}

void Texture::apply_props() {
  send_params();
}

int32_t Texture::set_clamp_s(int32_t value) {
  // Binding first means the value reaches this texture rather than whichever one was bound; the
  // stored copy is what send_params resends after a reload.
  bind();
  GL_FFI::texParameteri(type, ClampSlot::wrap_s, value);
  return _clamp_s = value;
}

int32_t Texture::set_clamp_t(int32_t value) {
  bind();
  GL_FFI::texParameteri(type, ClampSlot::wrap_t, value);
  return _clamp_t = value;
}

int32_t Texture::set_filter_min(int32_t value) {
  bind();
  GL_FFI::texParameteri(type, FilterSlot::min_filter, value);
  return _filter_min = value;
}

int32_t Texture::set_filter_mag(int32_t value) {
  bind();
  GL_FFI::texParameteri(type, FilterSlot::mag_filter, value);
  return _filter_mag = value;
}

void Texture::apply_clamp(int32_t value, int32_t parameter) {
  // Unlike the setters, this neither binds nor stores the value, so it is lost on the next
  // send_params.
  GL_FFI::texParameteri(type, parameter, value);
}

void Texture::apply_filter(int32_t value, int32_t parameter) {
  GL_FFI::texParameteri(type, parameter, value);
}

zerv::api::PromisePtr Texture::reload() {
  // Deletes the current GL object and drops any pending restore before loading again.
  clear();
  // The loader keeps only a weak reference, so a pending load does not keep the texture alive.
  std::weak_ptr<rt::Object> weak = weak_from_this();
  return run_load([weak](const std::function<void()>& loaded,
                         const std::function<void(const rt::Value&)>& failed) {
    auto self = std::static_pointer_cast<Texture>(weak.lock());
    auto assets = RendererHooks::current_assets();
    if (!assets)
      return failed(zerv::api::ExceptionValue::from(zerv::types::Error(
          zerv::types::Error::error, "cannot load texture " + self->id + ": no asset service")));
    // The asset is looked up by the texture's own id.
    zerv::system::assets::AssetImage::load(assets, self->id)
        ->then(
            [weak, loaded, failed](const rt::Value& v) {
              auto texture = std::static_pointer_cast<Texture>(weak.lock());
              auto asset = v.object_as<zerv::system::assets::AssetImage>();
              // If the texture was destroyed meanwhile, neither loaded nor failed is called.
              if (!texture) return;
              try {
                if (!asset) throw Error("Texture `" + texture->id + "`: no image was loaded");
                // A fresh handle is needed because clear deleted the old GL object.
                texture->texture = texture->create_texture_id();
                texture->from_asset(*asset);
              } catch (...) {
                // Any error from the upload rejects the load instead of escaping the callback.
                return failed(zerv::api::ExceptionValue::current());
              }
              loaded();
            },
            failed);
  });
}

double Texture::memory_use() const {
  // Estimated at 4 bytes per texel of storage; a 256x128 storage counts 131072 bytes.
  return double(width_actual) * double(height_actual) * 4;
}

void Texture::clear() {
  // Dropping the callback stops a later bind from rebuilding a texture that has been cleared.
  _restore = nullptr;
  // An invalidated handle names no GL object any more: nothing to delete twice.
  if (texture && !texture->invalidated) GL_FFI::deleteTexture(texture);
}

std::string Texture::toString() const {
  // Shows both sizes and the names of the enum values, with "null" for values these lists do not
  // know.
  return "Texture(id: " + id + ", tex: " + (texture ? texture->toString() : "null") +
         ", type:" + text_of(type_name(type)) + ", size(size: " + std::to_string(width) + "x" +
         std::to_string(height) + ", actual: " + std::to_string(width_actual) + "x" +
         std::to_string(height_actual) + ") filter(min: " + text_of(filter_name(_filter_min)) +
         ", mag:" + text_of(filter_name(_filter_mag)) +
         ") clamp(s: " + text_of(clamp_name(_clamp_s)) + ", t: " + text_of(clamp_name(_clamp_t)) +
         ") )";
}

const rt::TypeInfo& Texture::type_info() const {
  return type_table();
}

const rt::TypeInfo& Texture::type_table() {
  using T = Texture;
  using Args = rt::Args;
  // A missing or null script argument becomes nullopt, so fetch and submit fall back to their
  // defaults.
  auto opt = [](const Args& a, size_t i) -> std::optional<int32_t> {
    rt::Value v = rt::arg(a, i);
    if (v.is_null()) return std::nullopt;
    return int_of(v);
  };
  // Wraps the script's buffer view; no bytes are copied here.
  auto bytes = [](const rt::Value& v) {
    return Uint8Array(v.object_as<zerv::api::buffers::ArrayBufferView>());
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<T>("calvane.Texture", &Resource::type_table())
          .factory([](const Args& a) -> rt::ObjectPtr {
            rt::Value o = rt::arg(a, 0);
            // Any argument that is not a record builds the texture from an empty options record.
            return T::create(o.is_record() ? o.as_record() : rt::Record::make());
          })
          .field("slot", &T::slot)
          .field("border", &T::border)
          .field("texture", &T::texture)
          .field("format", &T::format)
          .field("type", &T::type)
          .field("data_type", &T::data_type)
          .field("compressed", &T::compressed)
          .field("width_actual", &T::width_actual)
          .field("height_actual", &T::height_actual)
          .field("width", &T::width)
          .field("height", &T::height)
          .field("load_premultiply_alpha", &T::load_premultiply_alpha)
          .property("filter_min", &T::get_filter_min, &T::set_filter_min)
          .property("filter_mag", &T::get_filter_mag, &T::set_filter_mag)
          .property("clamp_s", &T::get_clamp_s, &T::set_clamp_s)
          .property("clamp_t", &T::get_clamp_t, &T::set_clamp_t)
          .method("fetch",
                  [opt, bytes](T& t, const Args& a) {
                    // Returns the destination's view, so the script receives the buffer it passed
                    // in, now filled.
                    return rt::Value(
                        t.fetch(bytes(rt::arg(a, 0)), opt(a, 1), opt(a, 2), opt(a, 3), opt(a, 4))
                            .view());
                  })
          .method("submit",
                  [opt, bytes](T& t, const Args& a) {
                    t.submit(bytes(rt::arg(a, 0)), opt(a, 1), opt(a, 2));
                  })
          .method("generate_mipmaps", [](T& t, const Args&) { t.generate_mipmaps(); })
          .method("bind", [](T& t, const Args&) { t.bind(); })
          .method("from_asset",
                  [](T& t, const Args& a) {
                    auto asset = rt::arg(a, 0).object_as<zerv::system::assets::AssetImage>();
                    if (!asset) throw Error("Texture.from_asset: an image asset is required");
                    // drop defaults to true when the second argument is absent or null; otherwise
                    // its truth value decides.
                    t.from_asset(
                        *asset, a.size() < 2 || rt::arg(a, 1).is_null() || rt::arg(a, 1).to_flag());
                  })
          .method("create_texture_id",
                  [](T& t, const Args&) { return rt::Value(t.create_texture_id()); })
          .method("apply_props", [](T& t, const Args&) { t.apply_props(); })
          .method("apply_default_options",
                  [](T& t, const Args& a) {
                    rt::Value o = rt::arg(a, 0);
                    t.apply_default_options(o.is_record() ? o.as_record() : rt::Record::make());
                  })
          .method("set_clamp_s",
                  [](T& t, const Args& a) { return t.set_clamp_s(int_of(rt::arg(a, 0))); })
          .method("set_clamp_t",
                  [](T& t, const Args& a) { return t.set_clamp_t(int_of(rt::arg(a, 0))); })
          .method("set_filter_min",
                  [](T& t, const Args& a) { return t.set_filter_min(int_of(rt::arg(a, 0))); })
          .method("set_filter_mag",
                  [](T& t, const Args& a) { return t.set_filter_mag(int_of(rt::arg(a, 0))); })
          .method("apply_clamp",
                  [](T& t, const Args& a) {
                    t.apply_clamp(int_of(rt::arg(a, 0)), int_of(rt::arg(a, 1)));
                  })
          .method("apply_filter",
                  [](T& t, const Args& a) {
                    t.apply_filter(int_of(rt::arg(a, 0)), int_of(rt::arg(a, 1)));
                  })
          .static_fn("max_size", [](const Args&) { return rt::Value(T::max_size()); })
          .static_fn("dump_asset_info", [](const Args& a) { T::dump_asset_info(rt::arg(a, 0)); })
          .static_fn("type_name",
                     [](const Args& a) {
                       // Unknown values come back to scripts as null.
                       return rt::Convert<std::optional<std::string>>::to(
                           T::type_name(int_of(rt::arg(a, 0))));
                     })
          .static_fn("filter_name",
                     [](const Args& a) {
                       return rt::Convert<std::optional<std::string>>::to(
                           T::filter_name(int_of(rt::arg(a, 0))));
                     })
          .static_fn("clamp_name",
                     [](const Args& a) {
                       return rt::Convert<std::optional<std::string>>::to(
                           T::clamp_name(int_of(rt::arg(a, 0))));
                     })
          .listed({"slot", "border", "texture", "format", "type", "data_type", "compressed",
                   "width_actual", "height_actual", "width", "height", "filter_min", "filter_mag",
                   "clamp_s", "clamp_t", "load_premultiply_alpha"})
          .build();
  return info;
}

}  // namespace calvane
