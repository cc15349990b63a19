/*
 * Declares the native OpenGL call layer and the types that carry byte ranges into it. GLView
 * describes a byte range as the native side receives it, and OptView wraps one so that view
 * parameters can be given as a typed array handle, a ready GLView, or nothing. GL_FFI names each
 * native entry point in the Entry enumeration and keeps one loaded value per entry in a slot
 * table. The scalar, view, handle and query methods forward to those slots. Entries are resolved
 * through load or load_all before or on first use of slot.
 */
#pragma once
// The OpenGL call layer: OpenGL ES 2.0 operations under the names and parameter lists of the
// WebGL 1.0 rendering context, each a thin forward to one native entry point slot (handles as
// their ids, byte views as (storage, byte offset, byte length)), plus the GL enumeration
// constants. Static members only.
#include <optional>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/gl/GLObject.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::modules::opengl::native {

// A byte range as it crosses into the native side: the view's whole byte storage (a byte
// array or a string value), where the view starts in it and how many bytes it covers.
struct GLView {
  // Held by value, so the GLView keeps its own reference to the storage for as long as the GLView
  // lives.
  rt::Value buffer;
  // Counted from the start of buffer. An int, so neither field can describe a position or size
  // past INT_MAX bytes.
  int byteOffset = 0;
  // A default GLView has both fields at 0, which is a zero-length range at the start of whatever
  // buffer holds.
  int byteLength = 0;

  // A typed view crosses as its buffer (not advanced by the offset), offset and length.
  static GLView of(const api::buffers::ArrayBufferView& view);
};

// A view parameter that may be absent: a typed array or view, a GLView, or nothing.
class OptView {
 public:
  // The default, std::nullopt and nullptr constructors all leave the view empty. Call sites can
  // therefore pass nullptr or std::nullopt directly where a WebGL call accepts null.
  OptView() = default;
  OptView(std::nullopt_t) {}
  OptView(std::nullptr_t) {}
  // The GLView is moved in, so the buffer value changes hands without another copy of the wrapper.
  OptView(GLView view) : _view(std::move(view)) {}
  // A null handle leaves the OptView empty. A non-null view of zero bytes still makes a present
  // GLView, with byteLength 0, so "no data" and "empty data" stay distinguishable.
  OptView(const api::buffers::ArrayBufferViewPtr& view) {
    if (view) _view = GLView::of(*view);
  }
  // The typed handles (Float32Array and the others) convert to their view.
  template <typename T,
            typename = std::enable_if_t<
                std::is_convertible_v<const T&, const api::buffers::ArrayBufferViewPtr&> &&
                !std::is_same_v<T, api::buffers::ArrayBufferViewPtr>>>
  OptView(const T& handle)
      : OptView(static_cast<const api::buffers::ArrayBufferViewPtr&>(handle)) {}

  // Explicit, so an OptView tests true or false in an if but does not silently turn into a number
  // or bool elsewhere. It is true exactly when a GLView is held.
  explicit operator bool() const { return _view.has_value(); }
  // Dereferences the optional without checking it. Only use this after the bool test has returned
  // true, since reading an empty std::optional through operator* is undefined behaviour. The
  // pointer is valid only while this OptView lives.
  const GLView* operator->() const { return &*_view; }

 private:
  // Empty is the only state that all four null-like constructors produce. A null typed handle
  // produces it too.
  std::optional<GLView> _view;
};

