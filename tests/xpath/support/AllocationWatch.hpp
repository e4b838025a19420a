// AllocationWatch: the largest single allocation through operator new while
// a watch lives. A union that gathers all its operands' nodes before it
// sorts them makes one as large as all of them together; one that merges
// them as they come never does. The test program's operators new and
// delete (plain, array and nothrow) are replaced for this
// (support/AllocationWatch.cpp); with no watch alive they only forward to
// malloc and free.
#pragma once

#include <cstddef>

namespace xpath_test {

class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The largest size asked for since the watch began.
    std::size_t largest() const;
};

}  // namespace xpath_test
