#pragma once
/* TALMIRON: the plain C interface of libtalmiron.so, everything a caller needs to use it.
 *
 * Paths are DOS paths ("C:\SOUNDS\PIANO.SBK", drive letters mapped to host folders by DRIVES.INI
 * of the Windows directory; a path beginning with "/" is a host path); a path ending in "\" names a
 * folder. Each call opens and closes its files itself; no file stays open between calls.
 *
 * Buffers belong to the caller, who gives their size as the last argument (`capacity`): nothing is
 * ever written past it, and texts are always ended with a zero within it (a capacity of 0 writes
 * nothing). A null buffer is taken as one of capacity 0.
 *
 * No export ever throws, waits for a user or shows a message: every failure is a result value.
 * Nothing is locked: the library keeps one copy of its state (the manager binding, the generator
 * table, the registered window, the MIDI handles, the effect register values) for the whole
 * process, and expects its callers to take turns, as the program's one user-interface thread
 * does. Only AWENOTIFYLOADBANK may come from any thread at any time: it only posts a message.
 *
 * Manager results (the int32_t results of the bank, instrument and effect calls): 0 success,
 * 101 the synthesizer manager is missing or refused the connection, any other value a failure the
 * manager reported (the simulated card answers, among others, 4 for a bank, instrument, emulation
 * or effect number out of range, 5 for a missing, unreadable or damaged SBK file, 6 when the file
 * holds no preset of that number, 7 when the samples do not fit into the free sample memory). */
#include <stdint.h>

#if defined(TALMIRON_BUILDING)
#define AWE_EXPORT __attribute__((visibility("default")))
#else
#define AWE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* SoundFont files.
 * SBK result codes: 0 the chunk was read whole into the buffer, 1 the file cannot be opened (or is
 * no regular file), 2 no "RIFF" form of type "sfbk", 3 no "LIST" of the wanted type in it ("pdta"
 * or "INFO"), 4 no chunk of the wanted id in the list, 5 the chunk is longer than the file, its
 * list or the capacity holds (the buffer then holds what was read and fits). */

/* Copies the preset header chunk ("phdr": 38-byte records, the last one "EOP") into the buffer;
 * an SBK result code. */
AWE_EXPORT uint32_t AWEGETSBKINSTRUMENTS(const char* file, uint8_t* buffer, uint32_t capacity);
/* Copies the "INFO" sub-chunk named by the first four characters of chunkId ("INAM", "ICOP", ...,
 * compared exactly) into the buffer, as stored (texts with their zero); an SBK result code. A
 * chunkId shorter than four characters names no chunk (4). */
AWE_EXPORT uint32_t AWEGETSBKINFO(const char* file, const char* chunkId, uint8_t* buffer, uint32_t capacity);
/* 1 when the WAV file can be converted with the conversion mode (rate index x 4 + channel choice,
 * 0 to 11), else 0. */
AWE_EXPORT int16_t AWETESTWAVEFILE(const char* file, int16_t mode);
/* Adds a generator setting (SoundFont generator id and amount) to the table that the next
 * AWEWRITESBK puts into the instrument; id -1 empties the table. */
AWE_EXPORT void AWESETGENTABLE(int16_t id, int16_t value);
/* Writes a one-preset SBK file from a WAV file with the conversion mode: 0 written, 1 the file
 * cannot be created (no such folder, a read-only file, a folder or other non-file of that name, a
 * bad mode), 2 writing failed part way. An existing file is replaced whole or not at all: readers
 * never see part of it, and a failure leaves it as it was. A WAV file that cannot be read still
 * gives a complete file without samples (0). */
AWE_EXPORT int16_t AWEWRITESBK(const char* outFile, const char* wavFile, const char* presetName,
                               int16_t mode);
/* Source numbers: the 16-bit number that names one preset inside a bank file (the `source` of
 * AWELOADUSERINSTRUMENT, the `preset` of AWESF2PRESET). A plain program number (0 to 255) names the
 * preset of that program in the file's lowest bank, bank 0 where the file has one: every number
 * callers have always passed keeps its meaning. A preset of another bank (drum kits in bank 128,
 * variations in banks 1 to 127) is named by its bank in the high byte and its program in the low
 * byte; from bank 128 on the number is negative. Banks above 255 cannot be named. */
