// Cost comparisons inside one run, in the processor time of the calling thread alone. A busy
// machine takes the processor away from a frame at any moment, under the sanitizers for longer
// than the frame's whole work, but adds nothing to the time the thread itself spends. The two
// sides take turns and each keeps the least of its tries, so that what still reaches that time (a
// cold cache after a move to another processor) falls on both alike, and a ratio says how the
// work grows with what it reads, not how loaded the machine is.
#pragma once

#include <algorithm>
#include <ctime>
#include <functional>

struct CTwoCosts {
    double first = 1e30, second = 1e30;
};

inline CTwoCosts LeastThreadSeconds(const std::function<void()>& first, const std::function<void()>& second) {
    const auto seconds = [](const std::function<void()>& work) {
        timespec start, end;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
    };
    CTwoCosts least;
    for (int n = 0; n < 7; ++n) {
        least.first = std::min(least.first, seconds(first));
        least.second = std::min(least.second, seconds(second));
    }
    return least;
}
