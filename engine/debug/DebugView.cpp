/*
 * Registers the debug view hooks in the runtime type table, on top of the one from `Objects`, so
 * the debug service and scripts can call each hook by name. Mouse and key hooks receive their
 * first argument converted to the event type. `onwindowsized` receives a plain record, and the
 * other methods take no arguments.
 */
#include "engine/debug/DebugView.h"

#include "runtime/Reflect.h"

namespace vesk::debug {

namespace {
// A hook by name: the argument is the event record as an object (a missing one is null).
template <typename E, void (DebugView::*Hook)(const std::shared_ptr<E>&)>
void call_hook(DebugView& v, const rt::Args& a) {
  (v.*Hook)(rt::Convert<std::shared_ptr<E>>::from(rt::arg(a, 0)));
}
}  // namespace

// Built once, on the first call. The `Objects` table is passed as the parent, so fields and
// methods of `Objects` stay reachable on a view.
const rt::TypeInfo& DebugView::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DebugView>("vesk.debug.DebugView", &Objects::type_table())
          .factory([](const rt::Args&) { return std::make_shared<DebugView>(); })
          .field("visible", &DebugView::visible)
          .method("refresh", [](DebugView& v, const rt::Args&) { v.refresh(); })
          .method("process", [](DebugView& v, const rt::Args&) { v.process(); })
          .method("onmousedown", call_hook<MouseEvent, &DebugView::onmousedown>)
          .method("onmousewheel", call_hook<MouseEvent, &DebugView::onmousewheel>)
          .method("onmouseup", call_hook<MouseEvent, &DebugView::onmouseup>)
          .method("onmousemove", call_hook<MouseEvent, &DebugView::onmousemove>)
          .method("onkeydown", call_hook<KeyEvent, &DebugView::onkeydown>)
          .method("onkeyup", call_hook<KeyEvent, &DebugView::onkeyup>)
          .method("onwindowsized",
                  [](DebugView& v, const rt::Args& a) {
                    // The window-size event is passed as a record rather than an event object. A
                    // missing argument converts to a null record.
                    v.onwindowsized(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
                  })
          .method("create", [](DebugView& v, const rt::Args&) { v.create(); })
          .method("show", [](DebugView& v, const rt::Args&) { v.show(); })
          .method("hide", [](DebugView& v, const rt::Args&) { v.hide(); })
          .listed({"visible"})
          .build();
  // Subclasses register their own tables with this one as parent, so overridden hooks are found
  // under the same names.
  return info;
}

// Every instance reports the same static table.
const rt::TypeInfo& DebugView::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