#define AWE_SOURCE_NUMBER(bank, program) ((int16_t)(uint16_t)(((unsigned)(bank) << 8) | (unsigned)(program)))

/* One preset of a SoundFont 2 export: the preset that source number `preset` names in `file`,
 * placed at `bank` and `program` (0 to 127) under `name`. `soundName` (may be NULL or empty: the
 * file's own names stay) names the instruments and samples the preset brings, as a converted WAV
 * file's name names them: cut to 20 characters, several numbered ("PIANO.WAV 1", "PIANO.WAV 2"). */
typedef struct AWESF2PRESET {
    int16_t bank;
    int16_t program;
    int16_t preset;
    const char* file;
    const char* name;
    const char* soundName;
} AWESF2PRESET;
/* Writes the presets as one SoundFont 2.01 file (INAM bankName, ICRD today, ISFT this program), each
 * sample once however many presets use it; the old file is replaced only by a complete new one.
 * 0 written, 1 cannot be created (or may not be replaced), 2 writing failed, 3 no preset could be
 * taken (nothing written). results[i] (count entries, may be NULL): 0 taken, 1 to 5 the SBK result
 * code of reading its file, 6 no such preset (or one that plays nothing). */
AWE_EXPORT int16_t AWEWRITESF2(const char* outFile, const char* bankName, const AWESF2PRESET* presets,
                               uint16_t count, int16_t* results);

/* Manager binding. The library binds the synthesizer manager (AWEMAN.DLL) when it is loaded and
 * releases it when it is unloaded. */

/* 1 while the synthesizer manager is bound, else 0. */
AWE_EXPORT int16_t AWETESTMANAGER(void);
/* Non-zero while the SysEx MIDI driver is loaded, 0 when its file cannot be loaded or lacks
 * "IsDriverLoaded". */
AWE_EXPORT int16_t AWETESTDRIVER(void);
/* Library exit: releases the manager; always 1. The exports after it answer as without a manager. */
AWE_EXPORT int16_t WEP(int16_t exitType);

/* Banks and instruments: bank 0 is the synthesizer's own bank (the selected emulation's), 1 to 127
 * user banks; instruments 0 to 127; emulations 0 General MIDI, 1 General Sound, 2 MT-32, 3 user.
 * Each call is one request to the manager between a connect and a close. */

/* Sample memory in kilobytes: the total in the high 16 bits, the free part in the low 16 bits;
 * 0 without a manager. */
AWE_EXPORT uint32_t AWEQUERYDRAM(void);
/* Why the last load was refused: the kilobytes of sample memory it needed (rounded up) in the high
 * 16 bits and the kilobytes free for it in the low 16 bits; 0 when the last load was not refused
 * for want of sample memory, and without a manager. */
AWE_EXPORT uint32_t AWEQUERYREFUSAL(void);
/* Copies the name of the instrument in one slot into `name` (cut to capacity - 1 characters; ""
 * for an empty slot or when the manager gives none); a manager result. */
AWE_EXPORT int32_t AWEGETUSERINSTRUMENT(int16_t bank, int16_t instrument, char* name, uint16_t capacity);
/* Copies the name of a bank into `name` (cut like the instrument names); a manager result. */
AWE_EXPORT int32_t AWEGETUSERBANK(int16_t bank, char* name, uint16_t capacity);
/* Loads the preset that source number `source` names in an SBK or SF2 file (AWE_SOURCE_NUMBER)
 * into one slot; a manager result. */
AWE_EXPORT int32_t AWELOADUSERINSTRUMENT(int16_t bank, int16_t instrument, const char* path, int16_t source);
/* Loads an SBK file into a user bank whole and records it in SBWIN.INI; a manager result. */
AWE_EXPORT int32_t AWELOADUSERBANK(int16_t bank, const char* path);
/* Reloads a user bank from the file SBWIN.INI records for it (bank 0: selects the recorded
 * emulation again); the result of its last request. */
AWE_EXPORT int32_t AWEREFRESHBANK(int16_t bank);
/* Reloads one slot from its bank's recorded file, clearing the slot when that fails; the result
 * of its last request. */
