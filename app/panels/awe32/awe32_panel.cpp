#include "app/panels/awe32/awe32_panel.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/panels/awe32/bank_lines.h"
#include "contracts/emulations.h"
#include "contracts/sbwin_ini.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"

#include <array>
#include <cstdio>
#include <vector>

namespace kestravo {

namespace {

constexpr int kBanks = 128;
constexpr int kInstruments = 128;
constexpr int kLastRecordedBank = 98; // SBWIN.INI records the files of banks 1 to 98
constexpr uint16_t kBankNameCapacity = 50;
constexpr uint16_t kInstrumentNameCapacity = 60;
constexpr int16_t kUserSynthEmulation = contracts::emulations::kUser;
constexpr const char* kSbwinIni = contracts::sbwin::kFile;
constexpr const char* kCannotLoad = "Could not load the SBK-file !";
constexpr const char* kCannotChangeEmulation = "Could not change the Synthesizer emulation !";

std::string RecordedBankPath(int bank, const platform::ProfileReader& sbwin) {
    if (bank < 1 || bank > kLastRecordedBank) {
        return {};
    }
    return sbwin.Text(contracts::sbwin::kUserBankSection, contracts::sbwin::UserBankKey(bank).c_str(), "");
}

bool InRange(int bank) {
    return bank >= 0 && bank < kBanks;
}

} // namespace

FileDialogRequest LoadSbkDialogRequest(const std::string& sbkDefaultPath) {
    FileDialogRequest request;
    request.title = "Load SBK-File";
    request.fileName = "*.SBK";
    request.filter = "Soundfont File (*.SBK;*.SF2;*.SF3)|*.sbk;*.sf2;*.sf3|All files (*.*)|*.*";
    request.defaultExtension = "SBK";
    request.initialFolder = sbkDefaultPath;
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

Awe32Panel::Awe32Panel(Awe32Models models, const TalmironApi& talmiron, UserPrompts& prompts,
                       Awe32Peers peers)
    : m_(models), talmiron_(talmiron), prompts_(prompts), peers_(std::move(peers)) {}

std::string Awe32Panel::BankLineOf(int bank, bool holdsLoadedEntries, const platform::ProfileReader& sbwin) const {
    std::array<char, kBankNameCapacity> name{};
    std::string text;
    if (talmiron_.AWEGETUSERBANK(static_cast<int16_t>(bank), name.data(), kBankNameCapacity) == 0) {
        text = platform::ZeroCut(std::string_view(name.data(), name.size()));
    }
    return BankLine(bank, BankText(text, RecordedBankPath(bank, sbwin), holdsLoadedEntries));
}

void Awe32Panel::UpdateBankList(int bank) {
    StatusScope status(m_.status, "Updating Bank list");
    std::array<bool, kBanks> holdsLoadedEntries{};
    for (int i = 0; i < m_.entries.count(); ++i) {
        const BankEntry entry(m_.entries.text(i));
        const int entryBank = entry.bank();
        if (entry.loaded() && InRange(entryBank)) {
            holdsLoadedEntries[entryBank] = true;
        }
    }
    std::vector<std::string> lines;
    lines.reserve(kBanks);
    const platform::ProfileReader sbwin(kSbwinIni); // the recorded banks: SBWIN.INI looked at once
    for (int b = 0; b < kBanks; ++b) {
        lines.push_back(BankLineOf(b, holdsLoadedEntries[b], sbwin));
    }
    m_.bankCombo.setLines(std::move(lines));
    m_.bankCombo.select(InRange(bank) ? bank : std::max(currentBank(), 0));
    ShowBankInformation(currentBank());
}

void Awe32Panel::ShowBankInformation(int bank) {
    StatusScope status(m_.status, "Loading Bank Information");
    SortedListModel& list = m_.panel.instruments;
    list.Clear();
    // The names the virtual bank gives each slot of this bank, for the marks.
    std::array<std::vector<std::string>, kInstruments> entryNames;
    for (int i = 0; i < m_.entries.count(); ++i) {
        const BankEntry entry(m_.entries.text(i));
        const int patch = entry.patch();
        if (entry.bank() == bank && patch >= 0 && patch < kInstruments) {
            entryNames[patch].push_back(entry.displayName());
        }
    }
    const bool usedOnly = m_.options.checked(Option::DisplayUsed);
    for (int instrument = 0; instrument < kInstruments; ++instrument) {
        std::array<char, kInstrumentNameCapacity> buffer{};
        if (talmiron_.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(instrument),
                                           buffer.data(), kInstrumentNameCapacity) != 0) {
            break; // the instruments after a failing request are not listed
        }
        const std::string name = platform::ZeroCut(std::string_view(buffer.data(), buffer.size()));
        if (usedOnly && name.empty()) {
            continue;
        }
        const std::string trimmed = TrimBlanks(name);
        bool marked = false;
        for (const std::string& entryName : entryNames[instrument]) {
            marked = marked || entryName == trimmed;
        }
        list.Add(InstrumentLine(instrument, marked, name));
    }
    ShowDram();
}

void Awe32Panel::ShowDram() {
    const DramAmounts dram = DramFrom(talmiron_.AWEQUERYDRAM());
    if (const auto percent = DramUsedPercent(dram)) {
        m_.panel.dramUsedPercent = *percent;
    }
    m_.panel.dramText = DramLine(dram);
    if (m_.panel.onDramChange) {
        m_.panel.onDramChange();
    }
}

void Awe32Panel::ChooseBank(int bank) {
    if (!InRange(bank) || bank >= static_cast<int>(m_.bankCombo.lines().size())) {
        return;
    }
    m_.bankCombo.select(bank);
    ShowBankInformation(bank);
}

void Awe32Panel::LoadSbkIntoBank(const std::string& dosPath) {
    std::string file = dosPath;
    if (file.empty()) {
        const auto chosen = prompts_.ChooseFileToOpen(LoadSbkDialogRequest(m_.sbkDefaultPath));
        if (!chosen) {
            return;
        }
        file = *chosen;
    }
    const int bank = currentBank();
    if (bank > 0) {
        int32_t result = 0;
        {
            StatusScope status(m_.status, "Loading SBK-File");
            result = talmiron_.AWELOADUSERBANK(static_cast<int16_t>(bank), file.c_str());
        }
        if (result != 0) {
            prompts_.ShowMessage(kCannotLoad);
        } else {
            UpdateBankList(bank);
        }
    } else if (bank == 0) {
        StatusScope status(m_.status, "Loading SBK-File");
        // The emulation is switched only when it will play the file the user chose.
        if (platform::WritePrivateProfileString(contracts::sbwin::kAwe32Section,
                                                contracts::emulations::kKeys[kUserSynthEmulation],
                                                file.c_str(), kSbwinIni) &&
            talmiron_.AWESETEMULATION(kUserSynthEmulation) == 0) {
            UpdateBankList(0);
        }
    }
}

void Awe32Panel::SelectInstrument(int line) {
    if (line < 0 || line >= m_.panel.instruments.count() || !peers_.selectKeyboardInstrument) {
        return;
    }
    peers_.selectKeyboardInstrument(LeadingNumber(m_.panel.instruments.text(line)), currentBank());
}

void Awe32Panel::MenuItemChosen(Awe32MenuItem item) {
    switch (item) {
    case Awe32MenuItem::UploadVirtualBank:
        if (peers_.uploadVirtualBank) {
            peers_.uploadVirtualBank();
        }
        break;
    case Awe32MenuItem::RefreshBank:
        RefreshBank();
        break;
    case Awe32MenuItem::ClearBank:
        ClearBank();
        break;
    case Awe32MenuItem::LoadSbkFile:
        LoadSbkIntoBank("");
        break;
    case Awe32MenuItem::RefreshAllBanks:
        RefreshAllBanks();
        break;
    case Awe32MenuItem::ClearAllUserBanks:
        ClearAllUserBanks();
        break;
    }
    if (peers_.checkLoadedInstruments) {
        peers_.checkLoadedInstruments();
    }
}

void Awe32Panel::EmulationChosen(int emulation) {
    int32_t result = 0;
    {
        StatusScope status(m_.status, "Changing Emulation");
        result = talmiron_.AWESETEMULATION(static_cast<int16_t>(emulation));
        if (result == 0) {
            UpdateBankList(currentBank());
            if (peers_.checkLoadedInstruments) {
                peers_.checkLoadedInstruments();
            }
        }
    }
    if (result != 0) {
        prompts_.ShowMessage(kCannotChangeEmulation);
    }
}

void Awe32Panel::RefreshBank() {
    const int bank = currentBank();
    if (!InRange(bank)) {
        return;
    }
    StatusScope status(m_.status, "Refreshing current Bank");
    talmiron_.AWEREFRESHBANK(static_cast<int16_t>(bank));
    UpdateBankList(bank);
}

void Awe32Panel::ClearBank() {
    const int bank = currentBank();
    if (bank <= 0) {
        return; // the card's own bank is never cleared
    }
    StatusScope status(m_.status, "Clear Current Bank");
    talmiron_.AWECLEARUSERBANK(static_cast<int16_t>(bank));
    UpdateBankList(bank);
}

void Awe32Panel::RefreshAllBanks() {
    StatusScope status(m_.status, "Refreshing all Banks");
    for (int bank = 0; bank < kBanks; ++bank) {
        talmiron_.AWEREFRESHBANK(static_cast<int16_t>(bank));
    }
    UpdateBankList(currentBank());
}

void Awe32Panel::ClearAllUserBanks() {
    StatusScope status(m_.status, "Clear all User Banks");
    for (int bank = 1; bank < kBanks; ++bank) {
        talmiron_.AWECLEARUSERBANK(static_cast<int16_t>(bank));
    }
    UpdateBankList(currentBank());
}

} // namespace kestravo
