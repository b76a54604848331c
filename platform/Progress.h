#pragma once
// Where a writer reports progress. A writer on a worker thread calls Post; the receiver
// must pass the value on to its own thread. Null means nobody listens.
#include <cstdint>

struct ProgressTarget {
    // path: the output being written, valid until the write has ended; value: 0 to 256.
    virtual void Post(const char* path, uint32_t value) = 0;
    virtual ~ProgressTarget() = default;
};
