/*
 * Routes every GL operation to a native entry point loaded by name into one slot per Entry. slot
 * loads the whole table on first use, and again whenever the native entry generation moves on.
 * forward first looks for the slot's typed native body and calls it with the arguments as they
 * are. Otherwise, and for every operation sent through call, the arguments are boxed as values. An
 * entry listed with argc -1 gets them packed into one array. Handles go down as their ids and byte
 * views as storage, offset and length. Results come back coerced to int, bool or string, or as raw
 * values.
 */
#include "platform/gl/GL_FFI.h"

#include <array>

#include "platform/native/GLEntryPoints.h"
#include "platform/native/NativeBridge.h"
#include "runtime/Reflect.h"

namespace zerv::modules::opengl::native {
namespace {

using E = GL_FFI::Entry;

// Row i describes Entry i, because info and slot index by the enum's value; a row added or moved
// here must match the enum. argc is passed to load_entry. -1 marks the entries whose arguments
// call packs into a single array.
const GL_FFI::EntryInfo kEntries[] = {
    {"zerv_gl_active_texture", 1},
    {"zerv_gl_attach_shader", 2},
    {"zerv_gl_bind_attrib_location", 3},
    {"zerv_gl_bind_buffer", 2},
    {"zerv_gl_bind_framebuffer", 2},
    {"zerv_gl_bind_renderbuffer", 2},
    {"zerv_gl_bind_texture", 2},
    {"zerv_gl_blend_color", 4},
    {"zerv_gl_blend_equation", 1},
    {"zerv_gl_blend_equation_separate", 2},
    {"zerv_gl_blend_func", 2},
    {"zerv_gl_blend_func_separate", 4},
    {"zerv_gl_buffer_data", 5},
    {"zerv_gl_buffer_sub_data", 5},
    {"zerv_gl_check_framebuffer_status", 1},
    {"zerv_gl_clear", 1},
    {"zerv_gl_clear_color", 4},
    {"zerv_gl_clear_depth", 1},
    {"zerv_gl_clear_stencil", 1},
    {"zerv_gl_color_mask", 4},
    {"zerv_gl_compile_shader", 1},
    {"zerv_gl_compressed_tex_image_2d", -1},
    {"zerv_gl_compressed_tex_sub_image_2d", -1},
    {"zerv_gl_copy_tex_image_2d", -1},
    {"zerv_gl_copy_tex_sub_image_2d", -1},
    {"zerv_gl_create_buffer", 0},
    {"zerv_gl_create_framebuffer", 0},
    {"zerv_gl_create_program", 0},
    {"zerv_gl_create_render_buffer", 0},
    {"zerv_gl_create_shader", 1},
    {"zerv_gl_create_texture", 0},
    {"zerv_gl_cull_face", 1},
    {"zerv_gl_delete_buffer", 1},
    {"zerv_gl_delete_framebuffer", 1},
    {"zerv_gl_delete_program", 1},
    {"zerv_gl_delete_render_buffer", 1},
    {"zerv_gl_delete_shader", 1},
    {"zerv_gl_delete_texture", 1},
    {"zerv_gl_depth_func", 1},
    {"zerv_gl_depth_mask", 1},
    {"zerv_gl_depth_range", 2},
    {"zerv_gl_detach_shader", 2},
    {"zerv_gl_disable", 1},
    {"zerv_gl_disable_vertex_attrib_array", 1},
    {"zerv_gl_draw_arrays", 3},
    {"zerv_gl_draw_elements", 4},
    {"zerv_gl_enable", 1},
    {"zerv_gl_enable_vertex_attrib_array", 1},
    {"zerv_gl_finish", 0},
    {"zerv_gl_flush", 0},
    {"zerv_gl_framebuffer_renderbuffer", 4},
    {"zerv_gl_framebuffer_texture2D", 5},
    {"zerv_gl_front_face", 1},
    {"zerv_gl_generate_mipmap", 1},
    {"zerv_gl_get_active_attrib", 2},
    {"zerv_gl_get_active_uniform", 2},
    {"zerv_gl_get_attrib_location", 2},
    {"zerv_gl_get_buffer_paramerter", 2},
    {"zerv_gl_get_context_attributes", 0},
    {"zerv_gl_get_error", 0},
    {"zerv_gl_get_framebuffer_attachment_parameter", 3},
    {"zerv_gl_get_parameter", 1},
    {"zerv_gl_get_program_info_log", 1},
    {"zerv_gl_get_program_parameter", 2},
    {"zerv_gl_get_render_buffer_parameter", 2},
    {"zerv_gl_get_shader_info_log", 1},
    {"zerv_gl_get_shader_parameter", 2},
    {"zerv_gl_get_shader_precision_format", 2},
    {"zerv_gl_get_shader_source", 1},
    {"zerv_gl_get_supported_extensions", 1},
    {"zerv_gl_get_tex_parameter", 2},
    {"zerv_gl_get_uniform", 2},
    {"zerv_gl_get_uniform_location", 2},
    {"zerv_gl_get_vertex_attrib", 2},
    {"zerv_gl_get_vertex_attrib_offset", 2},
    {"zerv_gl_hint", 2},
    {"zerv_gl_is_buffer", 1},
    {"zerv_gl_is_enabled", 1},
    {"zerv_gl_is_framebuffer", 1},
    {"zerv_gl_is_program", 1},
    {"zerv_gl_is_renderbuffer", 1},
    {"zerv_gl_is_shader", 1},
    {"zerv_gl_is_texture", 1},
    {"zerv_gl_line_width", 1},
    {"zerv_gl_link_program", 1},
    {"zerv_gl_pixel_storei", 2},
    {"zerv_gl_polygon_offset", 2},
    {"zerv_gl_read_pixels", -1},
    {"zerv_gl_renderbuffer_storage", 4},
    {"zerv_gl_sample_coverage", 2},
    {"zerv_gl_scissor", 4},
    {"zerv_gl_shader_source", 2},
    {"zerv_gl_stencil_func", 3},
    {"zerv_gl_stencil_func_separate", 4},
    {"zerv_gl_stencil_mask", 1},
    {"zerv_gl_stencil_mask_separate", 2},
    {"zerv_gl_stencil_op", 3},
    {"zerv_gl_stencil_op_separate", 4},
    {"zerv_gl_tex_image_2d", -1},
    {"zerv_gl_tex_parameterf", 3},
    {"zerv_gl_tex_parameteri", 3},
    {"zerv_gl_tex_sub_image_2d", -1},
    {"zerv_gl_uniform1f", 2},
    {"zerv_gl_uniform1fv", 4},
    {"zerv_gl_uniform1i", 2},
    {"zerv_gl_uniform1iv", 4},
    {"zerv_gl_uniform2f", 3},
    {"zerv_gl_uniform2fv", 4},
    {"zerv_gl_uniform2i", 3},
    {"zerv_gl_uniform2iv", 4},
    {"zerv_gl_uniform3f", 4},
    {"zerv_gl_uniform3fv", 4},
    {"zerv_gl_uniform3i", 4},
    {"zerv_gl_uniform3iv", 4},
    {"zerv_gl_uniform4f", 5},
    {"zerv_gl_uniform4fv", 4},
    {"zerv_gl_uniform4i", 5},
    {"zerv_gl_uniform4iv", 4},
    {"zerv_gl_uniform_matrix", -1},
    {"zerv_gl_use_program", 1},
    {"zerv_gl_validate_program", 1},
    {"zerv_gl_version", 0},
    {"zerv_gl_vertex_attrib1f", 2},
    {"zerv_gl_vertex_attrib1fv", 4},
    {"zerv_gl_vertex_attrib2f", 3},
    {"zerv_gl_vertex_attrib2fv", 4},
    {"zerv_gl_vertex_attrib3f", 4},
    {"zerv_gl_vertex_attrib3fv", 4},
    {"zerv_gl_vertex_attrib4f", 5},
    {"zerv_gl_vertex_attrib4fv", 4},
    {"zerv_gl_vertex_attrib_pointer", -1},
    {"zerv_gl_viewport", 4},
};
// Catches a row too many or too few at compile time, but not a row out of order.
static_assert(std::size(kEntries) == GL_FFI::entry_count);

// loaded and generation tell whether the slots still match the native entries. generation is the
// native value seen at the last load_all.
struct Table {
  bool loaded = false;
  unsigned generation = 0;
  // One callable per entry, in kEntries order. A slot is null after a failed load, or holds
  // whatever class_info last assigned.
  std::array<rt::Value, GL_FFI::entry_count> slots;
};
// One table for the process, made on first use.
Table& table() {
  static Table t;
  return t;
}

// args is taken by value so it can be moved into the packed array. texImage2D, for one, builds 8
// ints plus the view's 3 values, and its entry receives one argument: an array of 11.
rt::Value call(E e, rt::Args args) {
  if (GL_FFI::info(e).argc < 0) args = {rt::Value::array(std::move(args))};
  return zerv::native::call_entry(GL_FFI::slot(e), args);
}

// The native body of an entry while its slot still holds it, else null (replaced by name, a
// fake entered under its name, or failed to load). The slot's function last seen is held here,
// so its address cannot come back as another function's.
template <typename... P>
const zerv::native::GLTypedEntry<P...>* native_body(E e) {
  struct Seen {
    rt::FunctionPtr fn;
    const zerv::native::GLTypedEntry<P...>* body = nullptr;
  };
  // One array per parameter list, indexed by entry. Entries that share a parameter list share the
  // array but never a cell.
  static std::array<Seen, GL_FFI::entry_count> seen;
  const rt::Value& s = GL_FFI::slot(e);
  // A slot that holds no function has no native body: a failed load, or a non-function value
  // assigned through class_info.
  if (!s.is_function()) return nullptr;
  const rt::FunctionPtr& fn = s.as_function();
  Seen& last = seen[static_cast<int>(e)];
  // The cast runs only when the slot's function differs from the one last seen, so a repeated call
  // costs one pointer compare.
  if (last.fn != fn) {
    last.fn = fn;
    // target yields null unless the callable is a GLTypedEntry with exactly these parameter types.
    // A slot replaced by a plain function is therefore always called through values.
    last.body = fn ? fn->target<zerv::native::GLTypedEntry<P...>>() : nullptr;
  }
  return last.body;
}

// An entry point that returns nothing: its native body called with the parameters as they are,
// or whatever the slot holds now called with them as values, as before.
template <typename... P>
void forward(E e, std::type_identity_t<P>... p) {
  // On the direct path nothing is boxed. The parameter list given to forward must equal the one
  // the native body was built with, or no body is found.
  if (const auto* body = native_body<P...>(e)) return body->direct(p...);
  call(e, {rt::Value(p)...});
}

// A byte range as the entry points take it: storage (null without one), offset, length.
struct Bytes {
  // storage refers into the view, or to a static null, so a Bytes is good only while its view
  // lives. Each caller here uses it within a single call.
  const rt::Value& storage;
  int offset;
  int length;
};
Bytes bytes_of(const OptView& view) {
  // Static, so the reference handed out for an absent view stays valid after return.
  static const rt::Value none;
  if (!view) return {none, 0, 0};
  return {view->buffer, view->byteOffset, view->byteLength};
}

// One entry serves all three matrix sizes. n (2, 3 or 4) goes last, after the byte range.
void uniform_matrix(const rt::Value& location, bool transpose, const OptView& data, int n) {
  const Bytes b = bytes_of(data);
  forward<const rt::Value&, bool, const rt::Value&, int, int, int>(
      E::zerv_gl_uniform_matrix, location, transpose, b.storage, b.offset, b.length, n);
}

// Anything but a number reads as 0. For example, an entry that returns null makes createBuffer's
// handle id 0.
int as_int(const rt::Value& v) {
  return v.is_number() ? rt::Convert<int>::from(v) : 0;
}
// A bool is used as is, a number is true when nonzero, and any other value is false.
bool as_bool(const rt::Value& v) {
  return v.is_bool() ? v.as_bool() : as_int(v) != 0;
}
// A non-string result becomes an empty string, so log and source queries never answer null.
std::string as_string(const rt::Value& v) {
  return v.is_string() ? v.as_string() : std::string();
}

// The value-path counterpart of bytes_of: it appends three values, or null, 0, 0 for an absent
// view.
void push_view(rt::Args& args, const OptView& view) {
  if (view) {
    args.push_back(view->buffer);
    args.push_back(view->byteOffset);
    args.push_back(view->byteLength);
  } else {
    args.push_back(rt::Value());
    args.push_back(0);
    args.push_back(0);
  }
}

template <typename H>
int id_of(const std::shared_ptr<H>& h) {
  // A null handle goes down as 0, and an invalidated one as -1.
  return h ? h->id : 0;
}

// Arguments go in this order: head, then the view's three values, then tail. uniform2fv(l, d)
// sends l, storage, offset, length, which are the four its row lists.
void with_view(E e, rt::Args head, const OptView& view, rt::Args tail = {}) {
  push_view(head, view);
  for (auto& t : tail) head.push_back(std::move(t));
  call(e, std::move(head));
}

template <typename H>
void delete_handle(E e, const std::shared_ptr<H>& h) {
  // The native delete runs first and the handle is invalidated after it. A null handle sends 0 and
  // nothing is marked.
  call(e, {id_of(h)});
  if (h) h->set_invalidated(true);
}

template <typename H>
bool is_handle(E e, const std::shared_ptr<H>& h) {
  // A null handle, or an id of 0 or less (as after invalidation), answers false without reaching
  // native code.
  if (!h || h->id <= 0) return false;
  return as_bool(call(e, {h->id}));
}

template <typename H>
std::shared_ptr<H> create(E e, rt::Args args = {}) {
  // The new handle holds whatever id the entry returned, or 0 when it returned no number.
  return std::make_shared<H>(as_int(call(e, std::move(args))));
}

}  // namespace

GLView GLView::of(const api::buffers::ArrayBufferView& view) {
  // A view with no buffer gives null storage.
  return GLView{view.buffer ? rt::Value(view.buffer) : rt::Value(), view.byteOffset,
                view.byteLength};
}

const GL_FFI::EntryInfo& GL_FFI::info(Entry e) {
  // There is no range check: e must be a real enumerator below entry_count.
  return kEntries[static_cast<int>(e)];
}

rt::Value GL_FFI::load(const std::string& name, int argumentCount) {
  // Any exception from the loader is swallowed. The slot then holds null, and native_body finds no
  // body for it.
  try {
    return zerv::native::load_entry(name, argumentCount);
  } catch (...) {
    return {};
  }
}

void GL_FFI::load_all() {
  Table& t = table();
  // The generation is read before loading. An entry change during the load therefore mismatches on
  // the next slot call and triggers another full load.
  t.generation = zerv::native::entries_generation();
  for (int i = 0; i < entry_count; ++i) t.slots[i] = load(kEntries[i].name, kEntries[i].argc);
  t.loaded = true;
}

rt::Value& GL_FFI::slot(Entry e) {
  const Table& t = table();
  // A stale table is reloaded in full, which also drops any slot that was replaced through
  // class_info.
  if (!t.loaded || t.generation != zerv::native::entries_generation()) load_all();
  // Returned by reference, so an assignment through it replaces the entry for every later call
  // until the next reload.
  return table().slots[static_cast<int>(e)];
}

// ---- scalar operations ----
void GL_FFI::activeTexture(int texture) {
  // The parameter types written in each forward pick the native body it looks for. Changing int to
  // double here, say, means the direct path for that operation is no longer found.
  forward<int>(E::zerv_gl_active_texture, texture);
}
void GL_FFI::blendEquation(int mode) {
  forward<int>(E::zerv_gl_blend_equation, mode);
}
void GL_FFI::clear(int mask) {
  forward<int>(E::zerv_gl_clear, mask);
}
void GL_FFI::clearStencil(int s) {
  forward<int>(E::zerv_gl_clear_stencil, s);
}
void GL_FFI::cullFace(int mode) {
  forward<int>(E::zerv_gl_cull_face, mode);
}
void GL_FFI::depthFunc(int func) {
  forward<int>(E::zerv_gl_depth_func, func);
}
void GL_FFI::disable(int cap) {
  forward<int>(E::zerv_gl_disable, cap);
}
void GL_FFI::disableVertexAttribArray(int index) {
  forward<int>(E::zerv_gl_disable_vertex_attrib_array, index);
}
void GL_FFI::enable(int cap) {
  forward<int>(E::zerv_gl_enable, cap);
}
void GL_FFI::enableVertexAttribArray(int index) {
  forward<int>(E::zerv_gl_enable_vertex_attrib_array, index);
}
void GL_FFI::frontFace(int mode) {
  forward<int>(E::zerv_gl_front_face, mode);
}
void GL_FFI::generateMipmap(int target) {
  forward<int>(E::zerv_gl_generate_mipmap, target);
}
void GL_FFI::stencilMask(int mask) {
  forward<int>(E::zerv_gl_stencil_mask, mask);
}
void GL_FFI::clearDepth(double depth) {
  // Float arguments such as depth and width go down as double, on both paths.
  forward<double>(E::zerv_gl_clear_depth, depth);
}
void GL_FFI::lineWidth(double width) {
  forward<double>(E::zerv_gl_line_width, width);
}
void GL_FFI::depthMask(bool flag) {
  forward<bool>(E::zerv_gl_depth_mask, flag);
}
void GL_FFI::blendEquationSeparate(int modeRGB, int modeAlpha) {
  forward<int, int>(E::zerv_gl_blend_equation_separate, modeRGB, modeAlpha);
}
void GL_FFI::blendFunc(int sfactor, int dfactor) {
  forward<int, int>(E::zerv_gl_blend_func, sfactor, dfactor);
}
void GL_FFI::hint(int target, int mode) {
  forward<int, int>(E::zerv_gl_hint, target, mode);
}
void GL_FFI::pixelStorei(int pname, int param) {
  forward<int, int>(E::zerv_gl_pixel_storei, pname, param);
}
void GL_FFI::stencilMaskSeparate(int face, int mask) {
  forward<int, int>(E::zerv_gl_stencil_mask_separate, face, mask);
}
void GL_FFI::depthRange(double zNear, double zFar) {
  forward<double, double>(E::zerv_gl_depth_range, zNear, zFar);
}
void GL_FFI::polygonOffset(double factor, double units) {
  forward<double, double>(E::zerv_gl_polygon_offset, factor, units);
}
void GL_FFI::sampleCoverage(double value, bool invert) {
  forward<double, bool>(E::zerv_gl_sample_coverage, value, invert);
}
void GL_FFI::drawArrays(int mode, int first, int count) {
  forward<int, int, int>(E::zerv_gl_draw_arrays, mode, first, count);
}
void GL_FFI::stencilFunc(int func, int ref, int mask) {
  forward<int, int, int>(E::zerv_gl_stencil_func, func, ref, mask);
}
void GL_FFI::stencilOp(int fail, int zfail, int zpass) {
  forward<int, int, int>(E::zerv_gl_stencil_op, fail, zfail, zpass);
}
void GL_FFI::texParameteri(int target, int pname, int param) {
  forward<int, int, int>(E::zerv_gl_tex_parameteri, target, pname, param);
}
void GL_FFI::texParameterf(int target, int pname, double param) {
  forward<int, int, double>(E::zerv_gl_tex_parameterf, target, pname, param);
}
void GL_FFI::blendFuncSeparate(int srcRGB, int dstRGB, int srcAlpha, int dstAlpha) {
  forward<int, int, int, int>(E::zerv_gl_blend_func_separate, srcRGB, dstRGB, srcAlpha, dstAlpha);
}
void GL_FFI::drawElements(int mode, int count, int type, int offset) {
  // offset goes down as a plain int, like the other three arguments.
  forward<int, int, int, int>(E::zerv_gl_draw_elements, mode, count, type, offset);
}
void GL_FFI::renderbufferStorage(int target, int internalformat, int width, int height) {
  forward<int, int, int, int>(E::zerv_gl_renderbuffer_storage, target, internalformat, width, height);
}
void GL_FFI::scissor(int x, int y, int width, int height) {
  forward<int, int, int, int>(E::zerv_gl_scissor, x, y, width, height);
}
void GL_FFI::stencilFuncSeparate(int face, int func, int ref, int mask) {
  forward<int, int, int, int>(E::zerv_gl_stencil_func_separate, face, func, ref, mask);
}
void GL_FFI::stencilOpSeparate(int face, int fail, int zfail, int zpass) {
  forward<int, int, int, int>(E::zerv_gl_stencil_op_separate, face, fail, zfail, zpass);
}
void GL_FFI::viewport(int x, int y, int width, int height) {
  forward<int, int, int, int>(E::zerv_gl_viewport, x, y, width, height);
}
void GL_FFI::blendColor(double red, double green, double blue, double alpha) {
  forward<double, double, double, double>(E::zerv_gl_blend_color, red, green, blue, alpha);
}
void GL_FFI::clearColor(double red, double green, double blue, double alpha) {
  forward<double, double, double, double>(E::zerv_gl_clear_color, red, green, blue, alpha);
}
void GL_FFI::colorMask(bool red, bool green, bool blue, bool alpha) {
  forward<bool, bool, bool, bool>(E::zerv_gl_color_mask, red, green, blue, alpha);
}
void GL_FFI::finish() {
  // An empty parameter list: the direct body takes no arguments, and the value path sends an empty
  // list.
  forward<>(E::zerv_gl_finish);
}
void GL_FFI::flush() {
  forward<>(E::zerv_gl_flush);
}
void GL_FFI::vertexAttrib1f(int index, double x) {
  forward<int, double>(E::zerv_gl_vertex_attrib1f, index, x);
}
void GL_FFI::vertexAttrib2f(int index, double x, double y) {
  forward<int, double, double>(E::zerv_gl_vertex_attrib2f, index, x, y);
}
void GL_FFI::vertexAttrib3f(int index, double x, double y, double z) {
  forward<int, double, double, double>(E::zerv_gl_vertex_attrib3f, index, x, y, z);
}
void GL_FFI::vertexAttrib4f(int index, double x, double y, double z, double w) {
  forward<int, double, double, double, double>(E::zerv_gl_vertex_attrib4f, index, x, y, z, w);
}
void GL_FFI::uniform1f(const rt::Value& location, double x) {
  forward<const rt::Value&, double>(E::zerv_gl_uniform1f, location, x);
}
void GL_FFI::uniform2f(const rt::Value& location, double x, double y) {
  forward<const rt::Value&, double, double>(E::zerv_gl_uniform2f, location, x, y);
}
void GL_FFI::uniform3f(const rt::Value& location, double x, double y, double z) {
  forward<const rt::Value&, double, double, double>(E::zerv_gl_uniform3f, location, x, y, z);
}
void GL_FFI::uniform4f(const rt::Value& location, double x, double y, double z, double w) {
  forward<const rt::Value&, double, double, double, double>(E::zerv_gl_uniform4f, location, x, y, z, w);
}
void GL_FFI::uniform1i(const rt::Value& location, int x) {
  forward<const rt::Value&, int>(E::zerv_gl_uniform1i, location, x);
}
void GL_FFI::uniform2i(const rt::Value& location, int x, int y) {
  forward<const rt::Value&, int, int>(E::zerv_gl_uniform2i, location, x, y);
}
void GL_FFI::uniform3i(const rt::Value& location, int x, int y, int z) {
  forward<const rt::Value&, int, int, int>(E::zerv_gl_uniform3i, location, x, y, z);
}
void GL_FFI::uniform4i(const rt::Value& location, int x, int y, int z, int w) {
  forward<const rt::Value&, int, int, int, int>(E::zerv_gl_uniform4i, location, x, y, z, w);
}
void GL_FFI::copyTexImage2D(int target, int level, int internalformat, int x, int y, int width,
                            int height, int border) {
  // Listed with argc -1. The direct path takes the 8 ints, and the value path packs them into one
  // array.
  forward<int, int, int, int, int, int, int, int>(E::zerv_gl_copy_tex_image_2d, target, level, internalformat, x, y, width, height, border);
}
void GL_FFI::copyTexSubImage2D(int target, int level, int xoffset, int yoffset, int x, int y,
                               int width, int height) {
  forward<int, int, int, int, int, int, int, int>(E::zerv_gl_copy_tex_sub_image_2d, target, level, xoffset, yoffset, x, y, width, height);
}
void GL_FFI::vertexAttribPointer(int index, int size, int type, bool normalized, int stride,
                                 int offset) {
  // Also argc -1, so without a native body the six values arrive as one array.
  forward<int, int, int, bool, int, int>(E::zerv_gl_vertex_attrib_pointer, index, size, type, normalized, stride, offset);
}

// ---- view operations ----
void GL_FFI::bufferData(int target, const OptView& data, int usage) {
  // Five values, with the usage after the byte range. An absent view sends null storage with 0 and
  // 0.
  const Bytes b = bytes_of(data);
  forward<int, const rt::Value&, int, int, int>(E::zerv_gl_buffer_data, target, b.storage,
                                                  b.offset, b.length, usage);
}
void GL_FFI::bufferSubData(int target, int offset, const OptView& data) {
  const Bytes b = bytes_of(data);
  // Here offset is the destination offset in the bound buffer, and it goes before the byte range.
  forward<int, int, const rt::Value&, int, int>(E::zerv_gl_buffer_sub_data, target, offset,
                                                  b.storage, b.offset, b.length);
}
void GL_FFI::uniform1fv(const rt::Value& l, const OptView& d) {
  // The vector forms go through with_view and call only, never the direct path.
  with_view(E::zerv_gl_uniform1fv, {l}, d);
}
void GL_FFI::uniform2fv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform2fv, {l}, d);
}
void GL_FFI::uniform3fv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform3fv, {l}, d);
}
void GL_FFI::uniform4fv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform4fv, {l}, d);
}
void GL_FFI::uniform1iv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform1iv, {l}, d);
}
void GL_FFI::uniform2iv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform2iv, {l}, d);
}
void GL_FFI::uniform3iv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform3iv, {l}, d);
}
void GL_FFI::uniform4iv(const rt::Value& l, const OptView& d) {
  with_view(E::zerv_gl_uniform4iv, {l}, d);
}
void GL_FFI::vertexAttrib1fv(int i, const OptView& v) {
  with_view(E::zerv_gl_vertex_attrib1fv, {i}, v);
}
void GL_FFI::vertexAttrib2fv(int i, const OptView& v) {
  with_view(E::zerv_gl_vertex_attrib2fv, {i}, v);
}
void GL_FFI::vertexAttrib3fv(int i, const OptView& v) {
  with_view(E::zerv_gl_vertex_attrib3fv, {i}, v);
}
void GL_FFI::vertexAttrib4fv(int i, const OptView& v) {
  with_view(E::zerv_gl_vertex_attrib4fv, {i}, v);
}
void GL_FFI::uniformMatrix2fv(const rt::Value& l, bool transpose, const OptView& d) {
  // 2 is the matrix size, read by the shared entry.
  uniform_matrix(l, transpose, d, 2);
}
void GL_FFI::uniformMatrix3fv(const rt::Value& l, bool transpose, const OptView& d) {
  uniform_matrix(l, transpose, d, 3);
}
void GL_FFI::uniformMatrix4fv(const rt::Value& l, bool transpose, const OptView& d) {
  uniform_matrix(l, transpose, d, 4);
}
void GL_FFI::texImage2D(int target, int level, int internalformat, int width, int height,
                        int border, int format, int type, const OptView& pixels) {
  // Eight ints and the pixel view's three values, packed into one array because the row says -1.
  with_view(E::zerv_gl_tex_image_2d,
            {target, level, internalformat, width, height, border, format, type}, pixels);
}
void GL_FFI::texSubImage2D(int target, int level, int xoffset, int yoffset, int width, int height,
                           int format, int type, const OptView& pixels) {
  with_view(E::zerv_gl_tex_sub_image_2d,
            {target, level, xoffset, yoffset, width, height, format, type}, pixels);
}
void GL_FFI::compressedTexImage2D(int target, int level, int internalformat, int width, int height,
                                  int border, const OptView& data) {
  // Six ints before the data view, packed the same way.
  with_view(E::zerv_gl_compressed_tex_image_2d,
            {target, level, internalformat, width, height, border}, data);
}
void GL_FFI::compressedTexSubImage2D(int target, int level, int xoffset, int yoffset, int width,
                                     int height, int format, const OptView& data) {
  with_view(E::zerv_gl_compressed_tex_sub_image_2d,
            {target, level, xoffset, yoffset, width, height, format}, data);
}
void GL_FFI::readPixels(int x, int y, int width, int height, int format, int type,
                        const OptView& pixels) {
  // Six ints, then the view's storage, offset and length, packed into one array.
  with_view(E::zerv_gl_read_pixels, {x, y, width, height, format, type}, pixels);
}

