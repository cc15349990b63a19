/*
 * Plain records filled by the dialog reader and read by name through their type tables. A dialog
 * holds its lines through shared pointers.
 */
#pragma once
// One coffee-break dialog and its spoken lines; -1 in a check means no requirement.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

struct DialogLineData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  std::string text;
  std::string actors;
  std::string id;
  std::string id_check;
  int rebel_check = -1;
  int loyalist_check = -1;
  int week_check = -1;
};

struct DialogData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  std::string title;
  std::vector<std::shared_ptr<DialogLineData>> lines;
  std::string id;
  std::string id_check;
  int rebel_check = -1;
  int loyalist_check = -1;
  int week_check = -1;
  // Only a dialog, not a line, can require a count of journalists at work.
  int employee_check = -1;
};

using DialogPtr = std::shared_ptr<DialogData>;
