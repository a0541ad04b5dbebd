#include "sample_memory.h"

#include <set>
#include <utility>

namespace card {

uint64_t UsedWords(const CardContents& contents) {
    std::map<std::string, uint32_t> wholeFiles; // file identity -> its sample data
    uint64_t used = 0;
    for (const auto& [bank, content] : contents.banks) {
        if (!content.HasFile()) {
            continue;
        }
        if (content.origin.empty()) {
            used += content.words;
        } else {
            uint32_t& words = wholeFiles[content.origin];
            words = std::max(words, content.words);
        }
    }
    for (const auto& [origin, words] : wholeFiles) {
        used += words;
    }
    std::set<std::pair<std::string, uint32_t>> held; // (file identity, sample index)
    for (const auto& [bank, content] : contents.banks) {
        for (const auto& [slot, entry] : content.slots) {
            if (entry.origin.empty() || !entry.samplesKnown) {
                used += entry.words;
                continue;
            }
            if (wholeFiles.count(entry.origin) != 0) {
                continue;
            }
            for (const SampleUse& sample : entry.samples) {
                if (held.emplace(entry.origin, sample.index).second) {
                    used += sample.words;
                }
            }
        }
    }
    return used;
}

} // namespace card