// ---- handle operations ----
void GL_FFI::bindBuffer(int target, const std::shared_ptr<GLBuffer>& b) {
  // id_of lets a null handle through as 0. The program and shader calls below read ->id directly,
  // so they need a handle.
  forward<int, int>(E::zerv_gl_bind_buffer, target, id_of(b));
}
void GL_FFI::bindFramebuffer(int target, const std::shared_ptr<GLFramebuffer>& f) {
  forward<int, int>(E::zerv_gl_bind_framebuffer, target, id_of(f));
}
void GL_FFI::bindRenderbuffer(int target, const std::shared_ptr<GLRenderbuffer>& r) {
  forward<int, int>(E::zerv_gl_bind_renderbuffer, target, id_of(r));
}
void GL_FFI::bindTexture(int target, const std::shared_ptr<GLTexture>& t) {
  forward<int, int>(E::zerv_gl_bind_texture, target, id_of(t));
}
void GL_FFI::useProgram(const std::shared_ptr<GLProgram>& p) {
  // A null program goes down as 0.
  forward<int>(E::zerv_gl_use_program, id_of(p));
}
void GL_FFI::attachShader(const std::shared_ptr<GLProgram>& p, const std::shared_ptr<GLShader>& s) {
  // The shader is recorded before the native call, so getAttachedShaders lists it even if that
  // call throws. detachShader leaves the list as it is.
  p->shaders.push_back(s);
  call(E::zerv_gl_attach_shader, {p->id, s->id});
}
void GL_FFI::detachShader(const std::shared_ptr<GLProgram>& p, const std::shared_ptr<GLShader>& s) {
  forward<int, int>(E::zerv_gl_detach_shader, p->id, s->id);
}
void GL_FFI::bindAttribLocation(const std::shared_ptr<GLProgram>& p, int index,
                                const std::string& name) {
  // Operations with a string argument always go through call, never the direct path.
  call(E::zerv_gl_bind_attrib_location, {p->id, index, name});
}
void GL_FFI::compileShader(const std::shared_ptr<GLShader>& s) {
  // Needs a non-null shader handle, since its id is read directly.
  forward<int>(E::zerv_gl_compile_shader, s->id);
}
void GL_FFI::linkProgram(const std::shared_ptr<GLProgram>& p) {
  forward<int>(E::zerv_gl_link_program, p->id);
}
void GL_FFI::validateProgram(const std::shared_ptr<GLProgram>& p) {
  forward<int>(E::zerv_gl_validate_program, p->id);
}
void GL_FFI::shaderSource(const std::shared_ptr<GLShader>& s, const std::string& source) {
  call(E::zerv_gl_shader_source, {s->id, source});
}
void GL_FFI::framebufferRenderbuffer(int target, int attachment, int renderbuffertarget,
                                     const std::shared_ptr<GLRenderbuffer>& r) {
  // Needs a non-null renderbuffer handle, since its id is read directly.
  forward<int, int, int, int>(E::zerv_gl_framebuffer_renderbuffer, target, attachment, renderbuffertarget, r->id);
}
void GL_FFI::framebufferTexture2D(int target, int attachment, int textarget,
                                  const std::shared_ptr<GLTexture>& t, int level) {
  forward<int, int, int, int, int>(E::zerv_gl_framebuffer_texture2D, target, attachment, textarget, t->id, level);
}
void GL_FFI::deleteBuffer(const std::shared_ptr<GLBuffer>& h) {
  // Afterwards the handle's id is -1, and isBuffer answers false for it without a native call.
  delete_handle(E::zerv_gl_delete_buffer, h);
}
void GL_FFI::deleteFramebuffer(const std::shared_ptr<GLFramebuffer>& h) {
  delete_handle(E::zerv_gl_delete_framebuffer, h);
}
void GL_FFI::deleteProgram(const std::shared_ptr<GLProgram>& h) {
  delete_handle(E::zerv_gl_delete_program, h);
}
void GL_FFI::deleteRenderbuffer(const std::shared_ptr<GLRenderbuffer>& h) {
  delete_handle(E::zerv_gl_delete_render_buffer, h);
}
void GL_FFI::deleteShader(const std::shared_ptr<GLShader>& h) {
  delete_handle(E::zerv_gl_delete_shader, h);
}
void GL_FFI::deleteTexture(const std::shared_ptr<GLTexture>& h) {
  delete_handle(E::zerv_gl_delete_texture, h);
}
bool GL_FFI::isBuffer(const std::shared_ptr<GLBuffer>& h) {
  return is_handle(E::zerv_gl_is_buffer, h);
}
bool GL_FFI::isFramebuffer(const std::shared_ptr<GLFramebuffer>& h) {
  return is_handle(E::zerv_gl_is_framebuffer, h);
}
bool GL_FFI::isProgram(const std::shared_ptr<GLProgram>& h) {
  return is_handle(E::zerv_gl_is_program, h);
}
bool GL_FFI::isRenderbuffer(const std::shared_ptr<GLRenderbuffer>& h) {
  return is_handle(E::zerv_gl_is_renderbuffer, h);
}
bool GL_FFI::isShader(const std::shared_ptr<GLShader>& h) {
  return is_handle(E::zerv_gl_is_shader, h);
}
bool GL_FFI::isTexture(const std::shared_ptr<GLTexture>& h) {
  return is_handle(E::zerv_gl_is_texture, h);
}
std::shared_ptr<GLBuffer> GL_FFI::createBuffer() {
  // Wraps the id the native side returned in a new handle that nothing else holds yet.
  return create<GLBO>(E::zerv_gl_create_buffer);
}
std::shared_ptr<GLFramebuffer> GL_FFI::createFramebuffer() {
  return create<GLFBO>(E::zerv_gl_create_framebuffer);
}
std::shared_ptr<GLProgram> GL_FFI::createProgram() {
  return create<GLPO>(E::zerv_gl_create_program);
}
std::shared_ptr<GLRenderbuffer> GL_FFI::createRenderbuffer() {
  return create<GLRBO>(E::zerv_gl_create_render_buffer);
}
std::shared_ptr<GLTexture> GL_FFI::createTexture() {
  return create<GLTO>(E::zerv_gl_create_texture);
}
std::shared_ptr<GLShader> GL_FFI::createShader(int type) {
  // The shader type is the only argument, matching the row's argc of 1.
  return create<GLSO>(E::zerv_gl_create_shader, {type});
}

