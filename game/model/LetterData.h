#pragma once
#include <memory>
#include <string>

#include "runtime/Object.h"

// One letter of the letters document; -1 in a check means no requirement.
struct LetterData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  std::string id;
  std::string sender;
  std::string text;
  int week_absence = -1;
  int week_check = -1;
  int rebel_check = -1;
  int loyalist_check = -1;
  int employee_loyalist_check = -1;
  std::string id_check;
  int comfort_check = -1;
};

using LetterPtr = std::shared_ptr<LetterData>;
