#pragma once
// A C++ exception carried inside an rt::Value, so that a promise's rejection reason can be any
// error of the system: an error value such as DebugError, a std::exception, or a plain Value
// (text, record) when the rejecting code has no exception at hand.
//   catch (...) { reject(ExceptionValue::current()); }
//   if (auto e = ExceptionValue::of(reason)) if (auto d = e->as<DebugError>()) ...
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::api {

class ExceptionValue : public rt::Object {
 public:
  explicit ExceptionValue(std::exception_ptr error) : _error(std::move(error)) {}

  // A Value holding the exception; null for a null exception_ptr.
  static rt::Value wrap(std::exception_ptr error);
  // A Value holding a copy of the error: from(types::Error(types::Error::parse, message)).
  template <class E>
  static rt::Value from(E error) {
    return wrap(std::make_exception_ptr(std::move(error)));
  }
  // wrap(std::current_exception()), for use inside a catch block.
  static rt::Value current();
  // The carried exception of a Value, or null when the Value holds none.
  static std::shared_ptr<ExceptionValue> of(const rt::Value& value);

  const std::exception_ptr& get_error() const { return _error; }
  [[noreturn]] void rethrow() const { std::rethrow_exception(_error); }

  // A copy of the exception when it is an E (or derives from it).
  template <class E>
  std::optional<E> as() const {
    try {
      std::rethrow_exception(_error);
    } catch (const E& e) {
      return e;
    } catch (...) {
      return std::nullopt;
    }
  }

  // An error value's text form ("DebugError.null_assertion"), a std::exception's what(), or
  // "unknown exception".
  std::string toString() const;

 private:
  std::exception_ptr _error;
};

}  // namespace zerv::api
