// Making each allocation of an operation fail in turn. The operation runs
// once without a fault to learn how many allocations it attempts (n), then
// once for every k = 1..n with the k-th failing, each time on a fresh state
// that the caller builds and checks. One line per operation on standard
// output tells how many points were tried (scripts/reliability_report.sh
// gathers them).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "framework/base/memory.h"

// Arms MemTest for one run: the k-th allocation from now fails (0: none).
class AllocFault {
public:
    explicit AllocFault(long k) : m_k(k) {
        MemTest::Reset();
        MemTest::FailNth(k);
    }
    ~AllocFault() { MemTest::Reset(); }
    AllocFault(const AllocFault&) = delete;
    AllocFault& operator=(const AllocFault&) = delete;

    // Ends the armed stretch; gives the allocations attempted in it.
    long Disarm() {
        if (m_attempts < 0) {
            m_attempts = MemTest::Attempts();
            MemTest::Reset();
        }
        return m_attempts;
    }
    // TRUE when the armed fault was reached (after Disarm).
    bool Failed() const { return m_k > 0 && m_attempts >= m_k; }
    long k() const { return m_k; }

private:
    long m_k;
    long m_attempts = -1;
};

// run(k) builds a fresh state, runs the operation under AllocFault(k), checks
// the outcome and returns Disarm(). Returns n, the allocations of a run
// without a fault. expectedPoints is what the operation must attempt, or -1
// for "at least one", so that a test cannot pass by reaching no allocation.
inline long ForEachAllocationFault(const std::string& operation, long expectedPoints,
                                   const std::function<long(long k)>& run) {
    long n = 0;
    {
        SCOPED_TRACE(operation + ": no allocation fails");
        n = run(0);
    }
    if (expectedPoints >= 0) {
        EXPECT_EQ(n, expectedPoints) << operation << ": allocations attempted";
    } else {
        EXPECT_GE(n, 1) << operation << ": reaches no allocation";
    }
    for (long k = 1; k <= n; ++k) {
        SCOPED_TRACE(operation + ": allocation " + std::to_string(k) + " of " + std::to_string(n) +
                     " fails");
        long attempts = run(k);
        EXPECT_GE(attempts, k) << "the operation stopped before its " << k << ". allocation";
    }
    std::printf("[ faults ] %s: %ld allocation%s, each made to fail\n", operation.c_str(), n,
                n == 1 ? "" : "s");
    return n;
}
