/*
 * Builds by-name tables for classes used only through static calls (Unifill, InternalEncoding,
 * Unicode, CodePoint and Maths), each a TypeBuilder over rt::Object holding static_fn entries that
 * unpack rt::Args, call the C++ function and wrap the result in rt::Value. register_types then
 * adds those tables, and the tables of the instance classes reached by calling type_info on
 * temporary objects, to the shared rt::ClassRegistry. The small converters fetch argument i
 * through rt::arg, so every entry reads its arguments by position.
 */
#include "engine/utils/RegisterTypes.h"

#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Maths.h"
#include "engine/utils/Random.h"
#include "engine/utils/Utils.h"
#include "engine/utils/unifill/CodePoint.h"
#include "engine/utils/unifill/CodePointIter.h"
#include "engine/utils/unifill/InternalEncoding.h"
#include "engine/utils/unifill/Unicode.h"
#include "engine/utils/unifill/Unifill.h"
#include "engine/utils/unifill/Utf8.h"
#include "runtime/Reflect.h"

namespace vesk::utils {

namespace {
using namespace unifill;

// Argument i converted to std::string by rt::Convert; every text argument of the unifill tables
// passes through here.
std::string S(const rt::Args& a, size_t i) {
  return rt::Convert<std::string>::from(rt::arg(a, i));
}
// Argument i converted by rt::Convert<int>; code points, indices and lengths cross the by-name
// boundary as plain ints.
int I(const rt::Args& a, size_t i) {
  return rt::Convert<int>::from(rt::arg(a, i));
}
// Uses to_number rather than rt::Convert, matching the double parameters of Maths.
double D(const rt::Args& a, size_t i) {
  return rt::arg(a, i).to_number();
}
// Converts argument i to std::optional<int>, the type of the trailing parameters of the unifill
// search and substring functions.
std::optional<int> OI(const rt::Args& a, size_t i) {
  return rt::Convert<std::optional<int>>::from(rt::arg(a, i));
}
// A value that is not an array gives an empty list, so uToString and fromCodePoints then receive
// no code points; each element goes through rt::Convert<int>.
std::vector<int> codes(const rt::Value& v) {
  std::vector<int> out;
  if (v.is_array())
    for (const rt::Value& c : *v.as_array()) out.push_back(rt::Convert<int>::from(c));
  return out;
}
// Copies the strings into a new rt::Array and wraps it, the form uSplit's result takes by name.
rt::Value strings(const std::vector<std::string>& list) {
  rt::Array out(list.begin(), list.end());
  return rt::Value::array(std::move(out));
}

// A function-local static, so the table is built on the first call and the same object is returned
// to every later caller.
const rt::TypeInfo& unifill_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.utils.unifill.Unifill")
          .static_fn("uLength",
                     [](const rt::Args& a) { return rt::Value(Unifill::uLength(S(a, 0))); })
          .static_fn(
              "uCharAt",
              [](const rt::Args& a) { return rt::Value(Unifill::uCharAt(S(a, 0), I(a, 1))); })
          .static_fn(
              "uCharCodeAt",
              [](const rt::Args& a) { return rt::Value(Unifill::uCharCodeAt(S(a, 0), I(a, 1))); })
          .static_fn(
              "uCodePointAt",
              [](const rt::Args& a) { return rt::Value(Unifill::uCodePointAt(S(a, 0), I(a, 1))); })
          .static_fn("uIndexOf",
                     [](const rt::Args& a) {
                       // The third argument is passed on as std::optional<int>, so the same entry
                       // serves calls with and without it.
                       return rt::Value(Unifill::uIndexOf(S(a, 0), S(a, 1), OI(a, 2)));
                     })
          .static_fn("uLastIndexOf",
                     [](const rt::Args& a) {
                       // Same argument layout as uIndexOf: the text, the text searched for, then
                       // an optional int.
                       return rt::Value(Unifill::uLastIndexOf(S(a, 0), S(a, 1), OI(a, 2)));
                     })
          .static_fn("uSplit",
                     [](const rt::Args& a) { return strings(Unifill::uSplit(S(a, 0), S(a, 1))); })
          .static_fn("uSubstr",
                     [](const rt::Args& a) {
                       // Text, an int position and an optional int, in that order.
                       return rt::Value(Unifill::uSubstr(S(a, 0), I(a, 1), OI(a, 2)));
                     })
          .static_fn("uSubstring",
                     [](const rt::Args& a) {
                       // Same layout as uSubstr: text, an int, then an optional int.
                       return rt::Value(Unifill::uSubstring(S(a, 0), I(a, 1), OI(a, 2)));
                     })
          .static_fn(
              "uIterator",
              [](const rt::Args& a) { return rt::Value(std::make_shared<CodePointIter>(S(a, 0))); })
          .static_fn(
              "uCompare",
              [](const rt::Args& a) { return rt::Value(Unifill::uCompare(S(a, 0), S(a, 1))); })
          .static_fn(
              "uToString",
              [](const rt::Args& a) { return rt::Value(Unifill::uToString(codes(rt::arg(a, 0)))); })
          .build();
  return info;
}

// Built once like unifill_info; every entry forwards to a static InternalEncoding function with
// the text first and any int offsets or counts after it.
const rt::TypeInfo& internal_encoding_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.utils.unifill.InternalEncoding")
          .static_fn(
              "get_internalEncoding",
              [](const rt::Args&) { return rt::Value(InternalEncoding::get_internalEncoding()); })
          .static_fn("codeUnitAt",
                     [](const rt::Args& a) {
                       // codeUnitAt, codePointAt and charAt each take the text and one int
                       // position.
                       return rt::Value(InternalEncoding::codeUnitAt(S(a, 0), I(a, 1)));
                     })
          .static_fn("codePointAt",
                     [](const rt::Args& a) {
                       return rt::Value(InternalEncoding::codePointAt(S(a, 0), I(a, 1)));
                     })
          .static_fn("charAt",
                     [](const rt::Args& a) {
                       return rt::Value(InternalEncoding::charAt(S(a, 0), I(a, 1)));
                     })
          .static_fn(
              "codePointCount",
              [](const rt::Args& a) {
                // Text then two ints, passed in argument order.
                return rt::Value(InternalEncoding::codePointCount(S(a, 0), I(a, 1), I(a, 2)));
              })
          .static_fn("codePointWidthAt",
                     [](const rt::Args& a) {
                       // The width entries, at and before a position, each take the text and one
                       // int.
                       return rt::Value(InternalEncoding::codePointWidthAt(S(a, 0), I(a, 1)));
                     })
          .static_fn("codePointWidthBefore",
                     [](const rt::Args& a) {
                       return rt::Value(InternalEncoding::codePointWidthBefore(S(a, 0), I(a, 1)));
                     })
          .static_fn(
              "offsetByCodePoints",
              [](const rt::Args& a) {
                // Text then two ints, the same layout as codePointCount.
                return rt::Value(InternalEncoding::offsetByCodePoints(S(a, 0), I(a, 1), I(a, 2)));
              })
          .static_fn("backwardOffsetByCodePoints",
                     [](const rt::Args& a) {
                       // Three arguments in the same order as offsetByCodePoints.
                       return rt::Value(
                           InternalEncoding::backwardOffsetByCodePoints(S(a, 0), I(a, 1), I(a, 2)));
                     })
          .static_fn(
              "fromCodePoint",
              [](const rt::Args& a) { return rt::Value(InternalEncoding::fromCodePoint(I(a, 0))); })
          .static_fn("fromCodePoints",
                     [](const rt::Args& a) {
                       // The list is unpacked with codes, so a non-array argument yields the
                       // result for no code points.
                       return rt::Value(InternalEncoding::fromCodePoints(codes(rt::arg(a, 0))));
                     })
          .static_fn("validate", [](const rt::Args& a) { InternalEncoding::validate(S(a, 0)); })
          .static_fn(
              "isValidString",
              [](const rt::Args& a) { return rt::Value(InternalEncoding::isValidString(S(a, 0))); })
          .build();
  return info;
}

