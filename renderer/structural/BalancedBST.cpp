#include "renderer/structural/BalancedBST.h"

#include "platform/native/NativeBridge.h"

namespace vesk::structural {

// A tree without a comparison fails as any call of a missing function does.
void missing_compare() {
  throw zerv::native::NullFunctionPointer();
}

}  // namespace vesk::structural
