#pragma once
// The generator settings that the next written SBK file puts into each of its instrument zones.
#include <array>
#include <cstdint>
#include <span>

namespace soundfont {

struct GeneratorSetting {
    int16_t id = -1;
    int16_t value = 0;
};

class GeneratorTable {
public:
    static constexpr size_t kCapacity = 31;
    static constexpr int16_t kEmptyingId = -1;

    // Id -1 empties the table; any other id is appended (duplicates kept) unless the table is full.
    void Set(int16_t id, int16_t value);
    std::span<const GeneratorSetting> Entries() const { return std::span(slots_).first(count_); }

private:
    std::array<GeneratorSetting, kCapacity> slots_{};
    size_t count_ = 0;
};

// The one table of the library, shared by every caller.
GeneratorTable& SharedGeneratorTable();

} // namespace soundfont
