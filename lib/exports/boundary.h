#pragma once
// No exception ever crosses an export: a failure inside the core becomes the export's failure result.
#include <utility>

namespace talmiron {

template <typename Result, typename Call> Result Guarded(Result onFailure, Call&& call) noexcept {
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        return onFailure;
    }
}

template <typename Call> void Guarded(Call&& call) noexcept {
    try {
        std::forward<Call>(call)();
    } catch (...) {
    }
}

} // namespace talmiron