// ---- queries ----
int GL_FFI::checkFramebufferStatus(int target) {
  // Queries coerce the entry's result, so a non-number gives 0.
  return as_int(call(E::zerv_gl_check_framebuffer_status, {target}));
}
int GL_FFI::getError() {
  return as_int(call(E::zerv_gl_get_error, {}));
}
int GL_FFI::getAttribLocation(const std::shared_ptr<GLProgram>& p, const std::string& name) {
  // The attribute name is passed as a string value after the program's id.
  return as_int(call(E::zerv_gl_get_attrib_location, {p->id, name}));
}
int GL_FFI::getProgramParameter(const std::shared_ptr<GLProgram>& p, int pname) {
  return as_int(call(E::zerv_gl_get_program_parameter, {p->id, pname}));
}
int GL_FFI::getShaderParameter(const std::shared_ptr<GLShader>& s, int pname) {
  return as_int(call(E::zerv_gl_get_shader_parameter, {s->id, pname}));
}
int GL_FFI::getVertexAttribOffset(int index, int pname) {
  return as_int(call(E::zerv_gl_get_vertex_attrib_offset, {index, pname}));
}
bool GL_FFI::isEnabled(int cap) {
  // A numeric result counts as true when nonzero.
  return as_bool(call(E::zerv_gl_is_enabled, {cap}));
}
std::string GL_FFI::getProgramInfoLog(const std::shared_ptr<GLProgram>& p) {
  // A non-string result gives an empty log.
  return as_string(call(E::zerv_gl_get_program_info_log, {p->id}));
}
std::string GL_FFI::getShaderInfoLog(const std::shared_ptr<GLShader>& s) {
  return as_string(call(E::zerv_gl_get_shader_info_log, {s->id}));
}
std::string GL_FFI::getShaderSource(const std::shared_ptr<GLShader>& s) {
  return as_string(call(E::zerv_gl_get_shader_source, {s->id}));
}
std::string GL_FFI::versionString() {
  return as_string(call(E::zerv_gl_version, {}));
}
rt::Value GL_FFI::getActiveAttrib(const std::shared_ptr<GLProgram>& p, int index) {
  // Structured results come back as the entry returns them, unconverted; null stays null.
  return call(E::zerv_gl_get_active_attrib, {p->id, index});
}
rt::Value GL_FFI::getActiveUniform(const std::shared_ptr<GLProgram>& p, int index) {
  return call(E::zerv_gl_get_active_uniform, {p->id, index});
}
rt::Value GL_FFI::getUniformLocation(const std::shared_ptr<GLProgram>& p, const std::string& name) {
  // The location is kept as a raw value and later passed straight back to the uniform calls.
  return call(E::zerv_gl_get_uniform_location, {p->id, name});
}
rt::Value GL_FFI::getUniform(const std::shared_ptr<GLProgram>& p, const rt::Value& location) {
  return call(E::zerv_gl_get_uniform, {p->id, location});
}
rt::Value GL_FFI::getBufferParameter(int target, int pname) {
  return call(E::zerv_gl_get_buffer_paramerter, {target, pname});
}
rt::Value GL_FFI::getRenderbufferParameter(int target, int pname) {
  return call(E::zerv_gl_get_render_buffer_parameter, {target, pname});
}
rt::Value GL_FFI::getFramebufferAttachmentParameter(int target, int attachment, int pname) {
  return call(E::zerv_gl_get_framebuffer_attachment_parameter, {target, attachment, pname});
}
rt::Value GL_FFI::getParameter(int pname) {
  return call(E::zerv_gl_get_parameter, {pname});
}
rt::Value GL_FFI::getShaderPrecisionFormat(int shadertype, int precisiontype) {
  return call(E::zerv_gl_get_shader_precision_format, {shadertype, precisiontype});
}
rt::Value GL_FFI::getTexParameter(int target, int pname) {
  return call(E::zerv_gl_get_tex_parameter, {target, pname});
}
rt::Value GL_FFI::getVertexAttrib(int index, int pname) {
  return call(E::zerv_gl_get_vertex_attrib, {index, pname});
}
rt::Value GL_FFI::getContextAttributes() {
  return call(E::zerv_gl_get_context_attributes, {});
}
std::vector<std::string> GL_FFI::getSupportedExtensions() {
  rt::Value names = rt::Value::array();
  // The entry is given an empty array, and the names are read from it after the call. An item that
  // is not a string becomes an empty string.
  call(E::zerv_gl_get_supported_extensions, {names});
  std::vector<std::string> out;
  for (const auto& n : *names.as_array()) out.push_back(as_string(n));
  return out;
}

