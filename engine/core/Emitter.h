#pragma once
// The emitter sits in the renderer layer, whose text geometry announces its layouts on one.
#include "renderer/events/Emitter.h"
