// Reading hostile packed asset files, zipped and plain: a pack is refused with PackError or read
// whole, and what is read packs and reads back to the same record.
// fuzz-seeds: fuzz/corpus/pack/*
#include <cstdint>
#include <span>
#include <vector>

#include "game/assets/Packer.h"

namespace {

void check(std::span<const uint8_t> bytes, bool zip) {
  Packer::use_zip = zip;
  try {
    const PackRecord pack = Packer::uncompress_pack(bytes, "fuzz.parcel");
    const PackRecord again = Packer::uncompress_pack(Packer::compress_pack(pack), "again");
    if (again.id != pack.id || again.items != pack.items) __builtin_trap();
  } catch (const Packer::PackError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Packer::print = nullptr;
  std::span<const uint8_t> bytes(data, size);
  check(bytes, true);
  check(bytes, false);
  Packer::reset();
  return 0;
}
