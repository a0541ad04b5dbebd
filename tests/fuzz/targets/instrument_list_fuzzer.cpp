// libFuzzer target: any byte string as the AWB, SBK and WAV file whose instruments the browser lists,
// read as the program reads them: the AWB file through the profile functions, the SBK and WAV files
// through TALMIRON's engine, then every record made into an entry and its line read back.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/instrument_list.h"
#include "lib/soundfont/sbk_files.h"
#include "tests/fuzz/targets/input_file.h"

#include <algorithm>

using namespace kestravo;

namespace {

TalmironApi Engine() {
    TalmironApi api;
    api.AWEGETSBKINSTRUMENTS = soundfont::GetSbkInstruments;
    api.AWETESTWAVEFILE = soundfont::TestWaveFileAt;
    return api;
}

void TakeApart(const InstrumentRecords& records) {
    for (const auto& record : records) {
        const BankEntry made =
            BankEntry::Make(record.listNumber, 0, record.file, record.name, record.number, record.bank);
        const BankEntry entry(made.text());
        entry.parameterSetKey();
        const BankEntry marked = entry.WithMarker('+');
        fuzzing::Check(BankEntry(marked.text()).loaded() && marked.file() == entry.file(),
                       "a marked entry reads back as marked, with its file");
        fuzzing::Check(entry.sourceBank() == std::min<int>(record.bank, 999),
                       "an entry keeps its source bank");
        const InstrumentRecord* found = RecordForLine(records, InstrumentLine(record));
        fuzzing::Check(found != nullptr && found->listNumber == record.listNumber,
                       "a record's line finds a record of its list number");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TalmironApi engine = Engine();
    StatusLine status;
    for (const char* name : {"BANK.AWB", "BANK.SBK", "WAVE.WAV"}) {
        const std::string file = fuzzing::WriteInput(data, size, name);
        TakeApart(LoadInstrumentList(file, engine, status, 3));
    }
    TakeApart(PresetRecords(std::span<const uint8_t>(data, size), "C:\\BANK.SBK"));
    fuzzing::Check(status.depth() == 0, "the status line is given back");
    return 0;
}
