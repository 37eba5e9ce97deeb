// Cost comparisons inside one run: the least of a few tries of each, on the same objects, so that
// a busy machine slows both sides alike and a ratio says how the work grows, not how loaded it is.
#pragma once

#include <algorithm>
#include <ctime>
#include <functional>

inline double LeastSeconds(const std::function<void()>& work, int tries = 3) {
    double best = 1e30;
    for (int n = 0; n < tries; ++n) {
        timespec start, end;
        clock_gettime(CLOCK_MONOTONIC, &start);
        work();
        clock_gettime(CLOCK_MONOTONIC, &end);
        best = std::min(best, (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9);
    }
    return best;
}
