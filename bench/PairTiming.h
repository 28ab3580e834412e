// A path and its floor timed side by side: each iteration runs the path once and the floor once,
// alternately, so both see the same machine load (other builds run on this machine). Reports the
// median of each as counters and their ratio, path / floor, so a reader needs no arithmetic. The
// benchmark's own time is the path's.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchpair {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Register with ->UseManualTime(). Path and Floor are callables taking no arguments; a false
// return from either stops the run with an error.
template <class Path, class Floor>
void Run(benchmark::State& state, Path path, Floor floor)
{
    typedef std::chrono::steady_clock Clock;
    std::vector<double> paths, floors;
    bool flip = false;
    for (auto _ : state)
    {
        double pathSeconds = 0, floorSeconds = 0;
        // Alternate which goes first, so neither always runs on the other's warm caches.
        for (int half = 0; half < 2; ++half)
        {
            const bool runPath = (half == 0) != flip;
            const Clock::time_point start = Clock::now();
            const bool ok = runPath ? path() : floor();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!ok)
            {
                state.SkipWithError(runPath ? "path failed" : "floor failed");
                return;
            }
            (runPath ? pathSeconds : floorSeconds) = seconds;
        }
        flip = !flip;
        paths.push_back(pathSeconds);
        floors.push_back(floorSeconds);
        state.SetIterationTime(pathSeconds);
    }
    const double p = Median(paths), f = Median(floors);
    state.counters["path_us"] = p * 1e6;
    state.counters["floor_us"] = f * 1e6;
    state.counters["ratio"] = f > 0 ? p / f : 0;
}

} // namespace benchpair
