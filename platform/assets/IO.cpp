#include "platform/assets/IO.h"

#include <fstream>
#include <sstream>

#include "platform/api/ExceptionValue.h"
#include "platform/types/Error.h"
#include "runtime/Json.h"

namespace zerv::system::io {

IO::IO(zerv::Zerv* app) : app(app), module(std::make_shared<zerv::core::native::io::IO>(this)) {}

namespace {
rt::Value read_json(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw types::Error(types::Error::error, path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return rt::json_parse(text.str());
  } catch (const rt::JsonError& e) {
    throw types::Error(types::Error::parse, path + ": " + e.what());
  }
}
}  // namespace

api::PromisePtr IO::load_json(const std::string& path) {
  return api::Promise::create(
      [path](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        rt::Value parsed;
        try {
          parsed = read_json(path);
        } catch (const types::Error&) {
          reject(api::ExceptionValue::current());
          return;
        }
        resolve(parsed);
      });
}

}  // namespace zerv::system::io
