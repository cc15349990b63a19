// The OGG decoder, whole and in portions with seeks (checks in support/AudioHarness.h).
// fuzz-seeds: assets/music/*.ogg
#include "fuzz/support/AudioHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzcheck::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzcheck::run_audio(zerv::native::NativeAudioDecoder::OGG, data, size);
}
