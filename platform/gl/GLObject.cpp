/*
 * Gives each GL handle class its text form and its reflection tables. handle_class builds a class
 * table with an int factory and toString. Only GLObject's own table adds id and invalidated, and
 * the subclasses name that table as their base. handle_type builds, per kind, a table of static
 * functions that route to HandleType<O>. Every table is built once, on first use, in a
 * function-local static.
 */
#include "platform/gl/GLObject.h"

namespace zerv::modules::opengl::native {

// With id -1, GL_FFI's is_handle answers false without a native call, and binds through id_of pass
// -1.
bool GLObject::set_invalidated(bool value) {
  id = -1;
  invalidated = value;
  return value;
}

// A GLBO with id 7 reads "GLBuffer(7)", and "GLBuffer(-1)" once invalidated.
std::string GLObject::text(const char* prefix) const {
  return std::string(prefix) + std::to_string(id) + ")";
}

std::string GLObject::toString() const {
  return text("GLObject(");
}
std::string GLBO::toString() const {
  return text("GLBuffer(");
}
std::string GLTO::toString() const {
  return text("GLTexture(");
}
std::string GLPO::toString() const {
  return text("GLProgram(");
}
std::string GLSO::toString() const {
  return text("GLShader(");
}
std::string GLFBO::toString() const {
  return text("GLFramebuffer(");
}
std::string GLRBO::toString() const {
  return text("GLRenderbuffer(");
}

namespace {

constexpr const char* kPrefix = "zerv.modules.opengl.native.";

template <typename O>
rt::TypeInfo handle_class(const char* name, const rt::TypeInfo* base) {
  rt::TypeBuilder<O> b(std::string(kPrefix) + name, base);
  // The factory reads argument 0 as the GL id.
  b.factory([](const rt::Args& a) -> rt::ObjectPtr {
    return std::make_shared<O>(rt::Convert<int>::from(rt::arg(a, 0)));
  });
  // The property's setter goes through set_invalidated and so also sets id to -1. The field
  // registered under the same name writes only the flag.
  if constexpr (std::is_same_v<O, GLObject>) {
    b.field("id", &GLObject::id, false);
    b.property("invalidated",
               std::function<rt::Value(O&)>([](O& o) { return rt::Value(o.invalidated); }),
               std::function<void(O&, const rt::Value&)>(
                   [](O& o, const rt::Value& v) { o.set_invalidated(v.to_flag()); }));
    b.field(
        "invalidated", [](O& o) { return rt::Value(o.invalidated); },
        [](O& o, const rt::Value& v) { o.invalidated = v.to_flag(); });
  }
  b.method("toString", [](O& o, const rt::Args&) { return rt::Value(o.toString()); });
  return b.build();
}

template <typename O>
rt::TypeInfo handle_type(const char* name) {
  using H = HandleType<O>;
  auto handle = [](const rt::Args& a) { return rt::arg(a, 0).template object_as<O>(); };
  rt::TypeBuilder<rt::Object> b(std::string(kPrefix) + "_GL." + name + "_Impl_");
  b.static_fn("_new", [](const rt::Args& a) {
    return rt::Value(H::_new(rt::Convert<int>::from(rt::arg(a, 0))));
  });
  b.static_fn("fromInt", [](const rt::Args& a) {
    return rt::Value(H::fromInt(rt::Convert<int>::from(rt::arg(a, 0))));
  });
  b.static_fn("fromDynamic",
              [](const rt::Args& a) { return rt::Value(H::fromDynamic(rt::arg(a, 0))); });
  // Four names share one function: each answers the handle's id, or 0 for a null handle.
  for (const char* n : {"get_id", "toInt", "toDynamic", "toNullInt"}) {
    b.static_fn(n, [handle](const rt::Args& a) { return rt::Value(H::get_id(handle(a))); });
  }
  b.static_fn("get_invalidated",
              [handle](const rt::Args& a) { return rt::Value(H::get_invalidated(handle(a))); });
  // Argument 1 is read with to_flag. A null handle gets that flag back unchanged.
  b.static_fn("set_invalidated", [handle](const rt::Args& a) {
    return rt::Value(H::set_invalidated(handle(a), rt::arg(a, 1).to_flag()));
  });
  return b.build();
}

}  // namespace

const rt::TypeInfo& GLObject::class_info() {
  static const rt::TypeInfo info = handle_class<GLObject>("GLObject", nullptr);
  return info;
}
const rt::TypeInfo& GLBO::class_info() {
  static const rt::TypeInfo info = handle_class<GLBO>("GLBO", &GLObject::class_info());
  return info;
}
const rt::TypeInfo& GLTO::class_info() {
  static const rt::TypeInfo info = handle_class<GLTO>("GLTO", &GLObject::class_info());
  return info;
}
const rt::TypeInfo& GLSO::class_info() {
  static const rt::TypeInfo info = handle_class<GLSO>("GLSO", &GLObject::class_info());
  return info;
}
const rt::TypeInfo& GLFBO::class_info() {
  static const rt::TypeInfo info = handle_class<GLFBO>("GLFBO", &GLObject::class_info());
  return info;
}
const rt::TypeInfo& GLRBO::class_info() {
  static const rt::TypeInfo info = handle_class<GLRBO>("GLRBO", &GLObject::class_info());
  return info;
}
const rt::TypeInfo& GLPO::class_info() {
  static const rt::TypeInfo info = [] {
    rt::TypeInfo i = handle_class<GLPO>("GLPO", &GLObject::class_info());
    // Each read copies the program's shader list into a new array, keeping attach order.
    i.fields.push_back({"shaders",
                        [](rt::Object& o) {
                          rt::Array a;
                          for (const auto& s : static_cast<GLPO&>(o).shaders)
                            a.push_back(rt::Value(s));
                          return rt::Value::array(std::move(a));
                        },
                        {}});
    return i;
  }();
  return info;
}

std::vector<const rt::TypeInfo*> handle_type_infos() {
  // Built once. The returned pointers point into this static array, so they stay valid for the
  // program's whole run.
  static const rt::TypeInfo infos[] = {
      handle_type<GLBO>("GLBuffer"),       handle_type<GLTO>("GLTexture"),
      handle_type<GLPO>("GLProgram"),      handle_type<GLSO>("GLShader"),
      handle_type<GLFBO>("GLFramebuffer"), handle_type<GLRBO>("GLRenderbuffer")};
  std::vector<const rt::TypeInfo*> out;
  for (const auto& i : infos) out.push_back(&i);
  return out;
}

}  // namespace zerv::modules::opengl::native
