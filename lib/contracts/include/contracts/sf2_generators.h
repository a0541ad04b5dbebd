#pragma once
// The generators of SoundFont 2 (an amount's kind in a "pgen" or "igen" record), by number. Banks of
// SoundFont 1 (SBK) use the same numbers; where they differ, it is said below.
#include <cstdint>

namespace contracts::sf2 {

enum Generator : uint16_t {
    kStartAddressOffset = 0,
    kEndAddressOffset = 1,
    kStartLoopAddressOffset = 2,
    kEndLoopAddressOffset = 3,
    kStartAddressCoarseOffset = 4,
    kModLfoToPitch = 5,
    kVibLfoToPitch = 6,
    kModEnvToPitch = 7,
    kInitialFilterFc = 8,
    kInitialFilterQ = 9,
    kModLfoToFilterFc = 10,
    kModEnvToFilterFc = 11,
    kEndAddressCoarseOffset = 12,
    kModLfoToVolume = 13,
    kUnused1 = 14,
    kChorusEffectsSend = 15,
    kReverbEffectsSend = 16,
    kPan = 17,
    kUnused2 = 18,
    kUnused3 = 19,
    kUnused4 = 20,
    kDelayModLfo = 21,
    kFreqModLfo = 22,
    kDelayVibLfo = 23,
    kFreqVibLfo = 24,
    kDelayModEnv = 25,
    kAttackModEnv = 26,
    kHoldModEnv = 27,
    kDecayModEnv = 28,
    kSustainModEnv = 29,
    kReleaseModEnv = 30,
    kKeyToModEnvHold = 31,
    kKeyToModEnvDecay = 32,
    kDelayVolEnv = 33,
    kAttackVolEnv = 34,
    kHoldVolEnv = 35,
    kDecayVolEnv = 36,
    kSustainVolEnv = 37,
    kReleaseVolEnv = 38,
    kKeyToVolEnvHold = 39,
    kKeyToVolEnvDecay = 40,
    kInstrument = 41, // ends a preset zone
    kReserved1 = 42,
    kKeyRange = 43,
    kVelocityRange = 44,
    kStartLoopAddressCoarseOffset = 45,
    kKeyNumber = 46,
    kVelocity = 47,
    kInitialAttenuation = 48,
    kReserved2 = 49,
    kEndLoopAddressCoarseOffset = 50,
    kCoarseTune = 51,
    kFineTune = 52,
    kSampleId = 53, // ends an instrument zone
    kSampleModes = 54,
    // Reserved in SoundFont 2; SoundFont 1 keeps the sample's pitch here (6000 for 44100 Hz, 1200 more
    // for each halving of the rate).
    kReserved3 = 55,
    kSoundFont1Pitch = 55,
    kScaleTuning = 56,
    kExclusiveClass = 57,
    kOverridingRootKey = 58,
    kUnused5 = 59,
    kEndOperator = 60,
};

} // namespace contracts::sf2