// All members are static, so callers use GL_FFI::name directly and there is no per-instance state.
// Everything shared lives behind slot().
class GL_FFI {
 public:
  // Enumerators have no explicit values, so each one's integer is its position counting from 0.
  // For example, zerv_gl_active_texture is 0 and zerv_gl_viewport is 131. New entries must go
  // before COUNT, or entry_count no longer counts them. Three uniformMatrix methods share
  // zerv_gl_uniform_matrix. versionString pairs with zerv_gl_version.
  enum class Entry : int {
    zerv_gl_active_texture,
    zerv_gl_attach_shader,
    zerv_gl_bind_attrib_location,
    zerv_gl_bind_buffer,
    zerv_gl_bind_framebuffer,
    zerv_gl_bind_renderbuffer,
    zerv_gl_bind_texture,
    zerv_gl_blend_color,
    zerv_gl_blend_equation,
    zerv_gl_blend_equation_separate,
    zerv_gl_blend_func,
    zerv_gl_blend_func_separate,
    zerv_gl_buffer_data,
    zerv_gl_buffer_sub_data,
    zerv_gl_check_framebuffer_status,
    zerv_gl_clear,
    zerv_gl_clear_color,
    zerv_gl_clear_depth,
    zerv_gl_clear_stencil,
    zerv_gl_color_mask,
    zerv_gl_compile_shader,
    zerv_gl_compressed_tex_image_2d,
    zerv_gl_compressed_tex_sub_image_2d,
    zerv_gl_copy_tex_image_2d,
    zerv_gl_copy_tex_sub_image_2d,
    zerv_gl_create_buffer,
    zerv_gl_create_framebuffer,
    zerv_gl_create_program,
    zerv_gl_create_render_buffer,
    zerv_gl_create_shader,
    zerv_gl_create_texture,
    zerv_gl_cull_face,
    zerv_gl_delete_buffer,
    zerv_gl_delete_framebuffer,
    zerv_gl_delete_program,
    zerv_gl_delete_render_buffer,
    zerv_gl_delete_shader,
    zerv_gl_delete_texture,
    zerv_gl_depth_func,
    zerv_gl_depth_mask,
    zerv_gl_depth_range,
    zerv_gl_detach_shader,
    zerv_gl_disable,
    zerv_gl_disable_vertex_attrib_array,
    zerv_gl_draw_arrays,
    zerv_gl_draw_elements,
    zerv_gl_enable,
    zerv_gl_enable_vertex_attrib_array,
    zerv_gl_finish,
    zerv_gl_flush,
    zerv_gl_framebuffer_renderbuffer,
    zerv_gl_framebuffer_texture2D,
    zerv_gl_front_face,
    zerv_gl_generate_mipmap,
    zerv_gl_get_active_attrib,
    zerv_gl_get_active_uniform,
    zerv_gl_get_attrib_location,
    zerv_gl_get_buffer_paramerter,
    zerv_gl_get_context_attributes,
    zerv_gl_get_error,
    zerv_gl_get_framebuffer_attachment_parameter,
    zerv_gl_get_parameter,
    zerv_gl_get_program_info_log,
    zerv_gl_get_program_parameter,
    zerv_gl_get_render_buffer_parameter,
    zerv_gl_get_shader_info_log,
    zerv_gl_get_shader_parameter,
    zerv_gl_get_shader_precision_format,
    zerv_gl_get_shader_source,
    zerv_gl_get_supported_extensions,
    zerv_gl_get_tex_parameter,
    zerv_gl_get_uniform,
    zerv_gl_get_uniform_location,
    zerv_gl_get_vertex_attrib,
    zerv_gl_get_vertex_attrib_offset,
    zerv_gl_hint,
    zerv_gl_is_buffer,
    zerv_gl_is_enabled,
    zerv_gl_is_framebuffer,
    zerv_gl_is_program,
    zerv_gl_is_renderbuffer,
    zerv_gl_is_shader,
    zerv_gl_is_texture,
    zerv_gl_line_width,
    zerv_gl_link_program,
    zerv_gl_pixel_storei,
    zerv_gl_polygon_offset,
    zerv_gl_read_pixels,
    zerv_gl_renderbuffer_storage,
    zerv_gl_sample_coverage,
    zerv_gl_scissor,
    zerv_gl_shader_source,
    zerv_gl_stencil_func,
    zerv_gl_stencil_func_separate,
    zerv_gl_stencil_mask,
    zerv_gl_stencil_mask_separate,
    zerv_gl_stencil_op,
    zerv_gl_stencil_op_separate,
    zerv_gl_tex_image_2d,
    zerv_gl_tex_parameterf,
    zerv_gl_tex_parameteri,
    zerv_gl_tex_sub_image_2d,
    zerv_gl_uniform1f,
    zerv_gl_uniform1fv,
    zerv_gl_uniform1i,
    zerv_gl_uniform1iv,
    zerv_gl_uniform2f,
    zerv_gl_uniform2fv,
    zerv_gl_uniform2i,
    zerv_gl_uniform2iv,
    zerv_gl_uniform3f,
    zerv_gl_uniform3fv,
    zerv_gl_uniform3i,
    zerv_gl_uniform3iv,
    zerv_gl_uniform4f,
    zerv_gl_uniform4fv,
    zerv_gl_uniform4i,
    zerv_gl_uniform4iv,
    zerv_gl_uniform_matrix,
    zerv_gl_use_program,
    zerv_gl_validate_program,
    zerv_gl_version,
    zerv_gl_vertex_attrib1f,
    zerv_gl_vertex_attrib1fv,
    zerv_gl_vertex_attrib2f,
    zerv_gl_vertex_attrib2fv,
    zerv_gl_vertex_attrib3f,
    zerv_gl_vertex_attrib3fv,
    zerv_gl_vertex_attrib4f,
    zerv_gl_vertex_attrib4fv,
    zerv_gl_vertex_attrib_pointer,
    // COUNT follows the last real entry. Its value is the number of entries before it: 132 here,
    // from zerv_gl_active_texture through zerv_gl_viewport.
    zerv_gl_viewport,
    COUNT
  };
  // Describes one entry. Its two fields are the same kinds of value that load takes as its name
  // and argument count.
  struct EntryInfo {
    // A plain C string pointer. The EntryInfo does not own the text it points to.
    const char* name;
    int argc;  // -1: all arguments travel as one array ("__MULT")
  };
  // Returns a reference, so callers read the description in place rather than receiving their own
  // copy.
  static const EntryInfo& info(Entry e);
  // Computed at compile time from COUNT, so it is usable as an array bound. With the current list
  // it equals 132.
  static constexpr int entry_count = static_cast<int>(Entry::COUNT);

  // The slot of an entry point; the table is filled on first use.
  static rt::Value& slot(Entry e);
  // Fills every slot again through the native loader (start-up, and tests that swap fakes).
  static void load_all();
  // One entry point through the native loader; null when the load fails in any way.
  static rt::Value load(const std::string& name, int argumentCount);

