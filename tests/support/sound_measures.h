#pragma once
// Measures of rendered sound for tests: its energy, its frequency and its pitch.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace testsupport {

inline double Energy(const std::vector<float>& sound) {
    double sum = 0;
    for (float value : sound) {
        sum += static_cast<double>(value) * value;
    }
    return sum;
}

// Frequency from the rising zero crossings of the sound (interpolated between samples).
inline double Frequency(const std::vector<float>& sound, double rate) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < sound.size(); ++i) {
        if (sound[i - 1] < 0 && sound[i] >= 0) {
            const double at = static_cast<double>(i - 1) + sound[i - 1] / (sound[i - 1] - sound[i]);
            first = first < 0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

// The fundamental frequency between `lowest` and `highest` hertz from the sound's autocorrelation:
// the shortest lag that repeats the sound nearly as well as the best one, so a sound rich in
// overtones (a piano) gives its fundamental, not the crossings of its overtones; 0 for silence.
inline double Pitch(const std::vector<float>& sound, double rate, double lowest = 40, double highest = 2000) {
    const auto shortest = static_cast<size_t>(rate / highest);
    const auto longest = static_cast<size_t>(rate / lowest);
    if (sound.size() < 2 * longest) {
        return 0;
    }
    // The last lag is longest + 1 (the parabola below needs a neighbour on each side).
    const size_t window = sound.size() - longest - 1;
    std::vector<double> correlation(longest + 2, 0.0);
    double best = 0;
    for (size_t lag = shortest; lag <= longest + 1; ++lag) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i) {
            sum += static_cast<double>(sound[i]) * sound[i + lag];
        }
        correlation[lag] = sum;
        best = std::max(best, sum);
    }
    if (best <= 0) {
        return 0;
    }
    for (size_t lag = shortest + 1; lag <= longest; ++lag) {
        const double here = correlation[lag];
        if (here >= 0.9 * best && here >= correlation[lag - 1] && here >= correlation[lag + 1]) {
            // Between the samples: the top of the parabola through the three values.
            const double bend = correlation[lag - 1] - 2 * here + correlation[lag + 1];
            const double shift = bend < 0 ? 0.5 * (correlation[lag - 1] - correlation[lag + 1]) / bend : 0;
            return rate / (static_cast<double>(lag) + shift);
        }
    }
    return 0;
}

} // namespace testsupport
