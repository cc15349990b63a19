/*
 * Implements Utf8 by forwarding each method over str to the shared UTF-8 routines or to
 * InternalEncoding. It also registers the class with the runtime's reflection, so scripts can
 * build one from a string, read str and length, and call its methods. Methods that return text
 * give back new Utf8 objects boxed in shared pointers.
 */
#include "engine/utils/unifill/Utf8.h"

#include "engine/utils/unifill/InternalEncoding.h"
#include "engine/utils/unifill/Utf8Impl.h"
#include "runtime/Reflect.h"

namespace vesk::utils::unifill {

Utf8 Utf8::fromCodePoint(int code) {
  return Utf8(InternalEncoding::fromCodePoint(code));
}
Utf8 Utf8::fromCodePoints(const std::vector<int>& codes) {
  return Utf8(InternalEncoding::fromCodePoints(codes));
}

int Utf8::codeUnitAt(int index) const {
  return Utf8Impl::unit_at(str, index);
}
int Utf8::codePointAt(int index) const {
  return Utf8Impl::decode(str, index);
}
Utf8 Utf8::charAt(int index) const {
  // Returns a Utf8 holding every byte of the code point that starts at byte offset index, not a
  // single unit.
  return Utf8(InternalEncoding::charAt(str, index));
}
int Utf8::codePointCount(int beginIndex, int endIndex) const {
  return Utf8Impl::count(str, beginIndex, endIndex);
}
int Utf8::codePointWidthAt(int index) const {
  return Utf8Impl::width_at(str, index);
}
int Utf8::codePointWidthBefore(int index) const {
  return Utf8Impl::width_before(str, index);
}
int Utf8::offsetByCodePoints(int index, int codePointOffset) const {
  // Accepts a negative offset, which walks backward; the forward and backward variants below treat
  // a negative count as no steps.
  return InternalEncoding::offsetByCodePoints(str, index, codePointOffset);
}
Utf8 Utf8::substr(int index, std::optional<int> length) const {
  return Utf8(Utf8Impl::substr(str, index, length));
}
void Utf8::validate() const {
  Utf8Impl::validate(str);
}
int Utf8::forward_offset_by_code_points(int index, int count) const {
  // A count of zero or below returns index unchanged without reading str.
  return count <= 0 ? index : Utf8Impl::forward(str, index, count);
}
int Utf8::backward_offset_by_code_points(int index, int count) const {
  // The same rule holds here: only a positive count walks, in this case toward the start.
  return count <= 0 ? index : Utf8Impl::backward(str, index, count);
}

namespace {
// Boxes a returned Utf8 on the heap so the runtime can hold it as an object value.
rt::Value wrap(Utf8 u) {
  return rt::Value(std::make_shared<Utf8>(std::move(u)));
}
// Reads argument i as an int through the runtime's conversion.
int iarg(const rt::Args& a, size_t i) {
  return rt::Convert<int>::from(rt::arg(a, i));
}
}  // namespace

const rt::TypeInfo& Utf8::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Utf8>("vesk.utils.unifill.Utf8")
          .factory([](const rt::Args& a) {
            // Scripts construct a Utf8 from its first argument converted to a string, and no
            // validation runs.
            return std::make_shared<Utf8>(rt::Convert<std::string>::from(rt::arg(a, 0)));
          })
          .field("str", &Utf8::str)
          .property("length", [](Utf8& u) { return rt::Value(u.get_length()); })
          .listed({"str"})
          .method("codeUnitAt",
                  [](Utf8& u, const rt::Args& a) { return rt::Value(u.codeUnitAt(iarg(a, 0))); })
          .method("codePointAt",
                  [](Utf8& u, const rt::Args& a) { return rt::Value(u.codePointAt(iarg(a, 0))); })
          .method("charAt", [](Utf8& u, const rt::Args& a) { return wrap(u.charAt(iarg(a, 0))); })
          .method("codePointCount",
                  [](Utf8& u, const rt::Args& a) {
                    // Both bounds are byte offsets, and the count covers the code points between
                    // them.
                    return rt::Value(u.codePointCount(iarg(a, 0), iarg(a, 1)));
                  })
          .method(
              "codePointWidthAt",
              [](Utf8& u, const rt::Args& a) { return rt::Value(u.codePointWidthAt(iarg(a, 0))); })
          .method("codePointWidthBefore",
                  [](Utf8& u, const rt::Args& a) {
                    return rt::Value(u.codePointWidthBefore(iarg(a, 0)));
                  })
          .method("offsetByCodePoints",
                  [](Utf8& u, const rt::Args& a) {
                    return rt::Value(u.offsetByCodePoints(iarg(a, 0), iarg(a, 1)));
                  })
          .method("substr",
                  [](Utf8& u, const rt::Args& a) {
                    // The length goes through an optional conversion, so a slice can run to the
                    // end.
                    return wrap(
                        u.substr(iarg(a, 0), rt::Convert<std::optional<int>>::from(rt::arg(a, 1))));
                  })
          .method("validate", [](Utf8& u, const rt::Args&) { u.validate(); })
          .method("get_length", [](Utf8& u, const rt::Args&) { return rt::Value(u.get_length()); })
          .method("forward_offset_by_code_points",
                  [](Utf8& u, const rt::Args& a) {
                    return rt::Value(u.forward_offset_by_code_points(iarg(a, 0), iarg(a, 1)));
                  })
          .method("backward_offset_by_code_points",
                  [](Utf8& u, const rt::Args& a) {
                    return rt::Value(u.backward_offset_by_code_points(iarg(a, 0), iarg(a, 1)));
                  })
          .method("toString", [](Utf8& u, const rt::Args&) { return rt::Value(u.toString()); })
          .static_fn("fromString",
                     [](const rt::Args& a) {
                       // fromString and fromCodePoint are statics: they take no receiver and
                       // return a new boxed Utf8.
                       return wrap(Utf8::fromString(rt::Convert<std::string>::from(rt::arg(a, 0))));
                     })
          .static_fn("fromCodePoint",
                     [](const rt::Args& a) { return wrap(Utf8::fromCodePoint(iarg(a, 0))); })
          .build();
  // Built once on the first call and shared by every Utf8.
  return info;
}

}  // namespace vesk::utils::unifill
