/*
 * Checks the runtime's Base64 and MD5 helpers. Base64 is tested on round trips over every padding
 * length and all 256 byte values, and on malformed text, which must be refused with a message that
 * names the problem. MD5 is tested against known hex digests, fed as strings and as a byte vector.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Base64.h"
#include "runtime/Md5.h"

TEST(Base64, EncodesAndDecodesWithPadding) {
  struct Case {
    // A std::string rather than a char pointer, so a case can hold a zero byte: the three-byte
    // case passes its length explicitly, or construction would stop at the first zero.
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::base64_encode(c.bytes), c.text);
    EXPECT_EQ(rt::base64_decode(c.text), c.bytes) << c.text;
  }
  // Runs every byte value through the byte-vector decoder, so no value is lost or altered by
  // encoding.
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(rt::base64_decode_bytes(rt::base64_encode(all)), all);
}

TEST(Base64, RefusesMalformedTextNamingTheProblem) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"Zg=", "not a multiple of 4"},
      {"Zm9v!A==", "character code 33 is not in the alphabet at position 4"},
      {"Z=g=", "\"=\" before the end at position 1"},
      {"Zg==Zg==", "\"=\" before the end at position 2"},
      {"====", "\"=\" before the end at position 0"},
      {"Zm 9", "character code 32"},
  };
  // Each case must throw Base64Error, and its message must contain the case's fragment; a decode
  // that returns normally is itself a failure.
  for (const auto& c : cases) {
    try {
      rt::base64_decode(c.text);
      ADD_FAILURE() << "decoded: " << c.text;
    } catch (const rt::Base64Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(Md5, MatchesTheReferenceTestSuite) {
  struct Case {
    std::string in;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Lengths around the padding boundary (55, 56 and 64 bytes).
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
  };
  // The input size is printed instead of the input, since the longest inputs would flood the
  // failure message.
  for (const auto& c : cases) EXPECT_EQ(rt::md5_hex(c.in), c.hex) << c.in.size() << " bytes";
  // The byte-vector overload must agree with the string overload on "abc".
  const std::vector<uint8_t> bytes = {'a', 'b', 'c'};
  EXPECT_EQ(rt::md5_hex(bytes), "900150983cd24fb0d6963f7d28e17f72");
}
