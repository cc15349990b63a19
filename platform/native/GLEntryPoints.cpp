/*
 * Registers the OpenGL entry points the runtime calls by name. Each one converts runtime arguments
 * to GL types, checks byte ranges against their storage, makes the GL call and turns any result
 * back into a runtime value. GLState holds the process-wide context flag, the context attributes
 * and an optional replacement for framebuffer-object detection. gl_ready reads the flag, so
 * entries added through add answer null before a context exists. Byte arguments arrive as (data,
 * offset, length) triples resolved by data_of, and image uploads and reads are sized by
 * gl_image_bytes before the driver touches memory.
 */
#include <GL/glew.h>

#include "platform/native/GLEntryPoints.h"

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "runtime/Reflect.h"

namespace zerv::native {

// A function-local static gives one state for the process, built on first use.
GLState& GLState::instance() {
  static GLState state;
  return state;
}

// Back to the no-context state. With framebuffer_available cleared, fbo_available probes GLEW
// again.
void GLState::reset() {
  GLState& s = instance();
  s.ready = false;
  s.context_attributes = rt::Value();
  s.framebuffer_available = nullptr;
}

namespace {

using A = const rt::Args&;

// ---- argument conversions ----
int I(A a, size_t i) {
  // Reads argument i as an int through arg_int. U and ID cast that to GLenum and GLuint, and S
  // reads a string through arg_string.
  return arg_int(a, i);
}
GLenum U(A a, size_t i) {
  return static_cast<GLenum>(I(a, i));
}
GLuint ID(A a, size_t i) {
  return static_cast<GLuint>(I(a, i));
}
std::string S(A a, size_t i) {
  return arg_string(a, i);
}
// The lower-case forms convert parameters the typed entries have already received as int or
// double.
GLenum u(int v) {
  return static_cast<GLenum>(v);
}
GLuint id(int v) {
  return static_cast<GLuint>(v);
}
GLfloat f(double v) {
  return static_cast<GLfloat>(v);
}
// A missing uniform location (null) must not become location 0, a real uniform: -1 is
// ignored by OpenGL.
GLint loc(const rt::Value& v) {
  return v.is_null() ? -1 : rt::Convert<int>::from(v);
}
GLint L(A a, size_t i) {
  return loc(rt::arg(a, i));
}
const void* offset_ptr(int offset) {
  // Buffer-offset entries pass a byte offset where GL expects a pointer into the bound buffer.
  // Widening through intptr_t turns offset 16 into the pointer value 16.
  return reinterpret_cast<const void*>(static_cast<intptr_t>(offset));
}

const rt::Args& multi(A a) {
  // Entries registered with argc -1 receive their parameters packed as one array in the first
  // argument; this unwraps it.
  return gl_multi_args(a);
}

// ---- byte data ----
struct Data {
  uint8_t* ptr = nullptr;  // start of the view (storage + byte offset), null without data
  size_t length = 0;       // the view's byte length
  // When the data were a string, ptr points into this copy, so the Data must stay alive until GL
  // has read ptr.
  std::string copy;        // a string's bytes, when the data were a string
};

// A byte range (storage, byte offset, byte length), checked against the storage.
Data data_of(const char* entry, const rt::Value& v, int offset, int length, bool writable = false) {
  Data d;
  uint8_t* base = nullptr;
  size_t size = 0;
  // A string is copied so its bytes can be handed to GL as a plain buffer. An ArrayBuffer is used
  // in place, so GL reads or writes its own storage.
  if (v.is_string()) {
    d.copy = v.as_string();
    base = reinterpret_cast<uint8_t*>(d.copy.data());
    size = d.copy.size();
  } else if (auto bytes = v.object_as<zerv::api::buffers::ArrayBuffer>()) {
    base = bytes->data();
    size = static_cast<size_t>(bytes->get_length());
  }
  // A writable range must name real storage; read-only callers may pass no data at all.
  if (!base && writable) {
    throw GLDataError(
        "to_bytes_rw, invalid byte data! since it's rw version, this is likely to explode on "
        "returning NULL");
  }
  // The sum is taken in size_t after both values are known non-negative, so it cannot wrap. For
  // example, offset 8 and length 16 against 20 bytes gives 24 > 20 and throws.
  if (offset < 0 || length < 0 ||
      static_cast<size_t>(offset) + static_cast<size_t>(length) > size) {
    if (base || length > 0 || offset != 0) {
      throw GLDataError(std::string(entry) + ": byte range (offset " + std::to_string(offset) +
                        ", length " + std::to_string(length) + ") lies outside its data of " +
                        std::to_string(size) + " bytes");
    }
  }
  // ptr stays null without data, which callers test to tell "no data" from an empty range.
  if (base) d.ptr = base + offset;
  d.length = static_cast<size_t>(length);
  return d;
}

// The triple at `i` (data, byte offset, byte length).
Data data_at(const char* entry, A a, size_t i, bool writable = false) {
  // For example, data_at(e, a, 6) takes the data from a[6], the offset from a[7] and the length
  // from a[8].
  return data_of(entry, rt::arg(a, i), I(a, i + 1), I(a, i + 2), writable);
}

void need(const char* entry, const Data& d, size_t bytes) {
  // Checks that the view holds at least the bytes GL will read or write. A 4x4 RGBA image of
  // unsigned bytes needs 64.
  if (d.length < bytes) {
    throw GLDataError(std::string(entry) + ": " + std::to_string(d.length) +
                      " bytes given where OpenGL needs " + std::to_string(bytes));
  }
}

GLint get_int(GLenum pname) {
  GLint v = 0;
  glGetIntegerv(pname, &v);
  return v;
}

// ---- framebuffer objects ----
bool fbo_available() {
  // A set framebuffer_available replaces the probe. Otherwise an extension flag must be present
  // and every function pointer the framebuffer entries call must be loaded.
  auto& f = GLState::instance().framebuffer_available;
  if (f) return f();
  return (GLEW_EXT_framebuffer_object || GLEW_ARB_framebuffer_object) && glGenFramebuffers &&
         glBindFramebuffer && glDeleteFramebuffers && glGenRenderbuffers && glBindRenderbuffer &&
         glDeleteRenderbuffers && glCheckFramebufferStatus && glFramebufferRenderbuffer &&
         glFramebufferTexture2D && glRenderbufferStorage && glGetFramebufferAttachmentParameteriv &&
         glGetRenderbufferParameteriv && glIsFramebuffer && glIsRenderbuffer;
}
bool fbo_or_log(const char* name) {
  if (fbo_available()) return true;
  // Logged on every failing call, unlike gl_ready's one-time notice.
  write_log(1, std::string("zerv / framebuffer object extension not found. / ") + name);
  return false;
}

std::string text_of(const GLubyte* s, const char* fallback) {
  // A null GL string becomes fallback instead of being dereferenced.
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(fallback);
}

rt::Value ints(const GLint* v, int n) {
  rt::Array out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<int>(v[i]));
  return rt::Value::array(std::move(out));
}
rt::Value floats(const GLfloat* v, int n) {
  rt::Array out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<double>(v[i]));
  return rt::Value::array(std::move(out));
}

