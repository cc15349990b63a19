#pragma once
// Builds a byte string from code units, for UTF-8 test cases.
#include <initializer_list>
#include <string>

inline std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}
