#pragma once
// The OpenAL context interface (ALC) of the platform layer, as statics only: the constants,
// one call per ALC function, the texts of the error codes and one entry-point slot per native
// ("alzt_" + the function's full name). Devices and contexts are opaque handles, a number or
// null for none, passed through unread.
#include <string>
#include <vector>

#include "platform/EntryPoint.h"
#include "runtime/Value.h"

#define ZERV_ALC_NATIVES(X)                                                                 \
  X(alcCreateContext, 2)                                                                    \
  X(alcMakeContextCurrent, 1)                                                               \
  X(alcProcessContext, 1)                                                                   \
  X(alcSuspendContext, 1) X(alcDestroyContext, 1) X(alcGetCurrentContext, 0)                \
      X(alcGetContextsDevice, 1) X(alcOpenDevice, 1) X(alcCloseDevice, 1) X(alcGetError, 1) \
          X(alcGetString, 2) X(alcGetIntegerv, 3)

namespace zerv::modules::openal {

class ALC {
 public:
  static constexpr int FALSE = 0;
  static constexpr int TRUE = 1;
  static constexpr int FREQUENCY = 0x1007;
  static constexpr int REFRESH = 0x1008;
  static constexpr int SYNC = 0x1009;
  static constexpr int MONO_SOURCES = 0x1010;
  static constexpr int STEREO_SOURCES = 0x1011;
  static constexpr int NO_ERROR = 0;
  static constexpr int INVALID_DEVICE = 0xA001;
  static constexpr int INVALID_CONTEXT = 0xA002;
  static constexpr int INVALID_ENUM = 0xA003;
  static constexpr int INVALID_VALUE = 0xA004;
  static constexpr int OUT_OF_MEMORY = 0xA005;
  static constexpr int ATTRIBUTES_SIZE = 0x1002;
  static constexpr int ALL_ATTRIBUTES = 0x1003;
  static constexpr int DEFAULT_DEVICE_SPECIFIER = 0x1004;
  static constexpr int DEVICE_SPECIFIER = 0x1005;
  static constexpr int EXTENSIONS = 0x1006;
  static constexpr int ENUMERATE_ALL_EXT = 1;
  static constexpr int DEFAULT_ALL_DEVICES_SPECIFIER = 0x1012;
  static constexpr int ALL_DEVICES_SPECIFIER = 0x1013;

  // A null attribute list creates the context with OpenAL's defaults; a list given must end
  // with the 0 OpenAL requires.
  static rt::Value createContext(const rt::Value& device, const rt::Value& attributes);
  static bool makeContextCurrent(const rt::Value& context);
  static void processContext(const rt::Value& context);
  static void suspendContext(const rt::Value& context);
  static void destroyContext(const rt::Value& context);
  static rt::Value getCurrentContext();
  static rt::Value getContextsDevice(const rt::Value& context);
  // Null: the default device.
  static rt::Value openDevice(const rt::Value& name);
  static bool closeDevice(const rt::Value& device);
  static int getError(const rt::Value& device);
  static std::string getString(const rt::Value& device, int param);
  static std::vector<int> getIntegerv(const rt::Value& device, int param, int size);
  static std::string getErrorMeaning(int code);

  static const std::string INVALID_DEVICE_MEANING;
  static const std::string INVALID_CONTEXT_MEANING;
  static const std::string INVALID_ENUM_MEANING;
  static const std::string INVALID_VALUE_MEANING;
  static const std::string OUT_OF_MEMORY_MEANING;
  static const std::string NO_ERROR_MEANING;

#define ZERV_ALC_SLOT(name, count) static api::EntryPoint alzt_##name;
  ZERV_ALC_NATIVES(ZERV_ALC_SLOT)
#undef ZERV_ALC_SLOT
};

}  // namespace zerv::modules::openal
