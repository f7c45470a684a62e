# Robustness checks: the long random soak, the leak check of a whole replay
# and, with TAVRONA_FUZZ, the tape fuzzer.

# The game wired like the headless shell, with the world's invariants checked
# after every tick.
add_library(tavrona_soak_checks STATIC ${CMAKE_SOURCE_DIR}/tests/soak_checks.cpp)
target_link_libraries(tavrona_soak_checks PUBLIC
    tavrona_core tavrona_graph_headless tavrona_sound_headless tavrona_sound tavrona_sound_data)

add_executable(tavrona-soak soak.cpp)
target_link_libraries(tavrona-soak PRIVATE tavrona_soak_checks)

# About a minute in the sanitizer build; docs/testing.md has the long run.
add_test(NAME soak_short COMMAND tavrona-soak --seed 20240601 --ticks 300000)
set_tests_properties(soak_short PROPERTIES LABELS soak TIMEOUT 600)
