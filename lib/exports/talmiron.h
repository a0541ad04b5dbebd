#pragma once
/* TALMIRON: the plain C interface of libtalmiron.so. Paths are DOS paths; every buffer belongs to
 * the caller and is never written past `capacity`. No export ever throws or shows a message. */
#include <stdint.h>

#if defined(TALMIRON_BUILDING)
#define AWE_EXPORT __attribute__((visibility("default")))
#else
#define AWE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* SoundFont files */
AWE_EXPORT uint32_t AWEGETSBKINSTRUMENTS(const char* file, uint8_t* buffer, uint32_t capacity);
AWE_EXPORT uint32_t AWEGETSBKINFO(const char* file, const char* chunkId, uint8_t* buffer, uint32_t capacity);
AWE_EXPORT int16_t AWETESTWAVEFILE(const char* file, int16_t mode);
AWE_EXPORT void AWESETGENTABLE(int16_t id, int16_t value);
AWE_EXPORT int16_t AWEWRITESBK(const char* outFile, const char* wavFile, const char* presetName,
                               int16_t mode);

/* One preset of a SoundFont 2 export: the preset that program number `preset` names in `file` (of
 * several, the one of the lowest bank, as a user bank loads it), placed at `bank` and `program`
 * (0 to 127) under `name`. */
typedef struct AWESF2PRESET {
    int16_t bank;
    int16_t program;
    int16_t preset;
    const char* file;
    const char* name;
} AWESF2PRESET;
/* Writes the presets as one SoundFont 2.01 file (INAM bankName, ICRD today, ISFT this program), each
 * sample once however many presets use it; the old file is replaced only by a complete new one.
 * 0 written, 1 cannot be created (or may not be replaced), 2 writing failed, 3 no preset could be
 * taken (nothing written). results[i] (count entries, may be NULL): 0 taken, 1 to 5 the SBK result
 * code of reading its file, 6 no such preset (or one that plays nothing). */
AWE_EXPORT int16_t AWEWRITESF2(const char* outFile, const char* bankName, const AWESF2PRESET* presets,
                               uint16_t count, int16_t* results);

/* Manager binding */
AWE_EXPORT int16_t AWETESTMANAGER(void);
AWE_EXPORT int16_t AWETESTDRIVER(void);
AWE_EXPORT int16_t WEP(int16_t exitType);

/* Banks and instruments: manager results (0 success, 101 no manager) */
AWE_EXPORT uint32_t AWEQUERYDRAM(void);
AWE_EXPORT int32_t AWEGETUSERINSTRUMENT(int16_t bank, int16_t instrument, char* name, uint16_t capacity);
AWE_EXPORT int32_t AWEGETUSERBANK(int16_t bank, char* name, uint16_t capacity);
AWE_EXPORT int32_t AWELOADUSERINSTRUMENT(int16_t bank, int16_t instrument, const char* path, int16_t source);
AWE_EXPORT int32_t AWELOADUSERBANK(int16_t bank, const char* path);
AWE_EXPORT int32_t AWEREFRESHBANK(int16_t bank);
AWE_EXPORT int32_t AWEREFRESHINSTRUMENT(int16_t bank, int16_t instrument);
AWE_EXPORT int32_t AWECLEARUSERBANK(int16_t bank);
AWE_EXPORT int32_t AWESETEMULATION(int16_t emulation);

/* Effects */
AWE_EXPORT uint32_t AWEGETFX(void);
AWE_EXPORT int32_t AWESETFX(int16_t reverb, int16_t chorus);
AWE_EXPORT uint16_t AWESETREVERBDATA(int16_t slot, uint32_t value);
AWE_EXPORT uint32_t AWESETCHORUSDATA(int16_t slot, uint32_t value);
AWE_EXPORT int16_t AWESETSPECIALREVERBFX(void);
AWE_EXPORT int16_t AWESETSPECIALCHORUSFX(void);

/* MIDI and notifications */
AWE_EXPORT uint16_t AWEREGISTERHANDLE(uint16_t window, int16_t set);
AWE_EXPORT int16_t AWEMIDI(int16_t on);
AWE_EXPORT int16_t AWEMIDISEND(int16_t status, int16_t data1, int16_t data2);
AWE_EXPORT int16_t AWECHECKMIDIDATA(uint32_t message, uint16_t* note, uint16_t* velocity);
AWE_EXPORT void AWENOTIFYLOADBANK(intptr_t value);

/* Playback, drops and text utilities */
AWE_EXPORT uint32_t AWEPLAYMIDI(const char* file);
AWE_EXPORT uint32_t AWESTOPMIDI(uint16_t device);
AWE_EXPORT void AWEGETDROPPEDFILE(uint16_t drop, char* file, uint16_t capacity);
AWE_EXPORT uint32_t AWEUTILHEX(const char* text);
AWE_EXPORT uint16_t AWEUTILGETCHAR(const char* text, uint16_t position);

#ifdef __cplusplus
}
#endif
