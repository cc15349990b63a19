#pragma once
// Logging of the asset decoders. Level 1 lines are failures: each names the file (or the
// label of a memory block) and the problem, and the last one is kept so that the layers
// above, and tests, can tell why a decoder returned nothing.
#include <string>

namespace zerv::io {

void decoder_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Logs a failure at level 1 and keeps it as the last decoder error.
void decoder_fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::string& last_decoder_error();
void clear_decoder_error();

}  // namespace zerv::io
