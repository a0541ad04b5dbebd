#pragma once
// Before the user's "Upload virtual Bank" walks: the plan of the whole bank against the card's
// memory, and the question whether to upload anyway when it says the walk will stop. Yes uploads,
// No sends nothing.
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"
#include "app/planning/memory_plan/memory_plan.h"

namespace kestravo {

class UploadCheck {
public:
    // True when the upload may go ahead.
    bool MayUpload(const SortedListModel& entries, const TalmironApi& talmiron, UserPrompts& prompts);

private:
    SampleCatalog catalog_;
};

} // namespace kestravo
