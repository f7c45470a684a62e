# A committed tape must verify (its checkpoints and end line are what the
# game gives) and must be its own stamp, so that its checkpoints cannot go
# stale: after a reviewed change of play, re-stamp the tapes with
#   for t in tests/tapes/*.tape; do build/tavrona-replay --stamp $t >$t.new && mv $t.new $t; done
#   cmake -DREPLAY=... -DTAPE=... [-DLEVELS=PACK.tvl] -P stamp_check.cmake
# (a tape of a pack: add --levels PACK.tvl to both commands)
set(pack "")
if(LEVELS)
    set(pack --levels ${LEVELS})
endif()
execute_process(COMMAND ${REPLAY} ${pack} --verify ${TAPE}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^ok: [0-9]+ ticks, [1-9][0-9]* checkpoints?\n$")
    message(FATAL_ERROR "--verify exited with ${status}: ${out}${err}")
endif()
execute_process(COMMAND ${REPLAY} ${pack} --stamp ${TAPE}
    OUTPUT_VARIABLE stamped ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "--stamp exited with ${status}: ${err}")
endif()
file(READ ${TAPE} committed)
if(NOT stamped STREQUAL committed)
    message(FATAL_ERROR "${TAPE} is not its own stamp: re-stamp it (see this script)")
endif()
message(STATUS "${out}")