  // ---- scalar operations ----
  static void activeTexture(int texture);
  // Every operation in this group returns void. Native-side failures are not reported here and
  // must be read afterwards through getError.
  static void blendEquation(int mode);
  static void clear(int mask);
  static void clearStencil(int s);
  static void cullFace(int mode);
  static void depthFunc(int func);
  static void disable(int cap);
  static void disableVertexAttribArray(int index);
  static void enable(int cap);
  static void enableVertexAttribArray(int index);
  static void frontFace(int mode);
  static void generateMipmap(int target);
  static void stencilMask(int mask);
  // WebGL's floating-point parameters are taken as double throughout, including clearDepth,
  // lineWidth, depthRange, polygonOffset and the colour components.
  static void clearDepth(double depth);
  static void lineWidth(double width);
  // Boolean parameters, here and in colorMask and sampleCoverage, cross as bool rather than as the
  // integers 0 and 1.
  static void depthMask(bool flag);
  static void blendEquationSeparate(int modeRGB, int modeAlpha);
  static void blendFunc(int sfactor, int dfactor);
  static void hint(int target, int mode);
  static void pixelStorei(int pname, int param);
  static void stencilMaskSeparate(int face, int mask);
  static void depthRange(double zNear, double zFar);
  static void polygonOffset(double factor, double units);
  static void sampleCoverage(double value, bool invert);
  // count is a vertex count, not a byte count. For example, TRIANGLES with first 0 and count 6
  // covers two triangles.
  static void drawArrays(int mode, int first, int count);
  static void stencilFunc(int func, int ref, int mask);
  static void stencilOp(int fail, int zfail, int zpass);
  static void texParameteri(int target, int pname, int param);
  static void texParameterf(int target, int pname, double param);
  static void blendFuncSeparate(int srcRGB, int dstRGB, int srcAlpha, int dstAlpha);
  // offset is a byte position in the bound ELEMENT_ARRAY_BUFFER, not a pointer. For example, with
  // type UNSIGNED_SHORT, an offset of 12 starts at index element 6.
  static void drawElements(int mode, int count, int type, int offset);
  static void renderbufferStorage(int target, int internalformat, int width, int height);
  static void scissor(int x, int y, int width, int height);
  static void stencilFuncSeparate(int face, int func, int ref, int mask);
  static void stencilOpSeparate(int face, int fail, int zfail, int zpass);
  static void viewport(int x, int y, int width, int height);
  static void blendColor(double red, double green, double blue, double alpha);
  static void clearColor(double red, double green, double blue, double alpha);
  static void colorMask(bool red, bool green, bool blue, bool alpha);
  static void finish();
  static void flush();
  // Sets a constant attribute value. The 1f to 4f forms fill the given components, and the fv
  // forms further down take the values from a view instead.
  static void vertexAttrib1f(int index, double x);
  static void vertexAttrib2f(int index, double x, double y);
  static void vertexAttrib3f(int index, double x, double y, double z);
  static void vertexAttrib4f(int index, double x, double y, double z, double w);
  // Locations are plain runtime values, the kind that getUniformLocation returns, rather than one
  // of the GL handle classes.
  static void uniform1f(const rt::Value& location, double x);
  static void uniform2f(const rt::Value& location, double x, double y);
  static void uniform3f(const rt::Value& location, double x, double y, double z);
  static void uniform4f(const rt::Value& location, double x, double y, double z, double w);
  static void uniform1i(const rt::Value& location, int x);
  static void uniform2i(const rt::Value& location, int x, int y);
  static void uniform3i(const rt::Value& location, int x, int y, int z);
  static void uniform4i(const rt::Value& location, int x, int y, int z, int w);
  // Copies from the current framebuffer into texture storage, so no view parameter is needed.
  // border is passed through as given.
  static void copyTexImage2D(int target, int level, int internalformat, int x, int y, int width,
                             int height, int border);
  static void copyTexSubImage2D(int target, int level, int xoffset, int yoffset, int x, int y,
                                int width, int height);
  // offset is a byte offset into the buffer bound to ARRAY_BUFFER, and stride is in bytes. For
  // example, three floats per vertex packed tightly gives size 3, type FLOAT, stride 12, offset 0.
  static void vertexAttribPointer(int index, int size, int type, bool normalized, int stride,
                                  int offset);

  // ---- view operations ----
  static void bufferData(int target, const OptView& data, int usage);
  // offset is the byte position in the bound buffer where the view's bytes begin. The view's own
  // byteOffset only says where to read in the source storage.
  static void bufferSubData(int target, int offset, const OptView& data);
  // The fv and iv forms take their component values from a view. For example, uniform3fv with a
  // view of six floats supplies two vec3 values.
  static void uniform1fv(const rt::Value& location, const OptView& data);
  static void uniform2fv(const rt::Value& location, const OptView& data);
  static void uniform3fv(const rt::Value& location, const OptView& data);
  static void uniform4fv(const rt::Value& location, const OptView& data);
  static void uniform1iv(const rt::Value& location, const OptView& data);
  static void uniform2iv(const rt::Value& location, const OptView& data);
  static void uniform3iv(const rt::Value& location, const OptView& data);
  static void uniform4iv(const rt::Value& location, const OptView& data);
  // Each vertexAttribNfv form reads its components from the view, which is a separate entry from
  // the scalar form of the same size.
  static void vertexAttrib1fv(int index, const OptView& values);
  static void vertexAttrib2fv(int index, const OptView& values);
  static void vertexAttrib3fv(int index, const OptView& values);
  static void vertexAttrib4fv(int index, const OptView& values);
  // All three matrix sizes go through the single zerv_gl_uniform_matrix entry. transpose is
  // forwarded as given.
  static void uniformMatrix2fv(const rt::Value& location, bool transpose, const OptView& data);
  static void uniformMatrix3fv(const rt::Value& location, bool transpose, const OptView& data);
  static void uniformMatrix4fv(const rt::Value& location, bool transpose, const OptView& data);
  // pixels may be empty, which allocates the level without supplying contents. The view's bytes
  // are read from byteOffset for byteLength bytes.
  static void texImage2D(int target, int level, int internalformat, int width, int height,
                         int border, int format, int type, const OptView& pixels);
  static void texSubImage2D(int target, int level, int xoffset, int yoffset, int width, int height,
                            int format, int type, const OptView& pixels);
  // Compressed data carries no format and type pair. The byte range is forwarded as it is.
  static void compressedTexImage2D(int target, int level, int internalformat, int width, int height,
                                   int border, const OptView& data);
  static void compressedTexSubImage2D(int target, int level, int xoffset, int yoffset, int width,
                                      int height, int format, const OptView& data);
  // The only view operation that fills the view instead of reading from it. The storage behind the
  // GLView receives the pixels.
  static void readPixels(int x, int y, int width, int height, int format, int type,
                         const OptView& pixels);

