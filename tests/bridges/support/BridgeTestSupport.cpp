// The bridge tests share the document bridge tests' helpers; each test
// program compiles the support of its own folder, so this one builds them
// in.
#include "tests/document/support/BridgeTestSupport.cpp"