std::vector<std::shared_ptr<GLShader>>& GL_FFI::getAttachedShaders(
    const std::shared_ptr<GLProgram>& program) {
  // Returns the program's own list by reference, so a change through it changes what the program
  // records.
  return program->shaders;
}
rt::Value GL_FFI::getExtension(const std::string&) {
  // Answers null for every name.
  return {};
}

const rt::TypeInfo& GL_FFI::class_info() {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<rt::Object> b("zerv.modules.opengl.native.GL_FFI");
    // The slots by name: a get answers the loaded callable, a set replaces it.
    for (int i = 0; i < entry_count; ++i) {
      const Entry e = static_cast<Entry>(i);
      // With an argument, the slot is replaced by it and then returned. Without one, the slot is
      // only read, which loads the table on first use.
      b.static_fn(kEntries[i].name, [e](const rt::Args& a) {
        if (!a.empty()) slot(e) = a[0];
        return slot(e);
      });
    }
    b.static_fn("load", [](const rt::Args& a) {
      // Loads one entry and returns it without storing it in any slot. A failed load answers null.
      return load(rt::Convert<std::string>::from(rt::arg(a, 0)),
                  rt::Convert<int>::from(rt::arg(a, 1)));
    });
    // These two are also offered by name, with their results coerced as in the queries above.
    b.static_fn("versionString", [](const rt::Args&) { return rt::Value(versionString()); });
    b.static_fn("getError", [](const rt::Args&) { return rt::Value(getError()); });
    return b.build();
  }();
  return info;
}

}  // namespace zerv::modules::opengl::native