  // ---- handle operations ----
  static void bindBuffer(int target, const std::shared_ptr<GLBuffer>& buffer);
  // Handles are taken by const reference to shared_ptr, so the call neither copies nor takes
  // ownership. The native side receives the handle's id.
  static void bindFramebuffer(int target, const std::shared_ptr<GLFramebuffer>& framebuffer);
  static void bindRenderbuffer(int target, const std::shared_ptr<GLRenderbuffer>& renderbuffer);
  static void bindTexture(int target, const std::shared_ptr<GLTexture>& texture);
  // Takes no target, since a program is made current rather than bound to a target.
  static void useProgram(const std::shared_ptr<GLProgram>& program);
  // attachShader and detachShader both name the program first and the shader second.
  static void attachShader(const std::shared_ptr<GLProgram>& program,
                           const std::shared_ptr<GLShader>& shader);
  static void detachShader(const std::shared_ptr<GLProgram>& program,
                           const std::shared_ptr<GLShader>& shader);
  static void bindAttribLocation(const std::shared_ptr<GLProgram>& program, int index,
                                 const std::string& name);
  // Compile and link results are not returned here. Read them with getShaderParameter or
  // getProgramParameter using COMPILE_STATUS or LINK_STATUS, and with the info-log queries.
  static void compileShader(const std::shared_ptr<GLShader>& shader);
  static void linkProgram(const std::shared_ptr<GLProgram>& program);
  static void validateProgram(const std::shared_ptr<GLProgram>& program);
  static void shaderSource(const std::shared_ptr<GLShader>& shader, const std::string& source);
  static void framebufferRenderbuffer(int target, int attachment, int renderbuffertarget,
                                      const std::shared_ptr<GLRenderbuffer>& renderbuffer);
  static void framebufferTexture2D(int target, int attachment, int textarget,
                                   const std::shared_ptr<GLTexture>& texture, int level);
  // Deleting passes the handle's id. The C++ handle object itself stays alive for as long as any
  // shared_ptr to it exists.
  static void deleteBuffer(const std::shared_ptr<GLBuffer>& buffer);
  static void deleteFramebuffer(const std::shared_ptr<GLFramebuffer>& framebuffer);
  static void deleteProgram(const std::shared_ptr<GLProgram>& program);
  static void deleteRenderbuffer(const std::shared_ptr<GLRenderbuffer>& renderbuffer);
  static void deleteShader(const std::shared_ptr<GLShader>& shader);
  static void deleteTexture(const std::shared_ptr<GLTexture>& texture);
  // Each is* query returns the native answer as a bool for the given handle's id.
  static bool isBuffer(const std::shared_ptr<GLBuffer>& buffer);
  static bool isFramebuffer(const std::shared_ptr<GLFramebuffer>& framebuffer);
  static bool isProgram(const std::shared_ptr<GLProgram>& program);
  static bool isRenderbuffer(const std::shared_ptr<GLRenderbuffer>& renderbuffer);
  static bool isShader(const std::shared_ptr<GLShader>& shader);
  static bool isTexture(const std::shared_ptr<GLTexture>& texture);
  // Each create* returns a new shared_ptr. The caller shares ownership of the returned handle.
  static std::shared_ptr<GLBuffer> createBuffer();
  static std::shared_ptr<GLFramebuffer> createFramebuffer();
  static std::shared_ptr<GLProgram> createProgram();
  static std::shared_ptr<GLRenderbuffer> createRenderbuffer();
  static std::shared_ptr<GLTexture> createTexture();
  // type selects the shader stage, VERTEX_SHADER or FRAGMENT_SHADER, from the constants below.
  static std::shared_ptr<GLShader> createShader(int type);

  // ---- queries ----
  static int checkFramebufferStatus(int target);
  // Returns one of the error constants, with NO_ERROR meaning 0.
  static int getError();
  // Returns an int index. WebGL reports a name that is not an active attribute as -1.
  static int getAttribLocation(const std::shared_ptr<GLProgram>& program, const std::string& name);
  // Returns an int for every pname, so boolean results such as LINK_STATUS come back as numbers.
  static int getProgramParameter(const std::shared_ptr<GLProgram>& program, int pname);
  static int getShaderParameter(const std::shared_ptr<GLShader>& shader, int pname);
  static int getVertexAttribOffset(int index, int pname);
  static bool isEnabled(int cap);
  // The info logs and the shader source come back as std::string copies.
  static std::string getProgramInfoLog(const std::shared_ptr<GLProgram>& program);
  static std::string getShaderInfoLog(const std::shared_ptr<GLShader>& shader);
  static std::string getShaderSource(const std::shared_ptr<GLShader>& shader);
  // Served by the zerv_gl_version entry.
  static std::string versionString();
  // Results that are objects are returned as plain runtime values rather than C++ structs.
  static rt::Value getActiveAttrib(const std::shared_ptr<GLProgram>& program, int index);
  static rt::Value getActiveUniform(const std::shared_ptr<GLProgram>& program, int index);
  // The returned value is what the uniform* and uniformMatrix* methods take as location.
  static rt::Value getUniformLocation(const std::shared_ptr<GLProgram>& program,
                                      const std::string& name);
  static rt::Value getUniform(const std::shared_ptr<GLProgram>& program, const rt::Value& location);
  // These return rt::Value because the result's kind depends on pname.
  static rt::Value getBufferParameter(int target, int pname);
  static rt::Value getRenderbufferParameter(int target, int pname);
  static rt::Value getFramebufferAttachmentParameter(int target, int attachment, int pname);
  // Its result can be a number, string, boolean or array depending on pname, hence rt::Value.
  static rt::Value getParameter(int pname);
  static rt::Value getShaderPrecisionFormat(int shadertype, int precisiontype);
  static rt::Value getTexParameter(int target, int pname);
  static rt::Value getVertexAttrib(int index, int pname);
  static rt::Value getContextAttributes();
  // Returns a vector of names, built fresh on each call.
  static std::vector<std::string> getSupportedExtensions();

  // ---- without an entry point ----
  static std::vector<std::shared_ptr<GLShader>>& getAttachedShaders(
      const std::shared_ptr<GLProgram>& program);
  // getExtension takes a name and returns a runtime value.
  static rt::Value getExtension(const std::string& name);

