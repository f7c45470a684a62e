# tavrona_sound: the channel list, the mixing arithmetic and the catalogue.
# A program links it with exactly one device backend library; each backend pulls in
# tavrona_sound after itself, since the two refer to each other.
add_library(tavrona_sound STATIC sound/mixer.cpp sound/soundman.cpp)

# No thread, no device: the replay tool and the tests drive its clock.
if(NOT TAVRONA_WEB)
    add_library(tavrona_sound_headless STATIC sound/sound_headless.cpp)
    target_link_libraries(tavrona_sound_headless PUBLIC tavrona_sound)
endif()

# The names come from the one list of sounds, sound/sound_list.h: its X(Name, ID, LENGTH) entries.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/sound_list.h)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/sound/sound_list.h TAVRONA_SOUND_LIST_TEXT)
string(REGEX MATCHALL "X\\([A-Za-z0-9]+, [A-Z_]+, [0-9]+\\)" TAVRONA_SOUND_ENTRIES
    "${TAVRONA_SOUND_LIST_TEXT}")
set(TAVRONA_SOUND_NAMES "")
foreach(entry ${TAVRONA_SOUND_ENTRIES})
    string(REGEX REPLACE "^X\\(([A-Za-z0-9]+),.*" "\\1" name "${entry}")
    list(APPEND TAVRONA_SOUND_NAMES ${name})
endforeach()
list(LENGTH TAVRONA_SOUND_NAMES TAVRONA_SOUND_COUNT)
if(TAVRONA_SOUND_COUNT EQUAL 0)
    message(FATAL_ERROR "no sounds found in sound/sound_list.h")
endif()
set(TAVRONA_SOUND_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/sound/data)
set(TAVRONA_SOUND_FILES "")
foreach(name ${TAVRONA_SOUND_NAMES})
    list(APPEND TAVRONA_SOUND_FILES ${TAVRONA_SOUND_DATA_DIR}/${name}.u8)
endforeach()

# The synthesizer that made sound/data: the host tool tavrona-synth writes the
# files with it, and the browser build makes its sounds with it at start-up.
if(NOT CMAKE_CROSSCOMPILING OR TAVRONA_WEB)
    add_library(tavrona_synth STATIC sound/synth/engine.cpp sound/synth/songs.cpp
        sound/synth/effects.cpp sound/synth/sound.cpp)
endif()

if(TAVRONA_WEB)
    # The module goes over the network: it makes the sounds rather than carry them.
    add_library(tavrona_sound_data STATIC sound/resources_synth.cpp sound/builtin.cpp)
    target_link_libraries(tavrona_sound_data PRIVATE tavrona_synth)
else()
    # The same bytes as the Win32 resources, built into the binary; FindSound looks them up.
    # The SDL port and the tools use it; the Win32 game finds its WAVE resources instead.
    add_library(tavrona_sound_data STATIC sound/resources_embedded.cpp sound/builtin.cpp
        ${TAVRONA_SOUND_FILES})
    target_compile_definitions(tavrona_sound_data PRIVATE
        TAVRONA_SOUND_DATA_DIR="${TAVRONA_SOUND_DATA_DIR}"
        TAVRONA_SOUND_FILE_COUNT=${TAVRONA_SOUND_COUNT})
endif()
# The assembler reads the sample files; rebuild when one is regenerated.
set_source_files_properties(sound/resources_embedded.cpp PROPERTIES
    OBJECT_DEPENDS "${TAVRONA_SOUND_FILES}")

if(WIN32)
    # Real WAVE resources; the Win32 executable adds this script to its sources.
    add_library(tavrona_sound_win32 STATIC sound/sound_win32.cpp)
    target_link_libraries(tavrona_sound_win32 PUBLIC tavrona_sound winmm)
    # One WAVE resource per listed sound: raw unsigned 8-bit mono 11025 Hz samples, no header.
    set(TAVRONA_SOUND_RC_TEXT "// Made by sound/sound.cmake from sound/sound_list.h.\n")
    foreach(name ${TAVRONA_SOUND_NAMES})
        string(APPEND TAVRONA_SOUND_RC_TEXT "${name} WAVE \"${TAVRONA_SOUND_DATA_DIR}/${name}.u8\"\n")
    endforeach()
    set(TAVRONA_SOUND_RC ${CMAKE_CURRENT_BINARY_DIR}/sounds.rc)
    file(CONFIGURE OUTPUT ${TAVRONA_SOUND_RC} CONTENT "${TAVRONA_SOUND_RC_TEXT}" @ONLY)
    set_source_files_properties(${TAVRONA_SOUND_RC} PROPERTIES
        OBJECT_DEPENDS "${TAVRONA_SOUND_FILES}")
elseif(TAVRONA_WEB)
    # The page's audio pulls blocks from the module; no thread, no lock.
    add_library(tavrona_sound_web STATIC sound/sound_web.cpp)
    target_link_libraries(tavrona_sound_web PUBLIC tavrona_sound)
else()
    find_package(SDL2 REQUIRED)
    add_library(tavrona_sound_sdl STATIC sound/sound_sdl.cpp)
    target_link_libraries(tavrona_sound_sdl PUBLIC tavrona_sound SDL2::SDL2)
endif()
