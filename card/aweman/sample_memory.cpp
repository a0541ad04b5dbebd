/*
 * Adds up the words in two passes, files loaded whole first and single slots second. The order
 * matters: a slot costs nothing when any bank holds its file whole, even a bank that comes later
 * in the map.
 */
#include "card/aweman/sample_memory.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
            // A file loaded whole into two banks counts once, with the larger size should the two
            // differ.
            uint32_t& words = wholeFiles[content.origin];
            words = std::max(words, content.words);
        }
    }
    for (const auto& [origin, words] : wholeFiles) {
        used += words;
    }
    // Sample indexes held, by file identity: counted for every load, so kept cheap.
    std::unordered_map<std::string_view, std::unordered_set<uint32_t>> held;
    for (const auto& [bank, content] : contents.banks) {
        for (const auto& [slot, entry] : content.slots) {
            if (entry.origin.empty() || !entry.samplesKnown) {
                used += entry.words;
                continue;
            }
            if (wholeFiles.count(entry.origin) != 0) {
                continue;
            }
            auto& ofFile = held[entry.origin];
            for (const SampleUse& sample : entry.samples) {
                // Only the first slot to hold a sample pays for it: with samples 3 and 7 in one
                // slot and 7 and 9 in another of the same file, 7 is added once.
                if (ofFile.insert(sample.index).second) {
                    used += sample.words;
                }
            }
        }
    }
    return used;
}

} // namespace card
