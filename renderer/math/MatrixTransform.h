#pragma once
// calvane::MatrixTransform: the record a matrix's decompose fills: shared references to a
// position, a rotation and a scale. Each matrix keeps and reuses one.
#include <memory>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane {

class MatrixTransform : public rt::Object {
 public:
  std::shared_ptr<Vector> pos;
  std::shared_ptr<Quaternion> rotation;
  std::shared_ptr<Vector> scale;

  MatrixTransform(std::shared_ptr<Vector> pos, std::shared_ptr<Quaternion> rotation,
                  std::shared_ptr<Vector> scale)
      : pos(std::move(pos)), rotation(std::move(rotation)), scale(std::move(scale)) {}
  void destroy();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