// Unicode's limits are exposed as zero-argument functions, not fields, so a script reads each one
// by calling it.
const rt::TypeInfo& unicode_info() {
  // Returns a new function that captures v by value and ignores its arguments; the limits are read
  // only while the static table is first built.
  auto constant = [](int v) { return [v](const rt::Args&) { return rt::Value(v); }; };
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.utils.unifill.Unicode")
          .static_fn("minCodePoint", constant(Unicode::minCodePoint))
          .static_fn("maxCodePoint", constant(Unicode::maxCodePoint))
          .static_fn("minHighSurrogate", constant(Unicode::minHighSurrogate))
          .static_fn("maxHighSurrogate", constant(Unicode::maxHighSurrogate))
          .static_fn("minLowSurrogate", constant(Unicode::minLowSurrogate))
          .static_fn("maxLowSurrogate", constant(Unicode::maxLowSurrogate))
          .static_fn("decodeSurrogate",
                     [](const rt::Args& a) {
                       // Two ints, forwarded in argument order.
                       return rt::Value(Unicode::decodeSurrogate(I(a, 0), I(a, 1)));
                     })
          .static_fn(
              "encodeHighSurrogate",
              [](const rt::Args& a) { return rt::Value(Unicode::encodeHighSurrogate(I(a, 0))); })
          .static_fn(
              "encodeLowSurrogate",
              [](const rt::Args& a) { return rt::Value(Unicode::encodeLowSurrogate(I(a, 0))); })
          .static_fn("isScalar",
                     [](const rt::Args& a) { return rt::Value(Unicode::isScalar(I(a, 0))); })
          .static_fn("isHighSurrogate",
                     [](const rt::Args& a) { return rt::Value(Unicode::isHighSurrogate(I(a, 0))); })
          .static_fn("isLowSurrogate",
                     [](const rt::Args& a) { return rt::Value(Unicode::isLowSurrogate(I(a, 0))); })
          .build();
  return info;
}

