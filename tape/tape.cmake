# Tapes: the reader, the runner, the facts of a run, the stamp and the writer (also for the cross and browser
# builds), the trace lines, and the recorder the shells write with.
add_library(tavrona_tape STATIC tape/tape.cpp tape/tape_facts.cpp tape/tape_runner.cpp
    tape/tape_stamp.cpp tape/tape_writer.cpp tape/savestate.cpp)
target_link_libraries(tavrona_tape PUBLIC tavrona_core)
target_include_directories(tavrona_tape PRIVATE ${CMAKE_BINARY_DIR}/third_party/xxhash)
# The trace's tick lines, shared by the replay tool and the browser's tape page.
add_library(tavrona_trace STATIC tape/trace.cpp)
target_link_libraries(tavrona_trace PUBLIC tavrona_tape)
# The browser build leaves out the recorder: it writes files through
# std::filesystem, which libc++ for wasm32-wasi leaves out.
if(TAVRONA_WEB)
    return()
endif()
# The part file is created exclusively, which
# each system spells its own way.
if(WIN32)
    set(TAVRONA_NEW_FILE tape/new_file_win32.cpp)
else()
    set(TAVRONA_NEW_FILE tape/new_file_posix.cpp)
endif()
add_library(tavrona_tape_recorder STATIC tape/tape_recorder.cpp tape/savestate_file.cpp
    ${TAVRONA_NEW_FILE})
target_link_libraries(tavrona_tape_recorder PUBLIC tavrona_tape)
# Level packs read from files and found in the levels folder.
add_library(tavrona_pack_files STATIC tape/pack_files.cpp)
target_link_libraries(tavrona_pack_files PUBLIC tavrona_core)
