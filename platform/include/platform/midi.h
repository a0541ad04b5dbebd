#pragma once
// MIDI output and input devices in the shape of the classic multimedia API. Handles are 16 bits and
// never 0; results are MMSYSERR codes (0 = success).
//
// Output devices, by index: the targets components registered (platform/midi_targets.h; the card
// registers its synthesizer as "card"), then the loopback, the log and the host port "KESTRAVO"
// (only when the host has a MIDI system). Device -1, the mapper, goes to the target named by key
// "Mapper" of section [MIDI] in SYSTEM.INI of the Windows directory: "card" (default), "loopback",
// "log", "host", "host:<part of a host port name>" or another registered name; a name nobody
// registered fails the open with MMSYSERR_BADDEVICEID. The log device appends one text line
// per message to the file named by key "LogFile" of the same section (default MIDIOUT.LOG in the
// Windows directory). The host ports, once made, stay for the rest of the run, so connections that
// other programs make to them survive a close and reopen.
//
// Input devices, by index: the device named by key "Input" of [MIDI] ("host", "loopback" or a
// registered input; default "host" when the host has a MIDI system, else "loopback") is device 0,
// the registered inputs, the loopback and the host follow.
// An input opened with a callback window gets MM_MIM_OPEN and MM_MIM_CLOSE (wParam = the input
// handle) and, while started, MM_MIM_DATA for every short message (wParam = the input handle,
// lParam = the message). All of them are posted; data is posted from the device's own thread.
#include "contracts/window_messages.h"
#include "platform/messages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using MidiHandle = uint16_t;

constexpr int kMidiMapper = -1;

constexpr uint32_t MMSYSERR_NOERROR = 0;
constexpr uint32_t MMSYSERR_ERROR = 1;
constexpr uint32_t MMSYSERR_BADDEVICEID = 2;
constexpr uint32_t MMSYSERR_ALLOCATED = 4;
constexpr uint32_t MMSYSERR_INVALHANDLE = 5;
constexpr uint32_t MMSYSERR_NODRIVER = 6;
constexpr uint32_t MMSYSERR_INVALPARAM = 11;

constexpr uint16_t MM_MIM_OPEN = 961;
constexpr uint16_t MM_MIM_CLOSE = 962;
constexpr uint16_t MM_MIM_DATA = contracts::messages::kMidiInData;

// Outputs may be opened any number of times at once; each open gets its own handle.
uint32_t MidiOutOpen(int device, uint16_t* handle);
void MidiOutClose(uint16_t handle);
// message: status byte lowest, then data 1 and data 2.
uint32_t MidiOutShortMsg(uint16_t handle, uint32_t message);
int MidiOutGetNumDevs();
std::string MidiOutGetDevName(int device); // "" for an unknown device

// An input device is held by one open at a time (MMSYSERR_ALLOCATED otherwise).
uint32_t MidiInOpen(int device, uint16_t* handle, WindowHandle callbackWindow, intptr_t instance);
uint32_t MidiInStart(uint16_t handle);
uint32_t MidiInStop(uint16_t handle);
uint32_t MidiInClose(uint16_t handle);
int MidiInGetNumDevs();
std::string MidiInGetDevName(int device);

// True when the host's MIDI system answered (ALSA sequencer through RtMidi).
bool HostMidiAvailable();
// Output and input handles currently open, so callers can check that nothing was left open.
size_t OpenMidiHandleCount();

// The loopback device: everything sent to it is recorded (the most recent 65536 messages are kept);
// injected messages reach every started loopback input from the loopback's own thread.
std::vector<uint32_t> LoopbackSent();
uint64_t LoopbackSentCount(); // every message since the last clear, including ones no longer kept
void LoopbackClear();
void LoopbackInject(uint32_t message);

} // namespace platform
