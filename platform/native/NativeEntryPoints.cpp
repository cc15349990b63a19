/*
 * Keeps the entry-point table and the registrar list in one function-local static. Each add and
 * each reset increments generation, which bound slots compare to know when to look names up again.
 * The std::less<> map lets find take a string_view without building a string.
 */
#include "platform/native/NativeEntryPoints.h"

#include <algorithm>
#include <map>

namespace zerv::native {

namespace {
struct Table {
  std::map<std::string, rt::FunctionPtr, std::less<>> entries;
  std::vector<NativeEntryPoints::Registrar> registrars;
  unsigned generation = 1;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

std::string NativeEntryPoints::full_name(std::string_view base, int arg_count) {
  std::string name(base);
  name += "__";
  // So ("zerv_init", 2) gives "zerv_init__2", and both ("draw", 7) and ("draw", -1) give
  // "draw__MULT".
  if (arg_count < 0 || arg_count > 5)
    name += "MULT";
  else
    name += std::to_string(arg_count);
  return name;
}

void NativeEntryPoints::add(std::string_view base, int arg_count, rt::Function fn) {
  add_named(full_name(base, arg_count), std::move(fn));
}

void NativeEntryPoints::add_named(std::string_view name, rt::Function fn) {
  auto& t = table();
  t.entries[std::string(name)] = std::make_shared<rt::Function>(std::move(fn));
  ++t.generation;
}

rt::FunctionPtr NativeEntryPoints::find(std::string_view name) {
  auto& t = table();
  auto it = t.entries.find(name);
  return it == t.entries.end() ? nullptr : it->second;
}

std::vector<std::string> NativeEntryPoints::names() {
  std::vector<std::string> out;
  for (const auto& [name, fn] : table().entries) out.push_back(name);
  return out;
}

void NativeEntryPoints::install(Registrar registrar) {
  auto& t = table();
  // Compared by function pointer, so a family installed twice registers and reruns once.
  if (std::find(t.registrars.begin(), t.registrars.end(), registrar) != t.registrars.end()) return;
  t.registrars.push_back(registrar);
  registrar();
}

void NativeEntryPoints::reset() {
  auto& t = table();
  t.entries.clear();
  ++t.generation;
  // Registrars rerun in install order, so fakes added after install are gone.
  for (auto r : t.registrars) r();
}

unsigned NativeEntryPoints::generation() {
  return table().generation;
}

}  // namespace zerv::native
