#pragma once
// The pool of the objects every frame reads for each drawn thing: geometries with their pack
// marks and render states, transforms, their placement records and matrices, and the positions
// a frame writes. Made from here, one sprite's lie together and the next sprite's right after
// them, instead of between the vertex objects, colours, rotations and scales made at the same
// time, which a frame of moving sprites never reads. A frame reads as many lines as before, but
// close together, which the memory system's own look-ahead follows.
#include <memory>
#include <utility>

#include "runtime/Pool.h"

namespace calvane {

struct HotPoolTag;
// 16-byte pieces up to 1 KiB; larger objects go to the heap.
using HotPool = rt::Pool<16, 64, HotPoolTag>;

template <class T, class... A>
std::shared_ptr<T> make_hot(A&&... args) {
  return std::allocate_shared<T>(rt::PoolAllocator<T, HotPool>{}, std::forward<A>(args)...);
}

}  // namespace calvane
