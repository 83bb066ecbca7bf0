// A module for the tests of the module layer: it carries resources and an export.
extern "C" __attribute__((visibility("default"))) int test_module_answer() { return 42; }
