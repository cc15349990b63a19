/*
 * Gives the decompose record its runtime type. The factory builds a record from three by-name
 * arguments, and the type exposes the three references as fields, lists them, and adds a destroy
 * method.
 */
#include "renderer/math/MatrixTransform.h"

#include "renderer/math/ByName.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"

namespace calvane {

// Drops all three shared references, so nothing is held through this record after it returns.
void MatrixTransform::destroy() {
  pos = nullptr;
  rotation = nullptr;
  scale = nullptr;
}

const rt::TypeInfo& MatrixTransform::info() {
  // This is a function-local static, so it is built once on the first call and then shared by
  // every later call.
  static const rt::TypeInfo table =
      rt::TypeBuilder<MatrixTransform>("calvane.MatrixTransform")
          .factory([](const rt::Args& a) {
            return std::make_shared<MatrixTransform>(byname::object<Vector>(rt::arg(a, 0)),
                                                     byname::object<Quaternion>(rt::arg(a, 1)),
                                                     byname::object<Vector>(rt::arg(a, 2)));
          })
          .field("pos", &MatrixTransform::pos)
          .field("rotation", &MatrixTransform::rotation)
          .field("scale", &MatrixTransform::scale)
          .method("destroy", [](MatrixTransform& t, const rt::Args&) { t.destroy(); })
          .listed({"pos", "rotation", "scale"})
          .build();
  return table;
}
const rt::TypeInfo& MatrixTransform::type_info() const {
  return info();
}

}  // namespace calvane
