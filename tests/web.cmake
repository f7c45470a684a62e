# The browser checks (tests/web/web_check.py, run by tools/test.sh against
# build-web) hold the module's state checksums against native recordings
# made with this.
add_executable(tavrona-web-record web/record_tape.cpp)
target_link_libraries(tavrona-web-record PRIVATE tavrona_tape_recorder tavrona_headless_shell)
