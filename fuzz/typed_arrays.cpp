// Typed arrays driven by the bytes: buffers and views of every kind are made, windowed,
// sliced, copied into and read from with offsets and lengths from the input (often at the ends
// of the int range). Only TAError and the documented std::invalid_argument escape; a view's
// sizes stay consistent, and its bytes, when it hands them out, lie inside its buffer.
// fuzz-seeds: assets/builtin/default.png
// fuzz-link: ostrevel_platform
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferIO.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/TAError.h"
#include "platform/api/buffers/TypedArrayType.h"

using namespace zerv::api::buffers;

namespace {

// Sizes from the input stay small: a large buffer is a request, not a fault.
constexpr int32_t kMaxBytes = 4096;

// Every view must keep byteLength equal to length times bytesPerElement. A view with no buffer has
// no bytes to bound, so the check stops there. Otherwise, when data() returns, a non-empty window
// must lie wholly inside its buffer: a window of 8 bytes starting 12 bytes into a 16-byte buffer
// traps. A TAError from data() is allowed.
void check(const ArrayBufferView& view) {
  if (view.byteLength != view.length * view.bytesPerElement) __builtin_trap();
  if (!view.buffer) return;
  try {
    const uint8_t* bytes = view.data();
    const uint8_t* start = view.buffer->data();
    if (view.byteLength > 0 &&
        (bytes < start || bytes + view.byteLength > start + view.buffer->get_length()))
      __builtin_trap();
  } catch (const TAError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes in(data, size);
  // Both lists start non-empty, so the picks below never take a byte modulo zero. They only grow,
  // and every push is capped at 8 entries.
  std::vector<ArrayBufferPtr> buffers = {ArrayBuffer::_new(16)};
  std::vector<ArrayBufferViewPtr> views = {ArrayBufferView::create(TypedArrayType::Uint8, 8)};
  // Each pick uses one input byte, modulo the current count, to choose an existing buffer or view.
  auto buffer = [&]() -> ArrayBufferPtr& { return buffers[in.byte() % buffers.size()]; };
  auto view = [&]() -> ArrayBufferViewPtr& { return views[in.byte() % views.size()]; };
  // Gives 0 to 8 values. Each is either 8 raw input bytes read as a double (so NaN and infinities
  // occur) or an index() int.
  auto numbers = [&]() {
    std::vector<double> out(in.byte() % 9);
    for (double& d : out) d = in.byte() % 2 ? in.take<double>() : in.index();
    return out;
  };

  // Runs at most 64 operations, and fewer when the input runs out first.
  for (int steps = 0; !in.empty() && steps < 64; ++steps) {
    try {
      switch (in.byte() % 11) {
        case 0: {
          const int32_t length = in.index();
          // Only the upper bound is applied, so negative lengths still reach ArrayBuffer::_new.
          if (length <= kMaxBytes && buffers.size() < 8)
            buffers.push_back(ArrayBuffer::_new(length));
          break;
        }
        case 1: {
          // Gives a kind from 1 to 9: for example, byte 200 gives 1 + 200 % 9 = 3.
          const int32_t kind = 1 + in.byte() % 9;
          const double count = in.byte() % 2 ? in.index() : in.take<double>();
          // A NaN count fails this comparison and is skipped, while negative and fractional counts
          // pass through to create.
          if (count <= kMaxBytes / 8 && views.size() < 8)
            views.push_back(ArrayBufferView::create(kind, count));
          break;
        }
        case 2: {
          const int32_t offset = in.index();
          const int32_t len = in.index();
          // Half the time no length is passed, so the window's length is left to initBuffer.
          view()->initBuffer(buffer(), offset,
                             in.byte() % 2 ? std::optional<int32_t>(len) : std::nullopt);
          break;
        }
        case 3: {
          const int32_t begin = in.index(), end = in.index();
          auto sub =
              view()->subarray(begin, in.byte() % 2 ? std::optional<int32_t>(end) : std::nullopt);
          // Only a non-null subarray is kept.
          if (sub && views.size() < 8) views.push_back(sub);
          break;
        }
        case 4: {
          auto& target = view();
          // The target is picked first and the source second, and both picks can land on the same
          // view.
          target->set(view(), std::nullopt, in.index());
          break;
        }
        case 5: {
          const auto values = numbers();
          view()->set(nullptr, std::span<const double>(values), in.index());
          break;
        }
        case 6:
          view()->cloneBuffer(buffer(), in.index());
          break;
        case 7: {
          const auto values = numbers();
          view()->copyFromArray(values, in.index());
          break;
        }
        case 8: {
          auto& b = buffer();
          const int32_t pos = in.index();
          // Reads and writes single values at any position, including negative ones and positions
          // near INT32_MAX.
          switch (in.byte() % 6) {
            case 0:
              ArrayBufferIO::setInt32(b, pos, in.index());
              break;
            case 1:
              ArrayBufferIO::getFloat64(b, pos);
              break;
            case 2:
              ArrayBufferIO::setFloat32(b, pos, in.take<double>());
              break;
            case 3:
              ArrayBufferIO::getUint16(b, pos);
              break;
            case 4:
              ArrayBufferIO::setUint8Clamped(b, pos, in.index());
              break;
            default:
              ArrayBufferIO::getUint32(b, pos);
              break;
          }
          break;
        }
        case 9: {
          auto& target = buffer();
          auto& source = buffer();
          const int32_t pos = in.index(), srcpos = in.index(), len = in.index();
          // The target and source may be the same buffer, so the source and target ranges can
          // overlap.
          target->blit(pos, *source, srcpos, len);
          break;
        }
        default: {
          auto& v = view();
          v->toString();
          // element_pos is only tried on a view that has elements.
          if (v->length > 0) v->element_pos(in.index());
          auto copy = ArrayBufferView::create(v->type);
          // Builds a fresh view of the same type and fills it from v.
          copy->initTypedArray(v);
          if (views.size() < 8) views.push_back(copy);
          break;
        }
      }
    } catch (const TAError&) {
    } catch (const std::invalid_argument&) {
    }
    // Runs after every step, including one that threw partway, so no failed operation may leave a
    // view inconsistent.
    for (const auto& v : views) check(*v);
  }
  return 0;
}
