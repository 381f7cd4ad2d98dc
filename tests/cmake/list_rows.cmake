# Run after a test program is built: asks it for its functions and data rows
# (Qt Test's -datatags) in the environment its tests run in, and writes them
# one a line, "function<TAB>tag", for the tests' file to read.
#
# -D PROGRAM=... -D ROWS=... -D ENVIRONMENT="A=1|B=2"
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${environment} ${PROGRAM} -datatags
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags ended with ${status}: ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(rows "")
foreach(line IN LISTS lines)
    # "Class function" or "Class function tag with spaces"
    if(line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
        string(APPEND rows "${CMAKE_MATCH_1}\t${CMAKE_MATCH_3}\n")
    endif()
endforeach()
if(rows STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} -datatags named no test function")
endif()
# Only a changed list is written, so that ctest reads what the build made.
if(EXISTS "${ROWS}")
    file(READ "${ROWS}" before)
endif()
if(NOT "${before}" STREQUAL "${rows}")
    file(WRITE "${ROWS}" "${rows}")
endif()
