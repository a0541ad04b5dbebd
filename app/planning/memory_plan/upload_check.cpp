/*
 * Plans the whole list against the card's present memory and asks the user only when that plan
 * does not complete; the catalog outlives each call, so unchanged files are not read again.
 */
#include "app/planning/memory_plan/upload_check.h"

namespace kestravo {

bool UploadCheck::MayUpload(const SortedListModel& entries, const TalmironApi& talmiron, UserPrompts& prompts) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(entries.count()));
    for (int i = 0; i < entries.count(); ++i) {
        texts.push_back(entries.text(i));
    }
    const MemoryPlan plan = PlanUpload(texts, CardMemory::FromDram(talmiron.AWEQUERYDRAM()), catalog_);
    return plan.Completes() || prompts.AskYesNo(UploadQuestion(plan));
}

} // namespace kestravo
