// Each test in a framework context of its own (framework/base/context.h): made
// before the test's fixture and destroyed after it, so that no test sees the
// hooks, keys, capture, registrations or caches another test left behind.
#pragma once

// Adds the listener that does so to GoogleTest's listeners; once, before
// RUN_ALL_TESTS.
void InstallFreshContextPerTest();
