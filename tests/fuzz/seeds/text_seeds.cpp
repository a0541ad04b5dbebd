// INI files: profile texts, KESTRAVO.DAT (the shipped one), FX.DAT and AWB files.
#include "tests/fuzz/seeds/seeds.h"
#include "tests/support/riff_builder.h"

#include <fstream>
#include <string>

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

const char* const kProfile = "; settings\n"
                             "orphan=before any section\n"
                             "[Options]\n"
                             "KeepMidi= -1\n"
                             "OnTop = 0\n"
                             "keepmidi=0\n"
                             "Formula=a=b;c\n"
                             "a line without an equals sign\n"
                             "[  Spaced Section  ]\n"
                             "Key=spaced\n"
                             "[C:\\SB\\[1]\\BANK.AWB]\n"
                             "[options]\n"
                             "Later=only in the duplicate section\n";

const char* const kFxSets =
    "[FX]\r\n"
    "P1=0, Big Hall, B488, A470, 9570, 84B5, 383A, 3EB5, 7254, 7234, 7224, 7254, 7264, "
    "7294, 44C3, 45C3, A404, A504, 7FFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n"
    "P2=1, Slow Flanger, E6E0, 44E, BC37, 0, 13\r\n"
    "P3=-1, Gone, 1, 2\r\n";

const char* const kAwb = "[Instrument-List]\r\n"
                         "Instrument1=000:000 - C:\\SBK\\GM.SBK/Grand Piano [000]\r\n"
                         "Instrument2=001:002 + C:\\WAV\\DRUM.WAV/DRUM.WAV [005]\r\n"
                         "Instrument3=002 - C:\\SBK\\OLD.SBK/Old Layout [010]\r\n"
                         "[001:002 C:\\WAV\\DRUM.WAV]\r\n"
                         "RootKey=60\r\n";

const char* const kBankFile = "[AWE]\r\n"
                              "Bank=2\r\n"
                              "Reverb=4\r\n"
                              "Chorus=2\r\n"
                              "ReverbFX=Big Hall\r\n"
                              "[UserBanks]\r\n"
                              "User1=003 - C:\\SBK\\MINE.SBK\r\n"
                              "[Instrument-List]\r\n"
                              "Instrument1=000:002 - C:\\SND\\GM.SBK/Piano [000]\r\n"
                              "Instrument2=001:002 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]\r\n"
                              "Instrument3=002 - C:\\SND\\GM.SBK/Old Layout [048]\r\n"
                              "[001:002 C:\\SND\\PIANO.WAV]\r\n"
                              "FilterCutoff=9000\r\n"
                              "Pan=\r\n";

} // namespace

void fuzzseeds::WriteProfileSeeds(const std::filesystem::path& folder) {
    WriteText(folder / "lf.ini", kProfile);
    std::string crlf;
    for (const char c : std::string(kProfile)) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    WriteText(folder / "crlf.ini", crlf);
    WriteText(folder / "unclosed.ini", "[Unclosed\nK=1\n[\n=no key\n");
}

void fuzzseeds::WriteDataFileSeeds(const std::filesystem::path& folder) {
    std::filesystem::copy_file(KESTRAVO_DATA_FILE, folder / "KESTRAVO.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    WriteText(folder / "short.dat", "[Parameter]\nP8=Cutoff, Filter, Cutoff, 13500, 0, 1500, 13500\n"
                                    "[Controllers]\nC7=Volume, 100\nC200=Beyond, 1\n");
}

void fuzzseeds::WriteFxSetSeeds(const std::filesystem::path& folder) {
    WriteText(folder / "FX.DAT", kFxSets);
    std::filesystem::copy_file(KESTRAVO_DATA_FILE, folder / "KESTRAVO.DAT",
                               std::filesystem::copy_options::overwrite_existing);
}

void fuzzseeds::WriteAwbSeeds(const std::filesystem::path& folder) {
    WriteText(folder / "bank.awb", kAwb);
    WriteText(folder / "full.awb", kBankFile);
}
