/*
 * Wraps C++ exceptions as runtime values and reads them back by rethrowing the stored
 * exception_ptr.
 */
#include "platform/api/ExceptionValue.h"

#include "platform/api/ErrorValue.h"

namespace zerv::api {

rt::Value ExceptionValue::wrap(std::exception_ptr error) {
  // No exception gives a null Value rather than an empty wrapper.
  if (!error) return rt::Value();
  return rt::Value(std::make_shared<ExceptionValue>(std::move(error)));
}

rt::Value ExceptionValue::current() {
  return wrap(std::current_exception());
}

std::shared_ptr<ExceptionValue> ExceptionValue::of(const rt::Value& value) {
  return value.object_as<ExceptionValue>();
}

std::string ExceptionValue::toString() const {
  try {
    // Rethrowing is how the stored exception is inspected; ErrorValue is caught first, so its
    // "Type.case" form is used instead of what().
    std::rethrow_exception(_error);
  } catch (const ErrorValue& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace zerv::api
