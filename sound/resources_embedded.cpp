// The thirteen sounds built into the program, for the SDL port and the tools, which
// have no Win32 resources (the Win32 game itself uses sounds.rc). The assembler copies each
// committed .u8 file verbatim into read-only data (.incbin), which keeps the build fast and the
// bytes identical to what the Win32 resources hold.
#include <cstring>

#include "sound/resources.h"
#include "sound/soundman.h"

// Into read-only data, then back to where the compiler expects to be.
#if defined(__ELF__)
#define TAVRONA_SOUND_SECTION ".pushsection .rodata\n"
#define TAVRONA_SOUND_SECTION_END ".popsection\n"
#elif defined(__wasm__)
// A wasm object keeps data in named segments; every sound shares one.
#define TAVRONA_SOUND_SECTION ".section .rodata.tavrona_sounds,\"\",@\n"
#define TAVRONA_SOUND_SECTION_END ".text\n"
#elif defined(_WIN32)
// PE/COFF has no section stack, so go back to .text explicitly.
#define TAVRONA_SOUND_SECTION ".section .rdata,\"dr\"\n"
#define TAVRONA_SOUND_SECTION_END ".text\n"
#else
#error "no section directives for this object format"
#endif

#define TAVRONA_SOUND_CONST const

// The explicit assembler names keep the symbols the same with or without a leading underscore.
#define TAVRONA_EMBED_SOUND(name)                                                               \
    asm(TAVRONA_SOUND_SECTION                                                                   \
        ".balign 16\n"                                                                          \
        "tavrona_sound_" #name                                                                  \
        ":\n"                                                                                   \
        ".incbin \"" TAVRONA_SOUND_DATA_DIR "/" #name                                           \
        ".u8\"\n"                                                                               \
        "tavrona_sound_" #name "_end:\n" TAVRONA_SOUND_SECTION_END);                            \
    extern "C" TAVRONA_SOUND_CONST uint8_t tavronaSound##name[] asm("tavrona_sound_" #name);    \
    extern "C" TAVRONA_SOUND_CONST uint8_t tavronaSound##name##End[] asm("tavrona_sound_" #name \
                                                                         "_end");

// The Win32 resource script is made from the names sound.cmake found in the list.
static_assert(TAVRONA_SOUND_FILE_COUNT == MUSIC_COUNT + EFFECT_COUNT,
              "sound.cmake did not read every entry of sound/sound_list.h");

#define TAVRONA_EMBED_LISTED(name, id, samples) TAVRONA_EMBED_SOUND(name)
TAVRONA_SOUND_LIST(TAVRONA_EMBED_LISTED)
#undef TAVRONA_EMBED_LISTED

namespace {

struct EMBEDDEDSOUND {
    const char* name;
    const uint8_t* begin;
    const uint8_t* end;
};

#define TAVRONA_SOUND_ENTRY(name, id, samples) {#name, tavronaSound##name, tavronaSound##name##End},
const EMBEDDEDSOUND embeddedSounds[] = {TAVRONA_SOUND_LIST(TAVRONA_SOUND_ENTRY)};
#undef TAVRONA_SOUND_ENTRY

}  // namespace

bool FindSound(const char* name, const uint8_t** data, int32_t* size) {
    if (name != nullptr) {
        for (const EMBEDDEDSOUND& sound : embeddedSounds) {
            if (std::strcmp(sound.name, name) == 0) {
                *data = sound.begin;
                *size = static_cast<int32_t>(sound.end - sound.begin);
                return true;
            }
        }
    }
    *data = nullptr;
    *size = 0;
    return false;
}