  // ---- constants ----
  static constexpr int DEPTH_BUFFER_BIT = 0x00000100;
  // The three buffer bits are separate single bits, so clear takes their bitwise OR. For example,
  // COLOR_BUFFER_BIT | DEPTH_BUFFER_BIT = 0x4000 | 0x0100 = 0x4100.
  static constexpr int STENCIL_BUFFER_BIT = 0x00000400;
  static constexpr int COLOR_BUFFER_BIT = 0x00004000;
  // Primitive modes for drawArrays and drawElements.
  static constexpr int POINTS = 0x0000;
  static constexpr int LINES = 0x0001;
  static constexpr int LINE_LOOP = 0x0002;
  static constexpr int LINE_STRIP = 0x0003;
  static constexpr int TRIANGLES = 0x0004;
  static constexpr int TRIANGLE_STRIP = 0x0005;
  static constexpr int TRIANGLE_FAN = 0x0006;
  // Blend factors for blendFunc and blendFuncSeparate. ZERO and ONE share their values with NONE,
  // NO_ERROR and POINTS (0) and LINES (1). The number alone does not tell these uses apart.
  static constexpr int ZERO = 0;
  static constexpr int ONE = 1;
  static constexpr int SRC_COLOR = 0x0300;
  static constexpr int ONE_MINUS_SRC_COLOR = 0x0301;
  static constexpr int SRC_ALPHA = 0x0302;
  static constexpr int ONE_MINUS_SRC_ALPHA = 0x0303;
  static constexpr int DST_ALPHA = 0x0304;
  static constexpr int ONE_MINUS_DST_ALPHA = 0x0305;
  static constexpr int DST_COLOR = 0x0306;
  static constexpr int ONE_MINUS_DST_COLOR = 0x0307;
  static constexpr int SRC_ALPHA_SATURATE = 0x0308;
  static constexpr int FUNC_ADD = 0x8006;
  // BLEND_EQUATION and BLEND_EQUATION_RGB share the same value, so querying either name yields the
  // same state.
  static constexpr int BLEND_EQUATION = 0x8009;
  static constexpr int BLEND_EQUATION_RGB = 0x8009;
  static constexpr int BLEND_EQUATION_ALPHA = 0x883D;
  static constexpr int FUNC_SUBTRACT = 0x800A;
  static constexpr int FUNC_REVERSE_SUBTRACT = 0x800B;
  static constexpr int BLEND_DST_RGB = 0x80C8;
  static constexpr int BLEND_SRC_RGB = 0x80C9;
  static constexpr int BLEND_DST_ALPHA = 0x80CA;
  static constexpr int BLEND_SRC_ALPHA = 0x80CB;
  static constexpr int CONSTANT_COLOR = 0x8001;
  static constexpr int ONE_MINUS_CONSTANT_COLOR = 0x8002;
  static constexpr int CONSTANT_ALPHA = 0x8003;
  static constexpr int ONE_MINUS_CONSTANT_ALPHA = 0x8004;
  static constexpr int BLEND_COLOR = 0x8005;
  // Buffer targets and usage hints for bindBuffer, bufferData and bufferSubData, plus
  // getBufferParameter names.
  static constexpr int ARRAY_BUFFER = 0x8892;
  static constexpr int ELEMENT_ARRAY_BUFFER = 0x8893;
  static constexpr int ARRAY_BUFFER_BINDING = 0x8894;
  static constexpr int ELEMENT_ARRAY_BUFFER_BINDING = 0x8895;
  static constexpr int STREAM_DRAW = 0x88E0;
  static constexpr int STATIC_DRAW = 0x88E4;
  static constexpr int DYNAMIC_DRAW = 0x88E8;
  static constexpr int BUFFER_SIZE = 0x8764;
  static constexpr int BUFFER_USAGE = 0x8765;
  static constexpr int CURRENT_VERTEX_ATTRIB = 0x8626;
  static constexpr int FRONT = 0x0404;
  static constexpr int BACK = 0x0405;
  static constexpr int FRONT_AND_BACK = 0x0408;
  // Capabilities for enable, disable and isEnabled.
  static constexpr int CULL_FACE = 0x0B44;
  static constexpr int BLEND = 0x0BE2;
  static constexpr int DITHER = 0x0BD0;
  static constexpr int STENCIL_TEST = 0x0B90;
  static constexpr int DEPTH_TEST = 0x0B71;
  static constexpr int SCISSOR_TEST = 0x0C11;
  static constexpr int POLYGON_OFFSET_FILL = 0x8037;
  static constexpr int SAMPLE_ALPHA_TO_COVERAGE = 0x809E;
  static constexpr int SAMPLE_COVERAGE = 0x80A0;
  // Codes that getError returns.
  static constexpr int NO_ERROR = 0;
  static constexpr int INVALID_ENUM = 0x0500;
  static constexpr int INVALID_VALUE = 0x0501;
  static constexpr int INVALID_OPERATION = 0x0502;
  static constexpr int OUT_OF_MEMORY = 0x0505;
  // Winding orders for frontFace.
  static constexpr int CW = 0x0900;
  static constexpr int CCW = 0x0901;
  static constexpr int LINE_WIDTH = 0x0B21;
  static constexpr int ALIASED_POINT_SIZE_RANGE = 0x846D;
  static constexpr int ALIASED_LINE_WIDTH_RANGE = 0x846E;
  static constexpr int CULL_FACE_MODE = 0x0B45;
  static constexpr int FRONT_FACE = 0x0B46;
  static constexpr int DEPTH_RANGE = 0x0B70;
  static constexpr int DEPTH_WRITEMASK = 0x0B72;
  static constexpr int DEPTH_CLEAR_VALUE = 0x0B73;
  static constexpr int DEPTH_FUNC = 0x0B74;
  static constexpr int STENCIL_CLEAR_VALUE = 0x0B91;
  static constexpr int STENCIL_FUNC = 0x0B92;
  static constexpr int STENCIL_FAIL = 0x0B94;
  static constexpr int STENCIL_PASS_DEPTH_FAIL = 0x0B95;
  static constexpr int STENCIL_PASS_DEPTH_PASS = 0x0B96;
  static constexpr int STENCIL_REF = 0x0B97;
  static constexpr int STENCIL_VALUE_MASK = 0x0B93;
  static constexpr int STENCIL_WRITEMASK = 0x0B98;
  static constexpr int STENCIL_BACK_FUNC = 0x8800;
  static constexpr int STENCIL_BACK_FAIL = 0x8801;
  static constexpr int STENCIL_BACK_PASS_DEPTH_FAIL = 0x8802;
  static constexpr int STENCIL_BACK_PASS_DEPTH_PASS = 0x8803;
  static constexpr int STENCIL_BACK_REF = 0x8CA3;
  static constexpr int STENCIL_BACK_VALUE_MASK = 0x8CA4;
  static constexpr int STENCIL_BACK_WRITEMASK = 0x8CA5;
  // Parameter names for getParameter. Each selects which piece of state comes back.
  static constexpr int VIEWPORT = 0x0BA2;
  static constexpr int SCISSOR_BOX = 0x0C10;
  static constexpr int COLOR_CLEAR_VALUE = 0x0C22;
  static constexpr int COLOR_WRITEMASK = 0x0C23;
  static constexpr int UNPACK_ALIGNMENT = 0x0CF5;
  static constexpr int PACK_ALIGNMENT = 0x0D05;
  static constexpr int MAX_TEXTURE_SIZE = 0x0D33;
  static constexpr int MAX_VIEWPORT_DIMS = 0x0D3A;
  static constexpr int SUBPIXEL_BITS = 0x0D50;
  static constexpr int RED_BITS = 0x0D52;
  static constexpr int GREEN_BITS = 0x0D53;
  static constexpr int BLUE_BITS = 0x0D54;
  static constexpr int ALPHA_BITS = 0x0D55;
  static constexpr int DEPTH_BITS = 0x0D56;
  static constexpr int STENCIL_BITS = 0x0D57;
  static constexpr int POLYGON_OFFSET_UNITS = 0x2A00;
  static constexpr int POLYGON_OFFSET_FACTOR = 0x8038;
  static constexpr int TEXTURE_BINDING_2D = 0x8069;
  static constexpr int SAMPLE_BUFFERS = 0x80A8;
  static constexpr int SAMPLES = 0x80A9;
  static constexpr int SAMPLE_COVERAGE_VALUE = 0x80AA;
  static constexpr int SAMPLE_COVERAGE_INVERT = 0x80AB;
  static constexpr int COMPRESSED_TEXTURE_FORMATS = 0x86A3;
  static constexpr int DONT_CARE = 0x1100;
  static constexpr int FASTEST = 0x1101;
  static constexpr int NICEST = 0x1102;
  static constexpr int GENERATE_MIPMAP_HINT = 0x8192;
  // Component types used by drawElements, vertexAttribPointer, texImage2D and readPixels.
  static constexpr int BYTE = 0x1400;
  static constexpr int UNSIGNED_BYTE = 0x1401;
  static constexpr int SHORT = 0x1402;
  static constexpr int UNSIGNED_SHORT = 0x1403;
  static constexpr int INT = 0x1404;
  static constexpr int UNSIGNED_INT = 0x1405;
  static constexpr int FLOAT = 0x1406;
  static constexpr int DEPTH_COMPONENT = 0x1902;
  static constexpr int ALPHA = 0x1906;
  static constexpr int RGB = 0x1907;
  static constexpr int RGBA = 0x1908;
  static constexpr int LUMINANCE = 0x1909;
  static constexpr int LUMINANCE_ALPHA = 0x190A;
  static constexpr int UNSIGNED_SHORT_4_4_4_4 = 0x8033;
  static constexpr int UNSIGNED_SHORT_5_5_5_1 = 0x8034;
  static constexpr int UNSIGNED_SHORT_5_6_5 = 0x8363;
  // Shader stages accepted by createShader and reported under SHADER_TYPE.
  static constexpr int FRAGMENT_SHADER = 0x8B30;
  static constexpr int VERTEX_SHADER = 0x8B31;
  static constexpr int MAX_VERTEX_ATTRIBS = 0x8869;
  static constexpr int MAX_VERTEX_UNIFORM_VECTORS = 0x8DFB;
  static constexpr int MAX_VARYING_VECTORS = 0x8DFC;
  static constexpr int MAX_COMBINED_TEXTURE_IMAGE_UNITS = 0x8B4D;
  static constexpr int MAX_VERTEX_TEXTURE_IMAGE_UNITS = 0x8B4C;
  static constexpr int MAX_TEXTURE_IMAGE_UNITS = 0x8872;
  static constexpr int MAX_FRAGMENT_UNIFORM_VECTORS = 0x8DFD;
  static constexpr int SHADER_TYPE = 0x8B4F;
  static constexpr int DELETE_STATUS = 0x8B80;
  static constexpr int LINK_STATUS = 0x8B82;
  static constexpr int VALIDATE_STATUS = 0x8B83;
  static constexpr int ATTACHED_SHADERS = 0x8B85;
  static constexpr int ACTIVE_UNIFORMS = 0x8B86;
  static constexpr int ACTIVE_ATTRIBUTES = 0x8B89;
  static constexpr int SHADING_LANGUAGE_VERSION = 0x8B8C;
  static constexpr int CURRENT_PROGRAM = 0x8B8D;
  // Comparison functions for depthFunc and stencilFunc.
  static constexpr int NEVER = 0x0200;
  static constexpr int LESS = 0x0201;
  static constexpr int EQUAL = 0x0202;
  static constexpr int LEQUAL = 0x0203;
  static constexpr int GREATER = 0x0204;
  static constexpr int NOTEQUAL = 0x0205;
  static constexpr int GEQUAL = 0x0206;
  static constexpr int ALWAYS = 0x0207;
  // Stencil actions for stencilOp and stencilOpSeparate.
  static constexpr int KEEP = 0x1E00;
  static constexpr int REPLACE = 0x1E01;
  static constexpr int INCR = 0x1E02;
  static constexpr int DECR = 0x1E03;
  static constexpr int INVERT = 0x150A;
  static constexpr int INCR_WRAP = 0x8507;
  static constexpr int DECR_WRAP = 0x8508;
  static constexpr int VENDOR = 0x1F00;
  static constexpr int RENDERER = 0x1F01;
  static constexpr int VERSION = 0x1F02;
  // Texture filter values and parameter names for texParameteri, texParameterf and
  // getTexParameter.
  static constexpr int NEAREST = 0x2600;
  static constexpr int LINEAR = 0x2601;
  static constexpr int NEAREST_MIPMAP_NEAREST = 0x2700;
  static constexpr int LINEAR_MIPMAP_NEAREST = 0x2701;
  static constexpr int NEAREST_MIPMAP_LINEAR = 0x2702;
  static constexpr int LINEAR_MIPMAP_LINEAR = 0x2703;
  static constexpr int TEXTURE_MAG_FILTER = 0x2800;
  static constexpr int TEXTURE_MIN_FILTER = 0x2801;
  static constexpr int TEXTURE_WRAP_S = 0x2802;
  static constexpr int TEXTURE_WRAP_T = 0x2803;
  // TEXTURE_CUBE_MAP_POSITIVE_X through NEGATIVE_Z are six consecutive values, so face n is
  // POSITIVE_X + n. For example, 0x8515 + 3 = 0x8518 is NEGATIVE_Y.
  static constexpr int TEXTURE_2D = 0x0DE1;
  static constexpr int TEXTURE = 0x1702;
  static constexpr int TEXTURE_CUBE_MAP = 0x8513;
  static constexpr int TEXTURE_BINDING_CUBE_MAP = 0x8514;
  static constexpr int TEXTURE_CUBE_MAP_POSITIVE_X = 0x8515;
  static constexpr int TEXTURE_CUBE_MAP_NEGATIVE_X = 0x8516;
  static constexpr int TEXTURE_CUBE_MAP_POSITIVE_Y = 0x8517;
  static constexpr int TEXTURE_CUBE_MAP_NEGATIVE_Y = 0x8518;
  static constexpr int TEXTURE_CUBE_MAP_POSITIVE_Z = 0x8519;
  static constexpr int TEXTURE_CUBE_MAP_NEGATIVE_Z = 0x851A;
  static constexpr int MAX_CUBE_MAP_TEXTURE_SIZE = 0x851C;
  // The unit constants are consecutive, so unit n is TEXTURE0 + n. For example, 0x84C0 + 5 =
  // 0x84C5 is TEXTURE5. activeTexture takes these rather than a bare n.
  static constexpr int TEXTURE0 = 0x84C0;
  static constexpr int TEXTURE1 = 0x84C1;
  static constexpr int TEXTURE2 = 0x84C2;
  static constexpr int TEXTURE3 = 0x84C3;
  static constexpr int TEXTURE4 = 0x84C4;
  static constexpr int TEXTURE5 = 0x84C5;
  static constexpr int TEXTURE6 = 0x84C6;
  static constexpr int TEXTURE7 = 0x84C7;
  static constexpr int TEXTURE8 = 0x84C8;
  static constexpr int TEXTURE9 = 0x84C9;
  static constexpr int TEXTURE10 = 0x84CA;
  static constexpr int TEXTURE11 = 0x84CB;
  static constexpr int TEXTURE12 = 0x84CC;
  static constexpr int TEXTURE13 = 0x84CD;
  static constexpr int TEXTURE14 = 0x84CE;
  static constexpr int TEXTURE15 = 0x84CF;
  static constexpr int TEXTURE16 = 0x84D0;
  static constexpr int TEXTURE17 = 0x84D1;
  static constexpr int TEXTURE18 = 0x84D2;
  static constexpr int TEXTURE19 = 0x84D3;
  static constexpr int TEXTURE20 = 0x84D4;
  static constexpr int TEXTURE21 = 0x84D5;
  static constexpr int TEXTURE22 = 0x84D6;
  static constexpr int TEXTURE23 = 0x84D7;
  static constexpr int TEXTURE24 = 0x84D8;
  static constexpr int TEXTURE25 = 0x84D9;
  static constexpr int TEXTURE26 = 0x84DA;
  static constexpr int TEXTURE27 = 0x84DB;
  static constexpr int TEXTURE28 = 0x84DC;
  static constexpr int TEXTURE29 = 0x84DD;
  static constexpr int TEXTURE30 = 0x84DE;
  static constexpr int TEXTURE31 = 0x84DF;
  // ACTIVE_TEXTURE lies just past TEXTURE31, at TEXTURE0 + 32, and names the query, not a unit.
  static constexpr int ACTIVE_TEXTURE = 0x84E0;
  // Wrap modes for TEXTURE_WRAP_S and TEXTURE_WRAP_T.
  static constexpr int REPEAT = 0x2901;
  static constexpr int CLAMP_TO_EDGE = 0x812F;
  static constexpr int MIRRORED_REPEAT = 0x8370;
  // Type codes that the active attribute and uniform queries report.
  static constexpr int FLOAT_VEC2 = 0x8B50;
  static constexpr int FLOAT_VEC3 = 0x8B51;
  static constexpr int FLOAT_VEC4 = 0x8B52;
  static constexpr int INT_VEC2 = 0x8B53;
  static constexpr int INT_VEC3 = 0x8B54;
  static constexpr int INT_VEC4 = 0x8B55;
  static constexpr int BOOL = 0x8B56;
  static constexpr int BOOL_VEC2 = 0x8B57;
  static constexpr int BOOL_VEC3 = 0x8B58;
  static constexpr int BOOL_VEC4 = 0x8B59;
  static constexpr int FLOAT_MAT2 = 0x8B5A;
  static constexpr int FLOAT_MAT3 = 0x8B5B;
  static constexpr int FLOAT_MAT4 = 0x8B5C;
  static constexpr int SAMPLER_2D = 0x8B5E;
  static constexpr int SAMPLER_CUBE = 0x8B60;
  // Parameter names for getVertexAttrib. VERTEX_ATTRIB_ARRAY_POINTER is the name used with
  // getVertexAttribOffset.
  static constexpr int VERTEX_ATTRIB_ARRAY_ENABLED = 0x8622;
  static constexpr int VERTEX_ATTRIB_ARRAY_SIZE = 0x8623;
  static constexpr int VERTEX_ATTRIB_ARRAY_STRIDE = 0x8624;
  static constexpr int VERTEX_ATTRIB_ARRAY_TYPE = 0x8625;
  static constexpr int VERTEX_ATTRIB_ARRAY_NORMALIZED = 0x886A;
  static constexpr int VERTEX_ATTRIB_ARRAY_POINTER = 0x8645;
  static constexpr int VERTEX_ATTRIB_ARRAY_BUFFER_BINDING = 0x889F;
  static constexpr int VERTEX_PROGRAM_POINT_SIZE = 0x8642;
  static constexpr int POINT_SPRITE = 0x8861;
  static constexpr int COMPILE_STATUS = 0x8B81;
  // Precision types for getShaderPrecisionFormat.
  static constexpr int LOW_FLOAT = 0x8DF0;
  static constexpr int MEDIUM_FLOAT = 0x8DF1;
  static constexpr int HIGH_FLOAT = 0x8DF2;
  static constexpr int LOW_INT = 0x8DF3;
  static constexpr int MEDIUM_INT = 0x8DF4;
  static constexpr int HIGH_INT = 0x8DF5;
  // Framebuffer and renderbuffer targets, with the renderbuffer storage formats following.
  static constexpr int FRAMEBUFFER = 0x8D40;
  static constexpr int RENDERBUFFER = 0x8D41;
  static constexpr int RGBA4 = 0x8056;
  static constexpr int RGB5_A1 = 0x8057;
  static constexpr int RGB565 = 0x8D62;
  static constexpr int DEPTH_COMPONENT16 = 0x81A5;
  static constexpr int STENCIL_INDEX = 0x1901;
  static constexpr int STENCIL_INDEX8 = 0x8D48;
  static constexpr int DEPTH_STENCIL = 0x84F9;
  static constexpr int RENDERBUFFER_WIDTH = 0x8D42;
  static constexpr int RENDERBUFFER_HEIGHT = 0x8D43;
  static constexpr int RENDERBUFFER_INTERNAL_FORMAT = 0x8D44;
  static constexpr int RENDERBUFFER_RED_SIZE = 0x8D50;
  static constexpr int RENDERBUFFER_GREEN_SIZE = 0x8D51;
  static constexpr int RENDERBUFFER_BLUE_SIZE = 0x8D52;
  static constexpr int RENDERBUFFER_ALPHA_SIZE = 0x8D53;
  static constexpr int RENDERBUFFER_DEPTH_SIZE = 0x8D54;
  static constexpr int RENDERBUFFER_STENCIL_SIZE = 0x8D55;
  static constexpr int FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE = 0x8CD0;
  static constexpr int FRAMEBUFFER_ATTACHMENT_OBJECT_NAME = 0x8CD1;
  static constexpr int FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL = 0x8CD2;
  static constexpr int FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE = 0x8CD3;
  // Attachment points for framebufferRenderbuffer and framebufferTexture2D.
  static constexpr int COLOR_ATTACHMENT0 = 0x8CE0;
  static constexpr int DEPTH_ATTACHMENT = 0x8D00;
  static constexpr int STENCIL_ATTACHMENT = 0x8D20;
  static constexpr int DEPTH_STENCIL_ATTACHMENT = 0x821A;
  static constexpr int NONE = 0;
  // Results of checkFramebufferStatus. Only FRAMEBUFFER_COMPLETE means the framebuffer can be
  // drawn to.
  static constexpr int FRAMEBUFFER_COMPLETE = 0x8CD5;
  static constexpr int FRAMEBUFFER_INCOMPLETE_ATTACHMENT = 0x8CD6;
  static constexpr int FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT = 0x8CD7;
  static constexpr int FRAMEBUFFER_INCOMPLETE_DIMENSIONS = 0x8CD9;
  static constexpr int FRAMEBUFFER_UNSUPPORTED = 0x8CDD;
  static constexpr int FRAMEBUFFER_BINDING = 0x8CA6;
  static constexpr int RENDERBUFFER_BINDING = 0x8CA7;
  static constexpr int MAX_RENDERBUFFER_SIZE = 0x84E8;
  static constexpr int INVALID_FRAMEBUFFER_OPERATION = 0x0506;
  // WebGL-only names. The UNPACK ones are pixelStorei parameters that affect later texImage2D and
  // texSubImage2D uploads.
  static constexpr int UNPACK_FLIP_Y_WEBGL = 0x9240;
  static constexpr int UNPACK_PREMULTIPLY_ALPHA_WEBGL = 0x9241;
  static constexpr int CONTEXT_LOST_WEBGL = 0x9242;
  static constexpr int UNPACK_COLORSPACE_CONVERSION_WEBGL = 0x9243;
  static constexpr int BROWSER_DEFAULT_WEBGL = 0x9244;

  // Returns a reference to the runtime type description for GL_FFI. The caller does not receive a
  // copy.
  static const rt::TypeInfo& class_info();
};

}  // namespace zerv::modules::opengl::native
