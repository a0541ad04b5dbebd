#pragma once
// Measures of rendered sound for tests: its energy and its frequency.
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

} // namespace testsupport
