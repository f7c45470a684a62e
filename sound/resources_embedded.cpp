// The thirteen sounds built into the program, for the backends without Win32 resources. The
// assembler copies each committed .u8 file verbatim into read-only data (.incbin), which keeps
// the build fast and the bytes identical to what the Win32 resources hold.
#include <cstring>

#include "sound/resources.h"

#if TAVRONA_SOUND_EMBED

#if !defined(__ELF__)
#error "resources_embedded.cpp embeds with ELF section directives; Win32 uses sounds.rc"
#endif

#define TAVRONA_EMBED_SOUND(name)                                                    \
    asm(".pushsection .rodata\n"                                                     \
        ".balign 16\n"                                                               \
        "tavrona_sound_" #name ":\n"                                                 \
        ".incbin \"" TAVRONA_SOUND_DATA_DIR "/" #name ".u8\"\n"                      \
        "tavrona_sound_" #name "_end:\n"                                             \
        ".popsection\n");                                                            \
    extern "C" const uint8_t tavronaSound##name[] asm("tavrona_sound_" #name);       \
    extern "C" const uint8_t tavronaSound##name##End[] asm("tavrona_sound_" #name "_end");

TAVRONA_EMBED_SOUND(BackMusic1)
TAVRONA_EMBED_SOUND(BackMusic2)
TAVRONA_EMBED_SOUND(AttackDemon)
TAVRONA_EMBED_SOUND(AttackBimlo)
TAVRONA_EMBED_SOUND(Block)
TAVRONA_EMBED_SOUND(Bullet)
TAVRONA_EMBED_SOUND(Coin)
TAVRONA_EMBED_SOUND(Death)
TAVRONA_EMBED_SOUND(EatFlower)
TAVRONA_EMBED_SOUND(FlowerRise)
TAVRONA_EMBED_SOUND(Jump)
TAVRONA_EMBED_SOUND(KillDemon)
TAVRONA_EMBED_SOUND(BrickBroken)

namespace {

struct EMBEDDEDSOUND {
    const char* name;
    const uint8_t* begin;
    const uint8_t* end;
};

#define TAVRONA_SOUND_ENTRY(name) {#name, tavronaSound##name, tavronaSound##name##End}

const EMBEDDEDSOUND embeddedSounds[] = {
    TAVRONA_SOUND_ENTRY(BackMusic1), TAVRONA_SOUND_ENTRY(BackMusic2),
    TAVRONA_SOUND_ENTRY(AttackDemon), TAVRONA_SOUND_ENTRY(AttackBimlo),
    TAVRONA_SOUND_ENTRY(Block),      TAVRONA_SOUND_ENTRY(Bullet),
    TAVRONA_SOUND_ENTRY(Coin),       TAVRONA_SOUND_ENTRY(Death),
    TAVRONA_SOUND_ENTRY(EatFlower),  TAVRONA_SOUND_ENTRY(FlowerRise),
    TAVRONA_SOUND_ENTRY(Jump),       TAVRONA_SOUND_ENTRY(KillDemon),
    TAVRONA_SOUND_ENTRY(BrickBroken),
};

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

#else  // the sample files have not been generated yet: every sound is missing

bool FindSound(const char*, const uint8_t** data, int32_t* size) {
    *data = nullptr;
    *size = 0;
    return false;
}

#endif
