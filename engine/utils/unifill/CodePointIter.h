#pragma once
// Walks the code points of a string; a bad sequence raises from next().
#include <string>

#include "engine/utils/unifill/InternalEncodingIter.h"

namespace vesk::utils::unifill {

class CodePointIter : public rt::Object {
 public:
  std::string s;
  InternalEncodingIter itr;

  explicit CodePointIter(std::string str);
  virtual bool hasNext() const { return itr.hasNext(); }
  virtual int next();

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::utils::unifill