// Code points travel as ints here: every code point argument goes through I, and the text in cons
// and snoc through S.
const rt::TypeInfo& code_point_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.utils.unifill.CodePoint")
          .static_fn("_new", [](const rt::Args& a) { return rt::Value(CodePoint::_new(I(a, 0))); })
          .static_fn("toInt",
                     [](const rt::Args& a) { return rt::Value(CodePoint::toInt(I(a, 0))); })
          .static_fn("toString",
                     [](const rt::Args& a) { return rt::Value(CodePoint::toString(I(a, 0))); })
          .static_fn("cons",
                     [](const rt::Args& a) { return rt::Value(CodePoint::cons(I(a, 0), S(a, 1))); })
          .static_fn("snoc",
                     [](const rt::Args& a) { return rt::Value(CodePoint::snoc(S(a, 0), I(a, 1))); })
          .static_fn(
              "addInt",
              [](const rt::Args& a) { return rt::Value(CodePoint::addInt(I(a, 0), I(a, 1))); })
          .static_fn("sub",
                     [](const rt::Args& a) { return rt::Value(CodePoint::sub(I(a, 0), I(a, 1))); })
          .static_fn(
              "subInt",
              [](const rt::Args& a) { return rt::Value(CodePoint::subInt(I(a, 0), I(a, 1))); })
          .build();
  return info;
}

