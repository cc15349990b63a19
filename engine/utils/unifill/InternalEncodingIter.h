#pragma once
// Walks the byte offsets where code points start, by lead bytes only (never decodes).
#include <string>

#include "runtime/Object.h"

namespace vesk::utils::unifill {

class InternalEncodingIter : public rt::Object {
 public:
  std::string string;
  int index;
  int endIndex;

  InternalEncodingIter(std::string s, int index, int endIndex)
      : string(std::move(s)), index(index), endIndex(endIndex) {}
  virtual bool hasNext() const { return index < endIndex; }
  virtual int next();

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::utils::unifill