rt::Value get_parameter(GLenum p) {
  // Each listed parameter is read in the shape of its value. Most are one integer, three are four
  // integers, one is two integers, three are strings and five are floats. Any other parameter
  // answers null.
  switch (p) {
    case 0x0B21:
    case 0x0B44:
    case 0x0B45:
    case 0x0B46:
    case 0x0B71:
    case 0x0B72:
    case 0x0B73:
    case 0x0B74:
    case 0x0B90:
    case 0x0B91:
    case 0x0B92:
    case 0x0B93:
    case 0x0B94:
    case 0x0B95:
    case 0x0B96:
    case 0x0B97:
    case 0x0B98:
    case 0x0BD0:
    case 0x0BE2:
    case 0x0C11:
    case 0x0CF5:
    case 0x0D05:
    case 0x0D33:
    case 0x0D50:
    case 0x0D52:
    case 0x0D53:
    case 0x0D54:
    case 0x0D55:
    case 0x0D56:
    case 0x0D57:
    case 0x2A00:
    case 0x8009:
    case 0x8037:
    case 0x8038:
    case 0x8069:
    case 0x80A8:
    case 0x80A9:
    case 0x80AA:
    case 0x80AB:
    case 0x80C8:
    case 0x80C9:
    case 0x80CA:
    case 0x80CB:
    case 0x8192:
    case 0x84E0:
    case 0x8514:
    case 0x851C:
    case 0x86A2:
    case 0x8800:
    case 0x8801:
    case 0x8802:
    case 0x8803:
    case 0x883D:
    case 0x8869:
    case 0x8872:
    case 0x8894:
    case 0x8895:
    case 0x8B4C:
    case 0x8B4D:
    case 0x8B8C:
    case 0x8B8D:
    case 0x8CA3:
    case 0x8CA4:
    case 0x8CA5:
    case 0x8CA6:
    case 0x8CA7:
    case 0x8DFB:
      return get_int(p);
    case 0x0BA2:
    case 0x0C10:
    case 0x0C23: {
      GLint v[4] = {0, 0, 0, 0};
      glGetIntegerv(p, v);
      return ints(v, 4);
    }
    case 0x0D3A: {
      GLint v[2] = {0, 0};
      glGetIntegerv(p, v);
      return ints(v, 2);
    }
    case 0x1F00:
    case 0x1F01:
    case 0x1F02: {
      const GLubyte* s = glGetString(p);
      // When the driver gives no string the answer is null rather than an empty string.
      return s ? rt::Value(text_of(s, "")) : rt::Value();
    }
    case 0x0B70:
    case 0x846D:
    case 0x846E:
    case 0x0C22:
    case 0x8005: {
      GLfloat v[4] = {0, 0, 0, 0};
      glGetFloatv(p, v);
      // Three of these hold two floats and the other two hold four; the array has room for four,
      // so either fits.
      const bool pair = p == 0x0B70 || p == 0x846D || p == 0x846E;
      return floats(v, pair ? 2 : 4);
    }
    default:
      return {};
  }
}

// How many values a uniform of each type holds, and whether they are read as integers.
struct UniformShape {
  GLenum type;
  int count;
  bool integral;
};
// Integral types are read with glGetUniformiv into four ints, the rest with glGetUniformfv into
// sixteen floats, which covers the largest count listed here (4 and 16).
constexpr UniformShape kUniformShapes[] = {
    {GL_INT, 1, true},         {GL_BOOL, 1, true},        {GL_SAMPLER_2D, 1, true},
    {GL_INT_VEC2, 2, true},    {GL_BOOL_VEC2, 2, true},   {GL_INT_VEC3, 3, true},
    {GL_BOOL_VEC3, 3, true},   {GL_INT_VEC4, 4, true},    {GL_BOOL_VEC4, 4, true},
    {GL_FLOAT, 1, false},      {GL_FLOAT_VEC2, 2, false}, {GL_FLOAT_VEC3, 3, false},
    {GL_FLOAT_VEC4, 4, false}, {GL_FLOAT_MAT2, 4, false}, {GL_FLOAT_MAT3, 9, false},
    {GL_FLOAT_MAT4, 16, false}};

// A single value answers a number, more an array; a type not listed answers null.
rt::Value get_uniform(GLuint program, GLint location) {
  GLint size = 0;
  GLenum type = 0;
  GLchar name[1] = {0};
  // Only size and type are used, so the name buffer has room for the terminator alone.
  glGetActiveUniform(program, static_cast<GLuint>(location), 1, nullptr, &size, &type, name);
  for (const UniformShape& shape : kUniformShapes) {
    if (shape.type != type) continue;
    if (shape.integral) {
      GLint iv[4] = {0, 0, 0, 0};
      glGetUniformiv(program, location, iv);
      // For example, a GL_FLOAT_VEC3 answers a three-element array and a GL_INT a plain number.
      return shape.count == 1 ? rt::Value(static_cast<int>(iv[0])) : ints(iv, shape.count);
    }
    GLfloat fv[16] = {0};
    glGetUniformfv(program, location, fv);
    return shape.count == 1 ? rt::Value(static_cast<double>(fv[0])) : floats(fv, shape.count);
  }
  return {};
}

