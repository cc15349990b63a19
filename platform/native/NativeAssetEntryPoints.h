#pragma once
// The native asset entry points (zerv_assets_*): image decoding and the OGG, WAV and PCM
// sources, over the decoders. Bytes arrive as a runtime byte buffer or a text, with a byte
// offset and length that must lie inside it.
namespace zerv::native {

class NativeAssetEntryPoints {
 public:
  // Enters zerv_assets_image_load_info__2, zerv_assets_image_info_from_bytes__5, and for each
  // of ogg, wav and pcm zerv_assets_audio_load_info_<f>__5, zerv_assets_audio_read_bytes_<f>__3
  // and zerv_assets_audio_seek_bytes_<f>__2; also zerv_assets_audio_release__1.
  static void register_entry_points();
};

}  // namespace zerv::native
