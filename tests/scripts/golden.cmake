# Golden check of a whole-game tape: a checksum of its trace and of selected
# frames (every 100th tick and the last), so that any change of gameplay or
# of the pictures shows at once. Also checks that the last frame is the help
# screen. Regenerate with tools/update_goldens.sh (UPDATE=1) after a reviewed
# change.
#   cmake -DREPLAY=... -DTAPE=... -DGOLDEN=... -DWORK=... [-DUPDATE=1] -P golden.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/frames ${WORK}/idle)
execute_process(COMMAND ${REPLAY} --trace --png ${WORK}/frames ${TAPE}
    OUTPUT_FILE ${WORK}/trace.txt ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "replay exited with ${status}: ${err}")
endif()
file(WRITE ${WORK}/idle.tape "1 -\n")
execute_process(COMMAND ${REPLAY} --png ${WORK}/idle ${WORK}/idle.tape
    OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "replay of the idle tape exited with ${status}")
endif()

file(STRINGS ${WORK}/trace.txt endLine REGEX "^end ticks=")
string(REGEX MATCH "ticks=([0-9]+)" _ "${endLine}")
set(last ${CMAKE_MATCH_1})
if(NOT last)
    message(FATAL_ERROR "no ticks in the trace")
endif()

file(SHA256 ${WORK}/idle/frame_000001.png helpHash)
string(LENGTH "000000${last}" len)
math(EXPR from "${len} - 6")
string(SUBSTRING "000000${last}" ${from} 6 lastName)
file(SHA256 ${WORK}/frames/frame_${lastName}.png lastHash)
if(NOT lastHash STREQUAL helpHash)
    message(SEND_ERROR "the last frame (tick ${last}) is not the help screen")
endif()

file(SHA256 ${WORK}/trace.txt traceHash)
get_filename_component(tapeName ${TAPE} NAME)
set(actual "# Golden values of tests/tapes/${tapeName}; regenerate with tools/update_goldens.sh\n")
string(APPEND actual "trace ${traceHash}\n")
set(ticks "")
foreach(t RANGE 100 ${last} 100)
    list(APPEND ticks ${t})
endforeach()
list(APPEND ticks ${last})
list(REMOVE_DUPLICATES ticks)
foreach(t ${ticks})
    string(LENGTH "000000${t}" len)
    math(EXPR from "${len} - 6")
    string(SUBSTRING "000000${t}" ${from} 6 name)
    file(SHA256 ${WORK}/frames/frame_${name}.png h)
    string(APPEND actual "frame ${name} ${h}\n")
endforeach()

if(UPDATE)
    file(WRITE ${GOLDEN} "${actual}")
    message(STATUS "wrote ${GOLDEN}")
    return()
endif()
if(NOT EXISTS ${GOLDEN})
    message(FATAL_ERROR "no golden file ${GOLDEN}; run tools/update_goldens.sh")
endif()
file(READ ${GOLDEN} expected)
if(NOT expected STREQUAL actual)
    file(WRITE ${WORK}/actual.golden "${actual}")
    execute_process(COMMAND diff ${GOLDEN} ${WORK}/actual.golden OUTPUT_VARIABLE d)
    message(FATAL_ERROR "${tapeName} no longer matches its golden values:\n${d}"
        "The trace is in ${WORK}/trace.txt and the frames in ${WORK}/frames. If the change is "
        "intended, review it and run tools/update_goldens.sh.")
endif()
list(LENGTH ticks n)
message(STATUS "${tapeName}: trace and ${n} frames match")
