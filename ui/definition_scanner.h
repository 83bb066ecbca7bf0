#pragma once

// The element scanner of the Advanced Definitions text. An element is found by its tags
// alone: the first open tag at or after the start offset, then the first close tag after it.
// The search is not bounded by any parent element; whatever stands between tags is skipped.

#include <cstddef>

// Finds the element between `open_tag` and `close_tag` (both with their angle brackets) in
// the zero-terminated `text`, searching from byte offset `start`. Returns 0 with `begin` =
// offset of the first byte after the open tag and `end` = offset of the close tag, or -1
// with both outputs untouched when the open tag, or a close tag after it, is missing.
int FindElement(const char* text, const char* open_tag, const char* close_tag, int start, int* begin, int* end);

// As FindElement, and on success copies the inner text into `out` with a terminating zero.
// An inner text that does not fit `out_size` bytes (zero included) counts as not found:
// -1, nothing written, outputs untouched.
int ExtractElement(const char* text, const char* open_tag, const char* close_tag, int start, int* begin, int* end,
                   char* out, std::size_t out_size);
