# The replay tool must refuse a malformed tape with status 2 and
# "FILE:LINE: reason", and run no tick.
execute_process(COMMAND ${REPLAY} --trace ${TAPE}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "expected status 2, got ${status}")
endif()
if(NOT err MATCHES "^${TAPE}:3: unknown key 'X'")
    message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "ticks ran before the error: ${out}")
endif()
