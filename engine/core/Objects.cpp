/*
 * Gives an emitter a string name and id that scripts can read and write as fields, as properties
 * and as methods through its reflected type. The constructor writes the fields directly. _identify
 * sends the same values through the virtual setters, for subclasses that need to see them. Both
 * replace an empty id with fresh_id().
 */
#include "engine/core/Objects.h"

#include "engine/core/ID.h"
#include "runtime/Reflect.h"

namespace vesk {

Objects::Objects(const std::string& name_, const std::string& id_) {
  // These are plain assignments, so no set_name or set_id override runs here, not even in a
  // subclass.
  name = name_;
  id = id_.empty() ? fresh_id() : id_;
}

void Objects::_identify(const std::string& name_, const std::string& id_) {
  set_name(name_);
  set_id(id_.empty() ? fresh_id() : id_);
}

// Each setter returns the value it stored, and the script methods hand that value back as their
// result.
std::string Objects::set_name(const std::string& value) { return name = value; }
std::string Objects::set_id(const std::string& value) { return id = value; }
std::string Objects::get_name() const { return name; }
std::string Objects::get_id() const { return id; }

const rt::TypeInfo& Objects::type_table() {
  // Built once, on the first call, with Emitter's table as its parent.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Objects>("vesk.Objects", &Emitter::type_table())
          .factory([](const rt::Args& a) {
            // Arguments 0 and 1 become the name and id, so an absent or empty id argument gets a
            // fresh id.
            return std::make_shared<Objects>(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                             rt::Convert<std::string>::from(rt::arg(a, 1)));
          })
          .field("id", &Objects::id)
          .field("name", &Objects::name)
          .property("name", &Objects::get_name, &Objects::set_name)
          .property("id", &Objects::get_id, &Objects::set_id)
          .method("get_name", [](Objects& o, const rt::Args&) { return rt::Value(o.get_name()); })
          .method("set_name",
                  [](Objects& o, const rt::Args& a) {
                    return rt::Value(o.set_name(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("get_id", [](Objects& o, const rt::Args&) { return rt::Value(o.get_id()); })
          .method("set_id",
                  [](Objects& o, const rt::Args& a) {
                    return rt::Value(o.set_id(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .listed({"id", "name"})
          .build();
  return info;
}

const rt::TypeInfo& Objects::type_info() const { return type_table(); }

}  // namespace vesk
