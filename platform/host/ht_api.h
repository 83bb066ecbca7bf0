#pragma once

// The host's libraries are shared objects that the driver module links against; their
// classes must stay visible even when the module is built with hidden visibility, so that
// type information, vtables and the allocator resolve to the one copy in the host library.
#define HT_API __attribute__((visibility("default")))
