/*
 * Holds the process-wide host generation: 12 until set_generation stores another value, which is
 * kept as given.
 */
#include "platform/host/ht_host_generation.h"

namespace {
int current_generation = 12;
}  // namespace

namespace ht_host {
int generation() { return current_generation; }
void set_generation(int generation) { current_generation = generation; }
}  // namespace ht_host
