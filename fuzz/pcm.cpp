// The PCM decoder, whole and in portions with seeks (checks in support/AudioHarness.h).
// fuzz-seeds: assets/sounds/*.wav
#include "fuzz/support/AudioHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzcheck::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzcheck::run_audio(zerv::native::NativeAudioDecoder::PCM, data, size);
}
