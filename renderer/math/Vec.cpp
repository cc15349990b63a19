/*
 * Static wrappers forward each operator form to the matching Vector static, and info() builds a
 * by-name type table that lets the runtime call them. The table registers _new from four numbers,
 * then loops over a list of rows. Each row names one operation and fills exactly one of three
 * function-pointer slots: vector-vector, vector-double or vector-int. The closure registered for a
 * row reads the first operand as a vector, refusing a null with a message, and dispatches on
 * whichever slot is set.
 */
#include "renderer/math/Vec.h"

#include "renderer/math/ByName.h"

namespace calvane {

VectorPtr Vec::_new(double x, double y, double z, double w) {
  return Vector::create(x, y, z, w);
}
VectorPtr Vec::_add(const Vector& a, const Vector& b) {
  return Vector::Add(a, b);
}
VectorPtr Vec::_subtract(const Vector& a, const Vector& b) {
  return Vector::Subtract(a, b);
}
VectorPtr Vec::_multiply(const Vector& a, const Vector& b) {
  return Vector::MultiplyVector(a, b);
}
VectorPtr Vec::_divide(const Vector& a, const Vector& b) {
  return Vector::DivideVector(a, b);
}
VectorPtr Vec::_add_scalar(const Vector& a, double s) {
  return Vector::AddScalar(a, s);
}
VectorPtr Vec::_add_scalar_int(const Vector& a, int s) {
  // The int converts to double here, so the result matches _add_scalar with the same value.
  return _add_scalar(a, s);
}
VectorPtr Vec::_subtract_scalar(const Vector& a, double s) {
  return Vector::SubtractScalar(a, s);
}
VectorPtr Vec::_subtract_scalar_int(const Vector& a, int s) {
  return _subtract_scalar(a, s);
}
VectorPtr Vec::_multiply_scalar(const Vector& a, double s) {
  return Vector::Multiply(a, s);
}
VectorPtr Vec::_multiply_scalar_int(const Vector& a, int s) {
  // This calls Vector::Multiply directly with the int widened to double, which gives the same
  // result as _multiply_scalar.
  return Vector::Multiply(a, s);
}
VectorPtr Vec::_divide_scalar(const Vector& a, double s) {
  return Vector::Divide(a, s);
}
VectorPtr Vec::_divide_scalar_int(const Vector& a, int s) {
  return _divide_scalar(a, s);
}

const rt::TypeInfo& Vec::info() {
  // The lambda runs once, on the first call to info(); later calls return the same table.
  static const rt::TypeInfo table = [] {
    using namespace byname;
    using rt::Args;
    using rt::Value;
    // A missing vector operand is refused with a message instead of being read through.
    auto vec = [](const Args& a, size_t i, const char* op) -> const Vector& {
      // The message names the operation, for example "Vec._add vector was handed in as null".
      return need<Vector>(a, i, std::string("Vec.") + op + " vector was handed in as null");
    };
    rt::TypeBuilder<Vec> b("calvane.Vec");
    b.static_fn("_new", [](const Args& a) {
      return Value(_new(num(a, 0), num(a, 1), num(a, 2), num(a, 3)));
    });
    using Two = VectorPtr (*)(const Vector&, const Vector&);
    using Real = VectorPtr (*)(const Vector&, double);
    using Int = VectorPtr (*)(const Vector&, int);
    // Exactly one of two, real and whole is non-null in every row of the list below; the dispatch
    // relies on that.
    struct Row {
      const char* name;
      Two two;
      Real real;
      Int whole;
    };
    for (const Row& r :
         {Row{"_multiply", &_multiply, nullptr, nullptr},
          Row{"_multiply_scalar", nullptr, &_multiply_scalar, nullptr},
          Row{"_multiply_scalar_int", nullptr, nullptr, &_multiply_scalar_int},
          Row{"_divide", &_divide, nullptr, nullptr},
          Row{"_divide_scalar", nullptr, &_divide_scalar, nullptr},
          Row{"_divide_scalar_int", nullptr, nullptr, &_divide_scalar_int},
          Row{"_add", &_add, nullptr, nullptr}, Row{"_add_scalar", nullptr, &_add_scalar, nullptr},
          Row{"_add_scalar_int", nullptr, nullptr, &_add_scalar_int},
          Row{"_subtract", &_subtract, nullptr, nullptr},
          Row{"_subtract_scalar", nullptr, &_subtract_scalar, nullptr},
          Row{"_subtract_scalar_int", nullptr, nullptr, &_subtract_scalar_int}}) {
      // The row is captured by value, so the closure keeps its name and pointers after the loop's
      // temporary list is gone.
      b.static_fn(r.name, [r, vec](const Args& a) {
        const Vector& first = vec(a, 0, r.name);
        // Dispatch order is two, then real, then whole; whole is reached only when the other two
        // are null. The second operand of the two-vector form is also checked for null.
        if (r.two) return Value(r.two(first, vec(a, 1, r.name)));
        if (r.real) return Value(r.real(first, num(a, 1)));
        // The second argument is read as an integer for the _int forms.
        return Value(r.whole(first, integer(a, 1)));
      });
    }
    return b.build();
  }();
  return table;
}
const rt::TypeInfo& Vec::type_info() const {
  return info();
}

}  // namespace calvane