template <typename Query>
rt::Value active(Query query, A a) {
  // GL cuts names at the buffer size, so at most 1023 characters come back. The zero fill keeps
  // the string terminated.
  GLchar name[1024] = {0};
  GLint size = 0;
  GLenum type = 0;
  // a[0] is the program and a[1] the attribute or uniform index. The length output is not
  // requested because the name is read up to its terminator.
  query(ID(a, 0), ID(a, 1), sizeof(name), nullptr, &size, &type, name);
  return rt::Record::make({{"size", static_cast<int>(size)},
                           {"type", static_cast<int>(type)},
                           {"name", std::string(name)}});
}

template <typename Query>
rt::Value info_log(Query query, GLuint id) {
  GLchar buffer[1024] = {0};
  // Logs longer than 1023 characters come back cut short. The buffer is zero-filled, so the result
  // is terminated even if GL writes nothing.
  query(id, sizeof(buffer), nullptr, buffer);
  return std::string(buffer);
}

template <typename Query>
rt::Value one_int(Query query, GLuint a, GLenum b) {
  GLint v = 0;
  query(a, b, &v);
  return static_cast<int>(v);
}

// Large triangle lists go to the driver in pieces of whole triangle pairs: Mesa's llvmpipe
// splits bigger draws at a size that cuts rectangles apart and then rasterises every triangle
// on its general path, about twice as slow for screen-aligned sprites. Same triangles, same
// order, same pixels.
void draw_arrays(GLenum mode, GLint first, GLsizei count) {
  constexpr GLsizei piece = 4092;  // a multiple of 6 and 12, at most 4096
  // Other modes, and counts up to one piece, go through in a single call.
  if (mode != GL_TRIANGLES || count <= piece) return glDrawArrays(mode, first, count);
  // For example, 10000 vertices draw as 4092, 4092 and 1816. Every piece starts on a multiple of 6
  // vertices, so no triangle pair is split.
  for (GLsizei done = 0; done < count; done += piece)
    glDrawArrays(mode, first + done, std::min(piece, count - done));
}

// ---- registration ----
class Builder {
 public:
  // The entries built so far; gl_entry_points moves the list out at the end.
  EntryList list;

  void add(const char* name, int argc, rt::Function body) {
    // The body is wrapped by guarded, so its GL calls never run without a context.
    list.push_back({name, argc, guarded(name, std::move(body))});
  }
  // An entry point returning nothing, callable with its parameters as they are (GLTypedEntry).
  template <typename... P>
  void typed(const char* name, int argc, std::type_identity_t<void (*)(P...)> fn) {
    // The flag handed to GLTypedEntry records whether argc is negative, as for the packed entries
    // registered with -1.
    list.push_back({name, argc, GLTypedEntry<P...>{name, argc < 0, fn}});
  }
  // Entry points that make no OpenGL call may run before a context exists.
  void add_plain(const char* name, int argc, rt::Function body) {
    list.push_back({name, argc, std::move(body)});
  }

 private:
  // Without a context the call answers null (gl_ready).
  static rt::Function guarded(const char* name, rt::Function body) {
    // Each name given to the builder is a string literal, so capturing only the pointer keeps it
    // valid for the entry's lifetime.
    return [name, body = std::move(body)](A a) -> rt::Value {
      if (!gl_ready(name)) return {};
      return body(a);
    };
  }
};

// Builds an entry body that evaluates one expression reading its arguments from a and answers
// null. (void)a keeps an expression that ignores a from drawing an unused-parameter warning.
#define ZV(expr)         \
  [](A a) -> rt::Value { \
    (void)a;             \
    expr;                \
    return {};           \
  }

}  // namespace

// OpenGL is not touched without a context: the call answers null and the first such call is
// logged.
const rt::Args& gl_multi_args(const rt::Args& given) {
  // A static empty list lets the function return a reference in both cases. Lookups in it then
  // meet no arguments at all.
  static const rt::Args none;
  return !given.empty() && given[0].is_array() ? *given[0].as_array() : none;
}

bool gl_ready(const char* entry) {
  // told is process-wide, so only the first call made without a context is logged, however many
  // contexts come and go later.
  if (GLState::instance().ready) return true;
  static bool told = false;
  if (!told) {
    told = true;
    write_log(1, std::string("/ zerv / no OpenGL context: ") + entry + " and later calls ignored");
  }
  return false;
}

size_t gl_image_bytes(int width, int height, int format, int type, int alignment) {
  // Non-positive sizes need no bytes. A zero-sized sub-image upload therefore passes with no data.
  if (width <= 0 || height <= 0) return 0;
  // Formats not listed count four components, the most any format here has.
  size_t components = 4;
  switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_DEPTH_COMPONENT:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_STENCIL_INDEX:
    case GL_RED_INTEGER:
      components = 1;
      break;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
    case GL_DEPTH_STENCIL:
      components = 2;
      break;
    case GL_RGB:
    case GL_BGR:
      components = 3;
      break;
    default:
      components = 4;
  }
  size_t pixel = 0;
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
      pixel = components;
      break;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
      pixel = 2 * components;
      break;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
      pixel = 4 * components;
      break;
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
      // Packed types store a whole pixel in one 16- or 32-bit word, whatever the format.
      pixel = 2;
      break;
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_24_8:
      pixel = 4;
      break;
    default:
      pixel = 4 * components;  // unknown: the largest a pixel can take
  }
  // For example, width 3 in RGB unsigned bytes at alignment 4 gives a 9-byte row padded to a
  // 12-byte stride. Height 2 then needs 12 + 9 = 21 bytes, because the last row is not padded.
  const size_t row = pixel * static_cast<size_t>(width);
  // Only alignments GL accepts are used; any other value counts as 4, GL's default.
  const size_t align = alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8
                           ? static_cast<size_t>(alignment)
                           : 4;
  const size_t stride = (row + align - 1) / align * align;
  return stride * static_cast<size_t>(height - 1) + row;
}