// The two conversion constants are exposed as functions named with a leading underscore; clampi,
// nearest_power_of_two and random_int take ints through I, and every other entry reads doubles
// through D.
const rt::TypeInfo& maths_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.utils.Maths")
          .static_fn("_PI_OVER_180", [](const rt::Args&) { return rt::Value(Maths::PI_OVER_180); })
          .static_fn("_180_OVER_PI", [](const rt::Args&) { return rt::Value(Maths::_180_OVER_PI); })
          .static_fn("fixed",
                     [](const rt::Args& a) { return rt::Value(Maths::fixed(D(a, 0), I(a, 1))); })
          .static_fn(
              "lerp",
              [](const rt::Args& a) { return rt::Value(Maths::lerp(D(a, 0), D(a, 1), D(a, 2))); })
          .static_fn("weighted_avg",
                     [](const rt::Args& a) {
                       // Value, target and weight in that order; Maths::weighted_avg itself deals
                       // with a weight of 0.
                       return rt::Value(Maths::weighted_avg(D(a, 0), D(a, 1), D(a, 2)));
                     })
          .static_fn(
              "clamp",
              [](const rt::Args& a) { return rt::Value(Maths::clamp(D(a, 0), D(a, 1), D(a, 2))); })
          .static_fn(
              "clampi",
              [](const rt::Args& a) { return rt::Value(Maths::clampi(I(a, 0), I(a, 1), I(a, 2))); })
          .static_fn(
              "clamp_bottom",
              [](const rt::Args& a) { return rt::Value(Maths::clamp_bottom(D(a, 0), D(a, 1))); })
          .static_fn("within_range",
                     [](const rt::Args& a) {
                       // Value, low, high; both bounds count as inside.
                       return rt::Value(Maths::within_range(D(a, 0), D(a, 1), D(a, 2)));
                     })
          .static_fn("wrap_angle",
                     [](const rt::Args& a) {
                       // Angle first, then the lower and upper bounds of the wrapping range.
                       return rt::Value(Maths::wrap_angle(D(a, 0), D(a, 1), D(a, 2)));
                     })
          .static_fn(
              "nearest_power_of_two",
              [](const rt::Args& a) { return rt::Value(Maths::nearest_power_of_two(I(a, 0))); })
          .static_fn(
              "map_linear",
              [](const rt::Args& a) {
                // Five doubles in the order value, input start, input end, output start, output
                // end.
                return rt::Value(Maths::map_linear(D(a, 0), D(a, 1), D(a, 2), D(a, 3), D(a, 4)));
              })
          .static_fn("smoothstep",
                     [](const rt::Args& a) {
                       return rt::Value(Maths::smoothstep(D(a, 0), D(a, 1), D(a, 2)));
                     })
          .static_fn("smootherstep",
                     [](const rt::Args& a) {
                       return rt::Value(Maths::smootherstep(D(a, 0), D(a, 1), D(a, 2)));
                     })
          .static_fn("random16", [](const rt::Args&) { return rt::Value(Maths::random16()); })
          .static_fn(
              "random_int",
              [](const rt::Args& a) { return rt::Value(Maths::random_int(I(a, 0), I(a, 1))); })
          .static_fn(
              "random_float",
              [](const rt::Args& a) { return rt::Value(Maths::random_float(D(a, 0), D(a, 1))); })
          .static_fn(
              "random_float_spread",
              [](const rt::Args& a) { return rt::Value(Maths::random_float_spread(D(a, 0))); })
          .static_fn("sign", [](const rt::Args& a) { return rt::Value(Maths::sign(D(a, 0))); })
          .static_fn("radians",
                     [](const rt::Args& a) { return rt::Value(Maths::radians(D(a, 0))); })
          .static_fn("degrees",
                     [](const rt::Args& a) { return rt::Value(Maths::degrees(D(a, 0))); })
          .build();
  return info;
}
}  // namespace

// Instance classes give their tables through type_info on a temporary built only for the call; for
// Random and Utils those tables are function-local statics, so nothing of the temporary's state is
// kept.
void register_types() {
  rt::ClassRegistry& registry = rt::ClassRegistry::instance();
  registry.add(Utils().type_info());
  registry.add(GeometryUtils().type_info());
  // The seed 1 only satisfies the constructor; Random's table does not depend on it.
  registry.add(Random(1).type_info());
  registry.add(maths_info());
  registry.add(Utf8().type_info());
  // The arguments only satisfy the constructor; the table is all that is kept.
  registry.add(InternalEncodingIter("", 0, 0).type_info());
  registry.add(CodePointIter("").type_info());
  // The static-only tables come from the builders above rather than from an instance.
  registry.add(unifill_info());
  registry.add(internal_encoding_info());
  registry.add(unicode_info());
  registry.add(code_point_info());
}

}  // namespace vesk::utils
