#pragma once
// RIFF chunk ids and list types of the files the library reads and writes: SoundFont banks (SBK, SF2,
// SF3: form "sfbk") and WAV files (form "WAVE"). Four characters each; case matters.
#include <string_view>

namespace contracts::riff {

inline constexpr std::string_view kRiff = "RIFF";
inline constexpr std::string_view kList = "LIST";

// SoundFont: the form and its three lists.
inline constexpr std::string_view kSfbk = "sfbk";
inline constexpr std::string_view kInfo = "INFO";
inline constexpr std::string_view kSdta = "sdta";
inline constexpr std::string_view kPdta = "pdta";

// INFO sub-chunks.
inline constexpr std::string_view kIfil = "ifil"; // version
inline constexpr std::string_view kIsng = "isng"; // sound engine
inline constexpr std::string_view kIrom = "irom"; // sound ROM name
inline constexpr std::string_view kIver = "iver"; // sound ROM version
inline constexpr std::string_view kInam = "INAM"; // bank name
inline constexpr std::string_view kIcrd = "ICRD"; // creation date
inline constexpr std::string_view kIprd = "IPRD"; // product
inline constexpr std::string_view kIsft = "ISFT"; // software

// sdta: the sample words, and the sample names of a SoundFont 1 bank.
inline constexpr std::string_view kSmpl = "smpl";
inline constexpr std::string_view kSnam = "snam";

// pdta: the tables.
inline constexpr std::string_view kPhdr = "phdr";
inline constexpr std::string_view kPbag = "pbag";
inline constexpr std::string_view kPmod = "pmod";
inline constexpr std::string_view kPgen = "pgen";
inline constexpr std::string_view kInst = "inst";
inline constexpr std::string_view kIbag = "ibag";
inline constexpr std::string_view kImod = "imod";
inline constexpr std::string_view kIgen = "igen";
inline constexpr std::string_view kShdr = "shdr";

// WAV files.
inline constexpr std::string_view kWave = "WAVE";
inline constexpr std::string_view kFmt = "fmt ";
inline constexpr std::string_view kData = "data";

} // namespace contracts::riff
