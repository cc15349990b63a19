#pragma once
// The packed asset file: every content file of the game in one zlib stream, read once at
// start. The game only reads packs; the pack builder (tools/) writes them with the same code,
// so writer and reader can never disagree on the layout.
//
// Layout of the inflated bytes: the line "OSTREVEL-PACK 1", then a line
// "<id length> <item count>" followed by the id's bytes, then per item a line
// "<asset id length> <byte count>" followed by the asset id and the file's bytes. Lengths are
// decimal byte counts, so file contents travel untouched, whatever they hold.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// One unpacked pack: its name and the files it carries, keyed by asset id.
struct PackRecord {
  std::string id;
  std::map<std::string, std::vector<uint8_t>> items;
};

class Packer {
 public:
  Packer() = delete;

  // A packed file that cannot be read; what() names the source and the problem.
  class PackError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // True: packed files are zlib streams. Off only to inspect a pack by eye.
  static bool use_zip;
  // Where the one-line report of each packing and unpacking goes (standard output unless a
  // test catches it).
  static std::function<void(const std::string&)> print;

  // Serialises the pack and deflates it at level 9 (when `use_zip`).
  static std::vector<uint8_t> compress_pack(const PackRecord& pack);
  // Inflates (when `use_zip`) and reads a pack; `source` names the file in errors. Anything
  // malformed (a bad stream, a wrong header, lengths past the end, a repeated asset id,
  // bytes after the last item) throws PackError.
  static PackRecord uncompress_pack(std::span<const uint8_t> bytes,
                                    const std::string& source = "pack");
  // uncompress_pack without its report line, so it can run on a thread of its own;
  // `unpacked_size`, when given, receives the size of the inflated layout.
  static PackRecord read_pack(std::span<const uint8_t> bytes, const std::string& source,
                              std::size_t* unpacked_size = nullptr);
  // The report line of one unpacking: `before` packed bytes, `after` inflated.
  static void report_unpacked(const PackRecord& pack, std::size_t before, std::size_t after);

  // Statics back to their program-start values (tests).
  static void reset();
};