AWE_EXPORT int32_t AWEREFRESHINSTRUMENT(int16_t bank, int16_t instrument);
/* Clears a user bank and its record in SBWIN.INI; a manager result. */
AWE_EXPORT int32_t AWECLEARUSERBANK(int16_t bank);
/* Selects an emulation (-1: the one SBWIN.INI records) and records it; a manager result. */
AWE_EXPORT int32_t AWESETEMULATION(int16_t emulation);

/* Effects. Types 0 to 7 each; the register values reach the EMU8000 chip only with the two
 * AWESETSPECIAL... calls. */

/* The reverb type in the low 16 bits and the chorus type in the high 16 bits; 0 without a manager. */
AWE_EXPORT uint32_t AWEGETFX(void);
/* Selects the reverb and chorus types, records them in SBWIN.INI and posts message 6025 to the
 * registered window; a manager result. */
AWE_EXPORT int32_t AWESETFX(int16_t reverb, int16_t chorus);
/* Stores the low 16 bits of the value for reverb slot 0 to 27 and answers them (0 for another slot). */
AWE_EXPORT uint16_t AWESETREVERBDATA(int16_t slot, uint32_t value);
/* Stores the value for chorus slot 0 to 6 (slots 0 to 2 keep the low 16 bits, 3 to 6 all 32) and
 * answers what was stored (0 for another slot). */
AWE_EXPORT uint32_t AWESETCHORUSDATA(int16_t slot, uint32_t value);
/* Writes the 28 stored reverb values to the chip; 0. */
AWE_EXPORT int16_t AWESETSPECIALREVERBFX(void);
/* Writes the 7 stored chorus values to the chip; 0. */
AWE_EXPORT int16_t AWESETSPECIALCHORUSFX(void);

/* MIDI and notifications. Messages posted to the registered window: 6024 (WM_USER_LOADBANK, lParam
 * the value of AWENOTIFYLOADBANK), 6025 (WM_USER_NOTIFY, after every change of the effect types),
 * 963 (MM_MIM_DATA, lParam each short message that arrives while MIDI is open). */

/* Makes `window` the registered window when set is non-zero (window 0 unregisters); answers the
 * registered window (0 for none). */
AWE_EXPORT uint16_t AWEREGISTERHANDLE(uint16_t window, int16_t set);
/* Opens MIDI (on non-zero: the mapper's output and the first input) or closes it (on 0); 1 for
 * success, 0 when a device could not be opened (nothing stays open then). */
AWE_EXPORT int16_t AWEMIDI(int16_t on);
/* Sends one short message (status, data 1, data 2; only the bytes the status carries); 1 when it
 * was handed to the output, 0 while MIDI is closed. */
AWE_EXPORT int16_t AWEMIDISEND(int16_t status, int16_t data1, int16_t data2);
/* 1 for a note-on (status 0x90 to 0x9F, velocity 0 included: note and velocity filled), else 0 (the
 * cells stay as they were). While MIDI is open the message goes on to the output, on channel 1. */
AWE_EXPORT int16_t AWECHECKMIDIDATA(uint32_t message, uint16_t* note, uint16_t* velocity);
/* Posts message 6024 with the value as lParam to the registered window, if any; never waits. */
AWE_EXPORT void AWENOTIFYLOADBANK(intptr_t value);

/* Playback, drops and text utilities. */

/* Plays a Standard MIDI File through the mapper: the MCI device ID in the low 16 bits (high 16 bits
 * 0), or 0xFFFF there and the error value in the high 16 bits. */
AWE_EXPORT uint32_t AWEPLAYMIDI(const char* file);
/* Closes the MCI device, which ends its playback; the close's result (0 for success). */
AWE_EXPORT uint32_t AWESTOPMIDI(uint16_t device);
/* Copies the first dropped file's DOS path into `file` (at most 255 characters and a zero; "" when
 * the drop holds none) and ends the drop. */
AWE_EXPORT void AWEGETDROPPEDFILE(uint16_t drop, char* file, uint16_t capacity);
/* The value of the hexadecimal digits of the text, every other character skipped (" zz95-50" is
 * 0x9550); only the last eight digits count. 0 for a null text. */
AWE_EXPORT uint32_t AWEUTILHEX(const char* text);
/* The byte at `position` of the memory at `text`, 0 to 255; 0 for a null address. */
AWE_EXPORT uint16_t AWEUTILGETCHAR(const char* text, uint16_t position);

#ifdef __cplusplus
}
#endif
