/*
 * Caches the function looked up for each entry point, tagged with the table's generation, and
 * calls it.
 */
#include "platform/EntryPoint.h"

#include "platform/Libs.h"
#include "platform/native/NativeEntryPoints.h"

namespace zerv::api {

rt::FunctionPtr EntryPoint::get() const {
  unsigned gen = native::NativeEntryPoints::generation();
  // A changed generation drops the cached function and looks it up again.
  if (_generation != gen) {
    _fn = Libs::load(_library, _name, _arg_count);
    _generation = gen;
  }
  return _fn;
}

rt::Value EntryPoint::call(const rt::Args& args) const {
  auto fn = get();
  if (!fn || !*fn) throw rt::TypeError("Null Function Pointer");
  // Counts outside 0 to 5 use the packed form, where all arguments arrive as one array value.
  if (_arg_count < 0 || _arg_count > 5) return (*fn)({rt::Value::array(args)});
  return (*fn)(args);
}

}  // namespace zerv::api