EntryList gl_entry_points() {
  Builder b;
  // Calls that follow the naming rule exactly.
  b.typed<int>("zerv_gl_active_texture", 1, [](int t) { glActiveTexture(u(t)); });
  b.typed<int, int>("zerv_gl_attach_shader", 2, [](int p, int s) { glAttachShader(id(p), id(s)); });
  b.add("zerv_gl_bind_attrib_location", 3,
        ZV(glBindAttribLocation(ID(a, 0), ID(a, 1), S(a, 2).c_str())));
  b.typed<int, int>("zerv_gl_bind_buffer", 2, [](int t, int x) { glBindBuffer(u(t), id(x)); });
  b.typed<int, int>("zerv_gl_bind_texture", 2, [](int t, int x) { glBindTexture(u(t), id(x)); });
  b.typed<double, double, double, double>(
      "zerv_gl_blend_color", 4,
      [](double r, double g, double bl, double al) { glBlendColor(f(r), f(g), f(bl), f(al)); });
  b.typed<int>("zerv_gl_blend_equation", 1, [](int m) { glBlendEquation(u(m)); });
  b.typed<int, int>("zerv_gl_blend_equation_separate", 2,
                    [](int c, int al) { glBlendEquationSeparate(u(c), u(al)); });
  b.typed<int, int>("zerv_gl_blend_func", 2, [](int s, int d) { glBlendFunc(u(s), u(d)); });
  b.typed<int, int, int, int>("zerv_gl_blend_func_separate", 4, [](int s, int d, int sa, int da) {
    glBlendFuncSeparate(u(s), u(d), u(sa), u(da));
  });
  b.typed<int>("zerv_gl_clear", 1, [](int m) { glClear(u(m)); });
  b.typed<double, double, double, double>(
      "zerv_gl_clear_color", 4,
      [](double r, double g, double bl, double al) { glClearColor(f(r), f(g), f(bl), f(al)); });
  // glClearDepth and glDepthRange take doubles, so these values are not narrowed through f.
  b.typed<double>("zerv_gl_clear_depth", 1, [](double d) { glClearDepth(d); });
  b.typed<int>("zerv_gl_clear_stencil", 1, [](int s) { glClearStencil(s); });
  b.typed<bool, bool, bool, bool>("zerv_gl_color_mask", 4, [](bool r, bool g, bool bl, bool al) {
    glColorMask(r, g, bl, al);
  });
  b.typed<int>("zerv_gl_compile_shader", 1, [](int s) { glCompileShader(id(s)); });
  b.typed<int>("zerv_gl_cull_face", 1, [](int m) { glCullFace(u(m)); });
  b.typed<int>("zerv_gl_delete_program", 1, [](int p) { glDeleteProgram(id(p)); });
  b.typed<int>("zerv_gl_delete_shader", 1, [](int s) { glDeleteShader(id(s)); });
  b.typed<int>("zerv_gl_depth_func", 1, [](int fn) { glDepthFunc(u(fn)); });
  b.typed<bool>("zerv_gl_depth_mask", 1, [](bool m) { glDepthMask(m); });
  b.typed<double, double>("zerv_gl_depth_range", 2,
                          [](double n, double fa) { glDepthRange(n, fa); });
  b.typed<int, int>("zerv_gl_detach_shader", 2, [](int p, int s) { glDetachShader(id(p), id(s)); });
  b.typed<int>("zerv_gl_disable", 1, [](int c) { glDisable(u(c)); });
  b.typed<int>("zerv_gl_disable_vertex_attrib_array", 1,
               [](int i) { glDisableVertexAttribArray(id(i)); });
  b.typed<int, int, int>("zerv_gl_draw_arrays", 3,
                         [](int m, int first, int n) { draw_arrays(u(m), first, n); });
  b.typed<int>("zerv_gl_enable", 1, [](int c) { glEnable(u(c)); });
  b.typed<int>("zerv_gl_enable_vertex_attrib_array", 1,
               [](int i) { glEnableVertexAttribArray(id(i)); });
  b.typed<>("zerv_gl_finish", 0, [] { glFinish(); });
  b.typed<>("zerv_gl_flush", 0, [] { glFlush(); });
  b.typed<int>("zerv_gl_front_face", 1, [](int m) { glFrontFace(u(m)); });
  b.typed<int>("zerv_gl_generate_mipmap", 1, [](int t) { glGenerateMipmap(u(t)); });
  b.typed<int, int>("zerv_gl_hint", 2, [](int t, int m) { glHint(u(t), u(m)); });
  b.typed<double>("zerv_gl_line_width", 1, [](double w) { glLineWidth(f(w)); });
  b.typed<int>("zerv_gl_link_program", 1, [](int p) { glLinkProgram(id(p)); });
  b.typed<int, int>("zerv_gl_pixel_storei", 2, [](int p, int v) { glPixelStorei(u(p), v); });
  b.typed<double, double>("zerv_gl_polygon_offset", 2,
                          [](double fa, double un) { glPolygonOffset(f(fa), f(un)); });
  b.typed<double, bool>("zerv_gl_sample_coverage", 2,
                        [](double v, bool inv) { glSampleCoverage(f(v), inv); });
  b.typed<int, int, int, int>("zerv_gl_scissor", 4,
                              [](int x, int y, int w, int h) { glScissor(x, y, w, h); });
  b.typed<int, int, int>("zerv_gl_stencil_func", 3,
                         [](int fn, int r, int m) { glStencilFunc(u(fn), r, id(m)); });
  b.typed<int, int, int, int>(
      "zerv_gl_stencil_func_separate", 4,
      [](int fa, int fn, int r, int m) { glStencilFuncSeparate(u(fa), u(fn), r, id(m)); });
  b.typed<int>("zerv_gl_stencil_mask", 1, [](int m) { glStencilMask(id(m)); });
  b.typed<int, int>("zerv_gl_stencil_mask_separate", 2,
                    [](int fa, int m) { glStencilMaskSeparate(u(fa), id(m)); });
  b.typed<int, int, int>("zerv_gl_stencil_op", 3,
                         [](int s, int z, int p) { glStencilOp(u(s), u(z), u(p)); });
  b.typed<int, int, int, int>(
      "zerv_gl_stencil_op_separate", 4,
      [](int fa, int s, int z, int p) { glStencilOpSeparate(u(fa), u(s), u(z), u(p)); });
  b.typed<int, int, double>("zerv_gl_tex_parameterf", 3,
                            [](int t, int p, double v) { glTexParameterf(u(t), u(p), f(v)); });
  // Uniform setters take the location as a Value, so a null location reaches GL as -1 through loc.
  b.typed<const rt::Value&, double>("zerv_gl_uniform1f", 2,
                                    [](const rt::Value& l, double x) { glUniform1f(loc(l), f(x)); });
  b.typed<const rt::Value&, double, double>(
      "zerv_gl_uniform2f", 3,
      [](const rt::Value& l, double x, double y) { glUniform2f(loc(l), f(x), f(y)); });
  b.typed<const rt::Value&, double, double, double>(
      "zerv_gl_uniform3f", 4, [](const rt::Value& l, double x, double y, double z) {
        glUniform3f(loc(l), f(x), f(y), f(z));
      });
  b.typed<const rt::Value&, double, double, double, double>(
      "zerv_gl_uniform4f", 5, [](const rt::Value& l, double x, double y, double z, double w) {
        glUniform4f(loc(l), f(x), f(y), f(z), f(w));
      });
  b.typed<const rt::Value&, int>("zerv_gl_uniform1i", 2,
                                 [](const rt::Value& l, int x) { glUniform1i(loc(l), x); });
  b.typed<const rt::Value&, int, int>(
      "zerv_gl_uniform2i", 3, [](const rt::Value& l, int x, int y) { glUniform2i(loc(l), x, y); });
  b.typed<const rt::Value&, int, int, int>(
      "zerv_gl_uniform3i", 4,
      [](const rt::Value& l, int x, int y, int z) { glUniform3i(loc(l), x, y, z); });
  b.typed<const rt::Value&, int, int, int, int>(
      "zerv_gl_uniform4i", 5,
      [](const rt::Value& l, int x, int y, int z, int w) { glUniform4i(loc(l), x, y, z, w); });
  b.typed<int>("zerv_gl_use_program", 1, [](int p) { glUseProgram(id(p)); });
  b.typed<int>("zerv_gl_validate_program", 1, [](int p) { glValidateProgram(id(p)); });
  b.typed<int, double>("zerv_gl_vertex_attrib1f", 2,
                       [](int i, double x) { glVertexAttrib1f(id(i), f(x)); });
  b.typed<int, double, double>("zerv_gl_vertex_attrib2f", 3, [](int i, double x, double y) {
    glVertexAttrib2f(id(i), f(x), f(y));
  });
  b.typed<int, double, double, double>(
      "zerv_gl_vertex_attrib3f", 4,
      [](int i, double x, double y, double z) { glVertexAttrib3f(id(i), f(x), f(y), f(z)); });
  b.typed<int, double, double, double, double>(
      "zerv_gl_vertex_attrib4f", 5, [](int i, double x, double y, double z, double w) {
        glVertexAttrib4f(id(i), f(x), f(y), f(z), f(w));
      });
  b.typed<int, int, int, int>("zerv_gl_viewport", 4,
                              [](int x, int y, int w, int h) { glViewport(x, y, w, h); });

  // Objects.
  b.add("zerv_gl_create_buffer", 0, [](A) -> rt::Value {
    // Each generated name is returned as an int; creation entries return nothing else.
    GLuint id = 0;
    glGenBuffers(1, &id);
    return static_cast<int>(id);
  });
  b.add("zerv_gl_create_texture", 0, [](A) -> rt::Value {
    GLuint id = 0;
    glGenTextures(1, &id);
    return static_cast<int>(id);
  });
  b.add("zerv_gl_create_program", 0,
        [](A) -> rt::Value { return static_cast<int>(glCreateProgram()); });
  b.add("zerv_gl_create_shader", 1,
        [](A a) -> rt::Value { return static_cast<int>(glCreateShader(U(a, 0))); });
  b.add("zerv_gl_delete_buffer", 1, [](A a) -> rt::Value {
    GLuint id = ID(a, 0);
    glDeleteBuffers(1, &id);
    return {};
  });
  b.add("zerv_gl_delete_texture", 1, [](A a) -> rt::Value {
    GLuint id = ID(a, 0);
    glDeleteTextures(1, &id);
    return {};
  });
  // GL booleans become runtime booleans by comparing them with zero.
  b.add("zerv_gl_is_buffer", 1, [](A a) -> rt::Value { return glIsBuffer(ID(a, 0)) != 0; });
  b.add("zerv_gl_is_enabled", 1, [](A a) -> rt::Value { return glIsEnabled(U(a, 0)) != 0; });
  b.add("zerv_gl_is_program", 1, [](A a) -> rt::Value { return glIsProgram(ID(a, 0)) != 0; });
  b.add("zerv_gl_is_shader", 1, [](A a) -> rt::Value { return glIsShader(ID(a, 0)) != 0; });
  b.add("zerv_gl_is_texture", 1, [](A a) -> rt::Value { return glIsTexture(ID(a, 0)) != 0; });

  // Framebuffer objects, only where the driver has them.
  b.add("zerv_gl_create_framebuffer", 0, [](A) -> rt::Value {
    // Without framebuffer support, creating a framebuffer answers 0 without a log line. The other
    // framebuffer entries log through fbo_or_log.
    if (!fbo_available()) return 0;
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return static_cast<int>(id);
  });
  b.add("zerv_gl_create_render_buffer", 0, [](A) -> rt::Value {
    if (!fbo_or_log("GenRenderbuffers")) return 0;
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return static_cast<int>(id);
  });
  b.add("zerv_gl_delete_framebuffer", 1, [](A a) -> rt::Value {
    if (!fbo_or_log("DeleteFramebuffers")) return {};
    GLuint id = ID(a, 0);
    glDeleteFramebuffers(1, &id);
    return {};
  });
  b.add("zerv_gl_delete_render_buffer", 1, [](A a) -> rt::Value {
    if (!fbo_or_log("DeleteRenderbuffers")) return {};
    GLuint id = ID(a, 0);
    glDeleteRenderbuffers(1, &id);
    return {};
  });
  b.typed<int, int>("zerv_gl_bind_framebuffer", 2, [](int t, int x) {
    if (fbo_or_log("BindFramebuffer")) glBindFramebuffer(u(t), id(x));
  });
  b.typed<int, int>("zerv_gl_bind_renderbuffer", 2, [](int t, int x) {
    if (fbo_or_log("BindRenderbuffer")) glBindRenderbuffer(u(t), id(x));
  });
  b.add("zerv_gl_check_framebuffer_status", 1, [](A a) -> rt::Value {
    // When framebuffer objects are missing, queries answer 0 or false, and entries that return
    // nothing answer null.
    if (!fbo_or_log("CheckFramebufferStatus")) return 0;
    return static_cast<int>(glCheckFramebufferStatus(U(a, 0)));
  });
  b.add("zerv_gl_framebuffer_renderbuffer", 4, [](A a) -> rt::Value {
    if (fbo_or_log("FramebufferRenderbuffer"))
      glFramebufferRenderbuffer(U(a, 0), U(a, 1), U(a, 2), ID(a, 3));
    return {};
  });
  b.add("zerv_gl_framebuffer_texture2D", 5, [](A a) -> rt::Value {
    if (fbo_or_log("FramebufferTexture2D"))
      glFramebufferTexture2D(U(a, 0), U(a, 1), U(a, 2), ID(a, 3), I(a, 4));
    return {};
  });
  b.add("zerv_gl_renderbuffer_storage", 4, [](A a) -> rt::Value {
    if (fbo_or_log("RenderbufferStorage"))
      glRenderbufferStorage(U(a, 0), U(a, 1), I(a, 2), I(a, 3));
    return {};
  });
  b.add("zerv_gl_get_framebuffer_attachment_parameter", 3, [](A a) -> rt::Value {
    if (!fbo_or_log("GetFramebufferAttachmentParameteriv")) return 0;
    GLint v = 0;
    glGetFramebufferAttachmentParameteriv(U(a, 0), U(a, 1), U(a, 2), &v);
    return static_cast<int>(v);
  });
  b.add("zerv_gl_get_render_buffer_parameter", 2, [](A a) -> rt::Value {
    if (!fbo_or_log("GetRenderbufferParameteriv")) return 0;
    return one_int(glGetRenderbufferParameteriv, U(a, 0), U(a, 1));
  });
  b.add("zerv_gl_is_framebuffer", 1, [](A a) -> rt::Value {
    if (!fbo_or_log("IsFramebuffer")) return false;
    return glIsFramebuffer(ID(a, 0)) != 0;
  });
  b.add("zerv_gl_is_renderbuffer", 1, [](A a) -> rt::Value {
    if (!fbo_or_log("IsRenderbuffer")) return false;
    return glIsRenderbuffer(ID(a, 0)) != 0;
  });

  // Offsets into bound buffers.
  b.typed<int, int, int, int>("zerv_gl_draw_elements", 4, [](int m, int n, int t, int o) {
    glDrawElements(u(m), n, u(t), offset_ptr(o));
  });
  // Registered with argc -1 like the other packed entries. The offset o becomes a pointer through
  // offset_ptr.
  b.typed<int, int, int, bool, int, int>(
      "zerv_gl_vertex_attrib_pointer", -1,
      [](int i, int size, int type, bool normalized, int stride, int o) {
        glVertexAttribPointer(id(i), size, u(type), normalized, stride, offset_ptr(o));
      });
  b.typed<int, int, int>("zerv_gl_tex_parameteri", 3, [](int t, int p, int v) {
    glTexParameterf(u(t), u(p), static_cast<GLfloat>(v));
  });
  b.add("zerv_gl_shader_source", 2, [](A a) -> rt::Value {
    // source keeps the text alive while GL reads it. The null length array tells GL the string is
    // null-terminated.
    std::string source = S(a, 1);
    const GLchar* text = source.c_str();
    glShaderSource(ID(a, 0), 1, &text, nullptr);
    return {};
  });

  // Byte data.
  b.typed<int, const rt::Value&, int, int, int>(
      "zerv_gl_buffer_data", 5,
      [](int target, const rt::Value& bytes, int offset, int length, int usage) {
        // The view's byte length becomes the store size. d must live until glBufferData returns,
        // because ptr may point into its string copy.
        Data d = data_of("zerv_gl_buffer_data", bytes, offset, length);
        glBufferData(u(target), static_cast<GLsizeiptr>(d.length), d.ptr, u(usage));
      });
  b.typed<int, int, const rt::Value&, int, int>(
      "zerv_gl_buffer_sub_data", 5,
      [](int target, int at, const rt::Value& bytes, int offset, int length) {
        // Parameter at is the destination byte offset in the bound buffer; offset and length
        // select bytes within the source data.
        Data d = data_of("zerv_gl_buffer_sub_data", bytes, offset, length);
        if (d.length > 0 && !d.ptr) throw GLDataError("zerv_gl_buffer_sub_data: no data to upload");
        glBufferSubData(u(target), at, static_cast<GLsizeiptr>(d.length), d.ptr);
      });
  b.add("zerv_gl_compressed_tex_image_2d", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    // a[0] to a[5] are target, level, internal format, width, height and border, and a[6] to a[8]
    // are the data triple. The byte size is taken from the data as given, with no size check.
    Data d = data_at("zerv_gl_compressed_tex_image_2d", a, 6);
    glCompressedTexImage2D(U(a, 0), I(a, 1), U(a, 2), I(a, 3), I(a, 4), I(a, 5),
                           static_cast<GLsizei>(d.length), d.ptr);
    return {};
  });
  b.add("zerv_gl_compressed_tex_sub_image_2d", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    Data d = data_at("zerv_gl_compressed_tex_sub_image_2d", a, 7);
    glCompressedTexSubImage2D(U(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), U(a, 6),
                              static_cast<GLsizei>(d.length), d.ptr);
    return {};
  });
  b.add("zerv_gl_tex_image_2d", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    // a[3] and a[4] are width and height, a[6] and a[7] are format and type, and a[8] to a[10]
    // hold the pixel data. The required size uses the current GL_UNPACK_ALIGNMENT.
    Data d = data_at("zerv_gl_tex_image_2d", a, 8);
    // Without data the texture is only allocated.
    if (d.ptr) {
      need("zerv_gl_tex_image_2d", d,
           gl_image_bytes(I(a, 3), I(a, 4), I(a, 6), I(a, 7), get_int(GL_UNPACK_ALIGNMENT)));
    }
    glTexImage2D(U(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), U(a, 6), U(a, 7), d.ptr);
    return {};
  });
  b.add("zerv_gl_tex_sub_image_2d", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    Data d = data_at("zerv_gl_tex_sub_image_2d", a, 8);
    // Here a[4] and a[5] are width and height, since a[2] and a[3] give the position inside the
    // texture.
    const size_t bytes =
        gl_image_bytes(I(a, 4), I(a, 5), I(a, 6), I(a, 7), get_int(GL_UNPACK_ALIGNMENT));
    if (!d.ptr && bytes > 0) throw GLDataError("zerv_gl_tex_sub_image_2d: no pixel data");
    need("zerv_gl_tex_sub_image_2d", d, bytes);
    glTexSubImage2D(U(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), U(a, 6), U(a, 7), d.ptr);
    return {};
  });
  b.add("zerv_gl_copy_tex_image_2d", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    glCopyTexImage2D(U(a, 0), I(a, 1), U(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6), I(a, 7));
    return {};
  });
  b.add("zerv_gl_copy_tex_sub_image_2d", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    glCopyTexSubImage2D(U(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6), I(a, 7));
    return {};
  });
  b.add("zerv_gl_read_pixels", -1, [](A m) -> rt::Value {
    const rt::Args& a = multi(m);
    // GL writes the pixels into the view's storage. The size check uses GL_PACK_ALIGNMENT, the
    // setting that governs reads, with width a[2], height a[3], format a[4] and type a[5].
    Data d = data_at("zerv_gl_read_pixels", a, 6, true);
    need("zerv_gl_read_pixels", d,
         gl_image_bytes(I(a, 2), I(a, 3), I(a, 4), I(a, 5), get_int(GL_PACK_ALIGNMENT)));
    glReadPixels(I(a, 0), I(a, 1), I(a, 2), I(a, 3), U(a, 4), U(a, 5), d.ptr);
    return {};
  });

  // Vectors and matrices: the count comes from the byte length.
  struct VecEntry {
    const char* name;
    int n;
    bool is_float;
  };
  // Each entry takes the location in a[0] and the data triple in a[1] to a[3].
  static const VecEntry vectors[] = {
      {"zerv_gl_uniform1fv", 1, true},  {"zerv_gl_uniform2fv", 2, true},
      {"zerv_gl_uniform3fv", 3, true},  {"zerv_gl_uniform4fv", 4, true},
      {"zerv_gl_uniform1iv", 1, false}, {"zerv_gl_uniform2iv", 2, false},
      {"zerv_gl_uniform3iv", 3, false}, {"zerv_gl_uniform4iv", 4, false}};
  for (const auto& v : vectors) {
    b.add(v.name, 4, [v](A a) -> rt::Value {
      Data d = data_at(v.name, a, 1);
      // Count is the number of whole vectors. For example, 28 bytes for a vec3 gives 28 / 12 = 2,
      // and the last 4 bytes are ignored.
      const auto count = static_cast<GLsizei>(d.length / (4 * static_cast<size_t>(v.n)));
      // Fewer bytes than one vector send nothing to GL.
      if (count == 0) return {};
      if (v.is_float) {
        const auto* p = reinterpret_cast<const GLfloat*>(d.ptr);
        switch (v.n) {
          case 1:
            glUniform1fv(L(a, 0), count, p);
            break;
          case 2:
            glUniform2fv(L(a, 0), count, p);
            break;
          case 3:
            glUniform3fv(L(a, 0), count, p);
            break;
          default:
            glUniform4fv(L(a, 0), count, p);
            break;
        }
      } else {
        const auto* p = reinterpret_cast<const GLint*>(d.ptr);
        switch (v.n) {
          case 1:
            glUniform1iv(L(a, 0), count, p);
            break;
          case 2:
            glUniform2iv(L(a, 0), count, p);
            break;
          case 3:
            glUniform3iv(L(a, 0), count, p);
            break;
          default:
            glUniform4iv(L(a, 0), count, p);
            break;
        }
      }
      return {};
    });
  }
  static const std::pair<const char*, int> attribs[] = {{"zerv_gl_vertex_attrib1fv", 1},
                                                        {"zerv_gl_vertex_attrib2fv", 2},
                                                        {"zerv_gl_vertex_attrib3fv", 3},
                                                        {"zerv_gl_vertex_attrib4fv", 4}};
  for (const auto& [name, n] : attribs) {
    // Exactly one attribute value is set from a[0]'s index. Bytes past 4·n are ignored, too few
    // throw through need, and missing data throws.
    b.add(name, 4, [name = name, n = n](A a) -> rt::Value {
      Data d = data_at(name, a, 1);
      if (!d.ptr) throw GLDataError(std::string(name) + ": no data");
      need(name, d, 4 * static_cast<size_t>(n));
      const auto* p = reinterpret_cast<const GLfloat*>(d.ptr);
      switch (n) {
        case 1:
          glVertexAttrib1fv(ID(a, 0), p);
          break;
        case 2:
          glVertexAttrib2fv(ID(a, 0), p);
          break;
        case 3:
          glVertexAttrib3fv(ID(a, 0), p);
          break;
        default:
          glVertexAttrib4fv(ID(a, 0), p);
          break;
      }
      return {};
    });
  }
  b.typed<const rt::Value&, bool, const rt::Value&, int, int, int>(
      "zerv_gl_uniform_matrix", -1,
      [](const rt::Value& l, bool transpose, const rt::Value& bytes, int offset, int length,
         int n) {
        // The range is checked before n, so a bad range throws even when n is out of bounds. n
        // outside 2 to 4 sends nothing.
        Data d = data_of("zerv_gl_uniform_matrix", bytes, offset, length);
        if (n < 2 || n > 4) return;
        // For example, n 4 with 128 bytes gives 128 / 64 = 2 matrices.
        const auto count = static_cast<GLsizei>(d.length / (4 * static_cast<size_t>(n * n)));
        if (count == 0) return;
        const auto* p = reinterpret_cast<const GLfloat*>(d.ptr);
        if (n == 2) glUniformMatrix2fv(loc(l), count, transpose, p);
        if (n == 3) glUniformMatrix3fv(loc(l), count, transpose, p);
        if (n == 4) glUniformMatrix4fv(loc(l), count, transpose, p);
      });

  // Queries.
  b.add("zerv_gl_get_error", 0, [](A) -> rt::Value { return static_cast<int>(glGetError()); });
  b.add("zerv_gl_get_attrib_location", 2, [](A a) -> rt::Value {
    return static_cast<int>(glGetAttribLocation(ID(a, 0), S(a, 1).c_str()));
  });
  b.add("zerv_gl_get_uniform_location", 2, [](A a) -> rt::Value {
    GLint l = glGetUniformLocation(ID(a, 0), S(a, 1).c_str());
    // A missing uniform answers null, which loc turns back into -1 when it is passed to a setter.
    return l < 0 ? rt::Value() : rt::Value(static_cast<int>(l));
  });
  rt::Function buffer_parameter = [](A a) -> rt::Value {
    return one_int(glGetBufferParameteriv, U(a, 0), U(a, 1));
  };
  // The same query is registered under both names.
  b.add("zerv_gl_get_buffer_paramerter", 2, buffer_parameter);
  b.add("zerv_gl_get_buffer_parameter", 2, buffer_parameter);
  b.add("zerv_gl_get_program_parameter", 2,
        [](A a) -> rt::Value { return one_int(glGetProgramiv, ID(a, 0), U(a, 1)); });
  b.add("zerv_gl_get_shader_parameter", 2,
        [](A a) -> rt::Value { return one_int(glGetShaderiv, ID(a, 0), U(a, 1)); });
  b.add("zerv_gl_get_tex_parameter", 2,
        [](A a) -> rt::Value { return one_int(glGetTexParameteriv, U(a, 0), U(a, 1)); });
  b.add("zerv_gl_get_vertex_attrib", 2,
        [](A a) -> rt::Value { return one_int(glGetVertexAttribiv, ID(a, 0), U(a, 1)); });
  b.add("zerv_gl_get_vertex_attrib_offset", 2, [](A a) -> rt::Value {
    void* p = nullptr;
    glGetVertexAttribPointerv(ID(a, 0), U(a, 1), &p);
    // The pointer holds an offset into the bound buffer. Narrowing to 32 bits keeps offsets up to
    // 2^31 - 1 unchanged.
    return static_cast<int>(static_cast<int32_t>(reinterpret_cast<intptr_t>(p)));
  });
  b.add("zerv_gl_get_active_attrib", 2, [](A a) { return active(glGetActiveAttrib, a); });
  b.add("zerv_gl_get_active_uniform", 2, [](A a) { return active(glGetActiveUniform, a); });
  b.add("zerv_gl_get_program_info_log", 1,
        [](A a) { return info_log(glGetProgramInfoLog, ID(a, 0)); });
  b.add("zerv_gl_get_shader_info_log", 1,
        [](A a) { return info_log(glGetShaderInfoLog, ID(a, 0)); });
  b.add("zerv_gl_get_shader_source", 1, [](A a) -> rt::Value {
    GLint length = 0;
    glGetShaderiv(ID(a, 0), GL_SHADER_SOURCE_LENGTH, &length);
    if (length <= 0) return {};
    // GL_SHADER_SOURCE_LENGTH counts the terminator. The extra zeroed byte keeps the buffer
    // terminated either way.
    std::vector<GLchar> buffer(static_cast<size_t>(length) + 1, 0);
    glGetShaderSource(ID(a, 0), length + 1, nullptr, buffer.data());
    return std::string(buffer.data());
  });
  b.add("zerv_gl_get_supported_extensions", 1, [](A a) -> rt::Value {
    const GLubyte* ext = glGetString(GL_EXTENSIONS);
    // Names are appended to the caller's array rather than returned. Without an extension string
    // or an array argument, nothing changes.
    if (!ext || !rt::arg(a, 0).is_array()) return {};
    auto& names = *rt::arg(a, 0).as_array();
    std::string text(reinterpret_cast<const char*>(ext));
    size_t start = 0;
    // Splits on single spaces, so "A B" adds "A" and "B". Two spaces in a row would add an empty
    // name. A trailing space ends the loop because start then reaches the size.
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      names.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return {};
  });
  b.add("zerv_gl_get_parameter", 1, [](A a) { return get_parameter(U(a, 0)); });
  b.add("zerv_gl_get_uniform", 2, [](A a) { return get_uniform(ID(a, 0), L(a, 1)); });
  // These two make no GL call, so they answer even without a context. The attributes come from
  // GLState, and precision formats always answer null.
  b.add_plain("zerv_gl_get_context_attributes", 0,
              [](A) { return GLState::instance().context_attributes; });
  b.add_plain("zerv_gl_get_shader_precision_format", 2, [](A) { return rt::Value(); });
  b.add("zerv_gl_version", 0, [](A) -> rt::Value {
    // The result has the form "/ version / shading-language version / renderer / vendor /", with
    // fixed text for any string GL does not give.
    return "/ " + text_of(glGetString(GL_VERSION), "GL version null") + " / " +
           text_of(glGetString(GL_SHADING_LANGUAGE_VERSION), "GL SL version null") + " / " +
           text_of(glGetString(GL_RENDERER), "GL renderer version null") + " / " +
           text_of(glGetString(GL_VENDOR), "GL vendor version null") + " /";
  });
  // Moved out so the list is not copied.
  return std::move(b.list);
}

}  // namespace zerv::native
