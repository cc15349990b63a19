/*
 * Utf8 owns its text in str and implements the Utf interface over it, with statics that build one
 * from a string, bytes or code points; methods that produce text return a new Utf8. As an
 * rt::Object it can also be created and called through runtime reflection.
 */
#pragma once
// One UTF-8 string with its code-point operations; indices are byte offsets. Never validates
// on creation.
#include <string>
#include <vector>

#include "engine/utils/unifill/StringU8.h"
#include "engine/utils/unifill/Utf.h"
#include "runtime/Object.h"

namespace vesk::utils::unifill {

class Utf8 : public rt::Object, public Utf {
 public:
  // This is the only state; every method is const and reads it without changing it.
  std::string str;

  explicit Utf8(std::string s = {}) : str(std::move(s)) {}

  static Utf8 fromString(std::string s) { return Utf8(std::move(s)); }
  // The bytes are copied as they are.
  static Utf8 fromBytes(const Bytes& bytes) { return Utf8(StringU8::ofBytes(bytes)); }
  static Utf8 fromCodePoint(int code);
  static Utf8 fromCodePoints(const std::vector<int>& codes);

  int codeUnitAt(int index) const override;
  int codePointAt(int index) const override;
  virtual Utf8 charAt(int index) const;
  virtual int codePointCount(int beginIndex, int endIndex) const;
  int codePointWidthAt(int index) const override;
  int codePointWidthBefore(int index) const override;
  virtual int offsetByCodePoints(int index, int codePointOffset) const;
  virtual Utf8 substr(int index, std::optional<int> length = {}) const;
  void validate() const override;
  virtual Bytes toBytes() const { return StringU8::toBytes(str); }
  // This is a byte count, which equals the code-point count only for ASCII text.
  virtual int get_length() const { return static_cast<int>(str.size()); }
  virtual int forward_offset_by_code_points(int index, int count) const;
  virtual int backward_offset_by_code_points(int index, int count) const;
  virtual std::string toString() const { return str; }

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::utils::unifill
