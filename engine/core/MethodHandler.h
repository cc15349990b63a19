#pragma once
// The handler helpers sit beside the emitter in the renderer layer, which uses them itself.
#include "renderer/events/MethodHandler.h"
