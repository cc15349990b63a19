#pragma once
// The common body of the nine typed handles (Int8Array ... Float64Array). A handle is a value
// that wraps one shared ArrayBufferView of its kind and adds no state; it converts to its view
// and back without copying. The named operations (fromBytes, __get, ...) are statics taking
// the handle; C++ callers also get element access by [], and data() / byte_length() for GL
// and AL uploads.
//
// Brace-initialising with one number gives a one-element array ({3} holds 3); use parentheses
// for an element count ((3) holds three zeros).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/ElementRules.h"
#include "platform/api/buffers/TypedArrayType.h"

namespace zerv::api::buffers {

template <class Derived, int32_t Kind>
class TypedArray {
  using Rule = detail::Element<Kind>;

 public:
  using value_type = typename Rule::value_type;
  static constexpr int32_t KIND = Kind;
  static constexpr int32_t BYTES_PER_ELEMENT = TypedArrayType::bytes_for(Kind);

  // A null handle (no view); the named statics refuse it with the class's text.
  TypedArray() = default;
  // From an element count: a new zeroed buffer of that many elements (0: a blank view).
  explicit TypedArray(double count) : _view(ArrayBufferView::create(Kind, count)) {}
  // From numbers: a new buffer filled by the kind's conversion rule.
  TypedArray(std::initializer_list<double> values)
      : TypedArray(std::span<const double>(values.begin(), values.size())) {}
  explicit TypedArray(std::span<const double> values) : _view(ArrayBufferView::create(Kind)) {
    _view->initArray(values);
  }
  explicit TypedArray(const std::vector<double>& values)
      : TypedArray(std::span<const double>(values)) {}
  template <class T>
  requires(std::is_arithmetic_v<T> &&
           !std::is_same_v<T, double>) explicit TypedArray(const std::vector<T>& values)
      : TypedArray(std::span<const double>(std::vector<double>(values.begin(), values.end()))) {}
  // From a buffer: a window on it, sharing its bytes.
  TypedArray(const ArrayBufferPtr& buffer, std::optional<int32_t> byteOffset = 0,
             std::optional<int32_t> len = std::nullopt)
      : _view(ArrayBufferView::create(Kind)) {
    _view->initBuffer(buffer, byteOffset.value_or(0), len);
  }
  // Back from a view; a view of another kind is refused.
  TypedArray(ArrayBufferViewPtr view) : _view(std::move(view)) {
    if (_view && _view->type != Kind) throw std::invalid_argument(invalid_text());
  }

  const ArrayBufferViewPtr& view() const { return _view; }
  operator const ArrayBufferViewPtr&() const { return _view; }
  explicit operator bool() const { return _view != nullptr; }
  int32_t length() const { return _view ? _view->length : 0; }
  int32_t byte_length() const { return _view ? _view->byteLength : 0; }
  uint8_t* data() const { return _view ? _view->data() : nullptr; }

  // x[i] reads element i; x[i] = v writes it (both range-checked).
  class Ref {
   public:
    Ref(const ArrayBufferView& view, int32_t index) : _view(view), _index(index) {}
    operator value_type() const { return Rule::read(_view.buffer, _view.element_pos(_index)); }
    Ref& operator=(value_type v) {
      Rule::write(_view.buffer, _view.element_pos(_index), v);
      return *this;
    }

   private:
    const ArrayBufferView& _view;
    int32_t _index;
  };
  Ref operator[](int32_t index) const { return Ref(view_of(*this), index); }

  static Derived fromBytes(const ArrayBufferPtr& bytes, std::optional<int32_t> byteOffset = 0,
                           std::optional<int32_t> len = std::nullopt) {
    return Derived(bytes, byteOffset, len);
  }
  // The whole buffer under the view, not only the bytes the view covers.
  static ArrayBufferPtr toBytes(const Derived& x) { return view_of(x).buffer; }
  static int32_t get_length(const Derived& x) { return view_of(x).length; }
  static value_type __get(const Derived& x, int32_t index) { return x[index]; }
  static value_type __set(const Derived& x, int32_t index, value_type value) {
    x[index] = value;
    return value;
  }
  static Derived subarray(const Derived& x, int32_t begin,
                          std::optional<int32_t> end = std::nullopt) {
    return Derived(view_of(x).subarray(begin, end));
  }
  static std::string toString(const Derived& x) { return view_of(x).toString(); }

 private:
  static std::string invalid_text() { return TypedArrayType::invalid_arguments_text(Kind); }
  static ArrayBufferView& view_of(const TypedArray& x) {
    if (!x._view) throw std::invalid_argument(invalid_text());
    return *x._view;
  }

  ArrayBufferViewPtr _view;
};

}  // namespace zerv::api::buffers
