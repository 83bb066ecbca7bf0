#pragma once

// The imaging library is a shared object of the host. The driver module is built with hidden
// visibility, so every class and function it uses from here must be marked visible, or type
// information and the out-of-line members would not resolve to this library's copy.
#define IMAGING_API __attribute__((visibility("default")))
