#pragma once
// Handles of OpenGL objects: the GL name with an invalidated flag, one class per object kind.
// The call layer passes and receives only the bare ids.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Reflect.h"

namespace zerv::modules::opengl::native {

class GLObject : public rt::Object {
 public:
  explicit GLObject(int id) : id(id) {}

  int id;
  bool invalidated = false;

  // A deleted object's handle is dead for good: the id becomes -1 whatever `value` is.
  virtual bool set_invalidated(bool value);
  virtual std::string toString() const;

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }

 protected:
  std::string text(const char* prefix) const;
};

#define ZERV_GL_HANDLE_CLASS(Name)                                          \
  class Name : public GLObject {                                            \
   public:                                                                  \
    using GLObject::GLObject;                                               \
    std::string toString() const override;                                  \
    static const rt::TypeInfo& class_info();                                \
    const rt::TypeInfo& type_info() const override { return class_info(); } \
  };

ZERV_GL_HANDLE_CLASS(GLBO)
ZERV_GL_HANDLE_CLASS(GLTO)
ZERV_GL_HANDLE_CLASS(GLSO)
ZERV_GL_HANDLE_CLASS(GLFBO)
ZERV_GL_HANDLE_CLASS(GLRBO)
#undef ZERV_GL_HANDLE_CLASS

class GLPO : public GLObject {
 public:
  using GLObject::GLObject;
  // Every shader ever attached, in attach order.
  std::vector<std::shared_ptr<GLSO>> shaders;
  std::string toString() const override;
  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }
};

// The handle types the call layer's operations are declared with: the objects themselves.
using GLBuffer = GLBO;
using GLTexture = GLTO;
using GLProgram = GLPO;
using GLShader = GLSO;
using GLFramebuffer = GLFBO;
using GLRenderbuffer = GLRBO;

// The static operations each handle type offers by name
// ("zerv.modules.opengl.native._GL.GLBuffer_Impl_" and the like).
template <typename O>
struct HandleType {
  using Ptr = std::shared_ptr<O>;
  static Ptr _new(int id) { return std::make_shared<O>(id); }
  static Ptr fromInt(int id) { return std::make_shared<O>(id); }
  static Ptr fromDynamic(const rt::Value& v) {
    return std::make_shared<O>(rt::Convert<int>::from(v));
  }
  static int get_id(const Ptr& h) { return h ? h->id : 0; }
  static int toInt(const Ptr& h) { return get_id(h); }
  static int toDynamic(const Ptr& h) { return get_id(h); }
  static int toNullInt(const Ptr& h) { return get_id(h); }
  static bool get_invalidated(const Ptr& h) { return h && h->invalidated; }
  static bool set_invalidated(const Ptr& h, bool value) {
    return h ? h->set_invalidated(value) : value;
  }
};

// The six handle-type tables, for the platform's class registration.
std::vector<const rt::TypeInfo*> handle_type_infos();

}  // namespace zerv::modules::opengl::native
