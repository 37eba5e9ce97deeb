// Cost comparisons inside one run, in the processor time of the calling thread alone. A busy
// machine takes the processor away from a frame at any moment, under the sanitizers for longer
// than the frame's whole work, but adds nothing to the time the thread itself spends. The two
// sides take turns and each keeps the least of its tries, so that what still reaches that time (a
// cold cache after a move to another processor, a slower clock for a while) falls on both alike,
// and a ratio says how the work grows with what it reads, not how loaded the machine is.
#pragma once

#include <algorithm>
#include <ctime>
#include <functional>
#include <utility>

inline double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + now.tv_nsec * 1e-9;
}

struct CTwoCosts {
    double first = 1e30, second = 1e30;
};

inline CTwoCosts LeastThreadSeconds(const std::function<void()>& first, const std::function<void()>& second,
                                    int tries = 7) {
    CTwoCosts least;
    for (int n = 0; n < tries; ++n) {
        for (auto [work, best] : {std::pair{&first, &least.first}, std::pair{&second, &least.second}}) {
            const double start = ThreadSeconds();
            (*work)();
            *best = std::min(*best, ThreadSeconds() - start);
        }
    }
    return least;
}
