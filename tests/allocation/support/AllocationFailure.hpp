#pragma once

// Makes an allocation of the calling thread fail on purpose, so that a test
// can drive a std::bad_alloc out of code it cannot otherwise make fail. The
// test programs of this folder replace the global operator new for this;
// while nothing is armed, allocation behaves as usual, on every thread.

// The `skip`-th next allocation of the calling thread (0: the very next)
// throws std::bad_alloc; later ones succeed again.
void failAllocationOfThisThread(int skip = 0);

// Disarms a pending failure of the calling thread.
void allowAllocationsOfThisThread();
