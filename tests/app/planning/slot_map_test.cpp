// The slot map over a card that answers from a table: which source answers each slot, which
// entries hide another source, and the order of the banks.
#include "app/planning/slot_map/slot_map.h"
#include "tests/support/sbk_builder.h"

#include "tests/support/scratch_folder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using kestravo::SlotSource;

class TableCard : public kestravo::CardSlots {
public:
    std::map<std::pair<int, int>, std::string> names;
    std::map<int, std::string> bankNames, files;
    std::string emulationFile;
    std::string InstrumentName(int bank, int program) override {
        const auto found = names.find({bank, program});
        return found == names.end() ? "" : found->second;
    }
    std::string BankName(int bank) override { return bankNames.count(bank) ? bankNames[bank] : ""; }
    std::string RecordedBankFile(int bank) override { return files.count(bank) ? files[bank] : ""; }
    std::string EmulationFile() override { return emulationFile; }
};

TEST(SlotMap, EachSlotShowsWhatAnswersAndWhatItHides) {
    testsupport::ScratchFolder folder;
    const std::string host = folder.Path().string();
    std::ofstream(host + "/windows/DRIVES.INI") << "[Drives]\r\nD=" << host << "\r\n";
    const std::string root = "D:";
    testsupport::SbkBuilder().AddPreset("Piano", 0).AddPreset("Organ", 1).WriteTo(host + "/FONT.SBK");
    testsupport::SbkBuilder().AddPreset("Kick", 0, 0, 512).AddPreset("Snare", 1, 0, 512).WriteTo(host + "/KIT.SBK");
    testsupport::SbkBuilder().AddPreset("Lead", 0, 0, 1024).WriteTo(host + "/LEAD.SBK");

    TableCard card;
    card.emulationFile = root + "\\FONT.SBK";
    card.names = {{{0, 0}, "Lead"}, {{0, 1}, "Organ"}, {{3, 0}, "Kick"}, {{3, 1}, "Snare"}, {{9, 7}, "Stray"}};
    card.files[3] = root + "\\KIT.SBK";
    card.bankNames[9] = "";
    const std::vector<std::string> entries = {
        "000:000 + " + root + "\\LEAD.SBK/Lead [000]",  // uploaded over the font's piano
        "001:003 - " + root + "\\LEAD.SBK/Lead [000]",  // not uploaded, over the kit's snare
        "004:005 - " + root + "\\LEAD.SBK/Lead [000]",  // twice in one slot: the second hides the first
        "004:005 - " + root + "\\GONE.SBK/Lost [000]",
        "007:009 - " + root + "\\LEAD.SBK/Lead [000]",  // a bank of its own
    };
    kestravo::SampleCatalog catalog;
    // Bank 9 holds a slot loaded by another program, which the entry there hides.
    const kestravo::SlotMap map = kestravo::SlotMap::Build(card, entries, catalog);

    const struct {
        int bank, program;
        const char* text;
        SlotSource source;
        int entry;
    } cells[] = {
        {0, 0, "E+!", SlotSource::EntryUploaded, 0}, {0, 1, "F", SlotSource::EmulationFont, -1},
        {0, 2, "", SlotSource::Nothing, -1},         {3, 0, "B", SlotSource::BankFile, -1},
        {3, 1, "E!", SlotSource::EntryPending, 1},   {3, 2, "", SlotSource::Nothing, -1},
        {5, 4, "E!", SlotSource::EntryPending, 3},   {9, 7, "E!", SlotSource::EntryPending, 4},
        {9, 6, "", SlotSource::Nothing, -1},         {1, 0, "", SlotSource::Nothing, -1},
    };
    for (const auto& c : cells) {
        const kestravo::SlotCell& cell = map.Cell(c.bank, c.program);
        EXPECT_EQ(kestravo::CellText(cell), c.text) << c.bank << ":" << c.program;
        EXPECT_EQ(cell.source, c.source) << c.bank << ":" << c.program;
        EXPECT_EQ(cell.entry, c.entry) << c.bank << ":" << c.program;
    }
    EXPECT_EQ(map.Cell(0, 0).hides, "the emulation's Piano");
    EXPECT_EQ(map.Cell(3, 1).hides, "Snare of the bank file " + root + "\\KIT.SBK");
    EXPECT_EQ(map.Cell(5, 4).hides, "the entry Lead of the same slot");
    EXPECT_EQ(map.Cell(3, 0).words, 512u);
    EXPECT_EQ(map.Cell(0, 0).words, 1024u);
    EXPECT_FALSE(map.Cell(5, 4).words) << "a missing file has no known memory";
    const std::vector<int> head(map.BankOrder().begin(), map.BankOrder().begin() + 5);
    EXPECT_EQ(head, (std::vector<int>{0, 3, 5, 9, 1}));
    EXPECT_EQ(map.usedBanks(), 4);

    const std::string hover = kestravo::CellDescription(map.Cell(3, 1), 3, 1);
    EXPECT_EQ(hover, "003:001 Lead\nan entry of the virtual bank, not uploaded\nfile: " + root +
                         "\\LEAD.SBK\nmemory: 2 KB\nhides Snare of the bank file " + root + "\\KIT.SBK");
}

// A slot the card holds in a bank the program knows (it has entries there) but no file: another
// program's load.
TEST(SlotMap, ASlotTheCardHoldsAloneIsShownAsTheCards) {
    TableCard card;
    card.names = {{{2, 4}, "Foreign"}};
    kestravo::SampleCatalog catalog;
    const kestravo::SlotMap map = kestravo::SlotMap::Build(card, {"000:002 - /nowhere/X.SBK/X [000]"}, catalog);
    EXPECT_EQ(kestravo::CellText(map.Cell(2, 4)), "C");
    EXPECT_EQ(map.Cell(2, 4).name, "Foreign");
    EXPECT_EQ(kestravo::CellText(map.Cell(2, 0)), "E");
}

} // namespace
