// libFuzzer target: any byte string as an AWB file that the user opens: the user banks, the effect
// selections, the entries and their wave parameter sets, then saved and loaded again. The card and
// the other parts of the program are stand-ins that accept everything; every referenced file is
// found where the file says, so no entry is dropped for a missing file.
#include "app/core/bank/bank_file.h"
#include "app/core/bank/headless_bank.h"
#include "tests/fuzz/targets/input_file.h"

using namespace kestravo;

namespace {

int32_t Accept() {
    return 0;
}

TalmironApi Card() {
    TalmironApi api;
    api.AWEGETUSERINSTRUMENT = [](int16_t, int16_t, char* name, uint16_t capacity) -> int32_t {
        if (capacity > 0) {
            name[0] = '\0';
        }
        return 0;
    };
    api.AWELOADUSERBANK = [](int16_t, const char*) { return Accept(); };
    api.AWELOADUSERINSTRUMENT = [](int16_t, int16_t, const char*, int16_t) { return Accept(); };
    api.AWEREFRESHINSTRUMENT = [](int16_t, int16_t) { return Accept(); };
    api.AWESETEMULATION = [](int16_t) { return Accept(); };
    return api;
}

// Every referenced file counts as found and every question is answered Yes, so the whole loader
// runs on the input.
class Peers : public HeadlessBankPeers {
public:
    std::string FindSbkFile(const std::string& dosPath) override { return dosPath; }
    bool AskYesNo(const std::string&) override { return true; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Yes; }
};

// The texts of the entries as the list holds them.
std::vector<std::string> Texts(const BankListModel& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i) {
        texts.push_back(list.text(i));
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TalmironApi card = Card();
    Peers peers;
    BankListModel list;
    WaveParameterSets sets;
    const SoundFontParameterTable parameters = {{8, "Filter Cutoff", "", "FilterCutoff", "13500", 0},
                                                {17, "Pan", "", "Pan", "0", 0}};
    AppState state;
    BankChanges changes;
    OptionBoxes options;
    BankComboModel combo;
    StatusLine status;
    const BankModels models{list, sets, parameters, state, changes, options, combo, status};
    VirtualBank bank(models, card, peers.All(), peers);
    BankFile file(models, card, peers.All(), peers, peers, bank);

    file.LoadBank(fuzzing::WriteInput(data, size, "BANK.AWB"));
    fuzzing::Check(status.depth() == 0, "the status line is given back");
    // What was loaded is saved, and loads back as it was.
    const std::vector<std::string> loaded = Texts(list);
    const std::string saved = (fuzzing::ScratchFolder() / "SAVED.AWB").string();
    if (file.WriteBankFile(saved)) {
        file.LoadBank(saved);
        fuzzing::Check(Texts(list) == loaded, "a saved bank loads back with the same entries");
    }
    return 0;
}
