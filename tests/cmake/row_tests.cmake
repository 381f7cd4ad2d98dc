# Each data row of a long test program as a CTest test of its own, so that
# rows run side by side rather than one after another. The rows are asked of
# the program once it is built, so a row added to its table is a test
# without a word here.
#
# ardenvue_add_row_tests(<prefix> <target>
#     [FUNCTION <function>]          only that function's rows, named <prefix>/<tag>
#     [ENVIRONMENT <VAR=value>...]   the rows' environment, and the listing's
#     [PROPERTIES <name> <value>...])
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(ARDENVUE_LIST_ROWS ${CMAKE_CURRENT_LIST_DIR}/list_rows.cmake)

function(ardenvue_add_row_tests prefix target)
    cmake_parse_arguments(ARG "" "FUNCTION" "ENVIRONMENT;PROPERTIES" ${ARGN})
    set(rows ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.rows)
    set(tests ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.tests.cmake)
    # The listing runs in the tests' own folders too: the program loads its
    # fonts, and fontconfig keeps a cache in the home.
    string(REPLACE "=set:" "=" folders "${ARDENVUE_TEST_FOLDERS}")
    list(JOIN folders "|" listed_folders)
    list(JOIN ARG_ENVIRONMENT "|" listed_environment)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D ROWS=${rows}
                "-DENVIRONMENT=${listed_folders}|${listed_environment}" -P ${ARDENVUE_LIST_ROWS}
        VERBATIM)
    set(properties "")
    foreach(item IN LISTS ARG_PROPERTIES)
        string(APPEND properties " [==[${item}]==]")
    endforeach()
    file(GENERATE OUTPUT ${tests} CONTENT "\
if(NOT EXISTS [==[${rows}]==])
    add_test([==[${prefix}]==] /bin/sh -c [==[echo '${target} is not built: build it first' >&2; exit 1]==])
    return()
endif()
file(STRINGS [==[${rows}]==] rows)
foreach(row IN LISTS rows)
    string(REGEX MATCH \"^([^\\t]*)\\t(.*)$\" row \"\${row}\")
    set(function \"\${CMAKE_MATCH_1}\")
    set(tag \"\${CMAKE_MATCH_2}\")
    set(name [==[${prefix}]==])
    set(selector \"\${function}\")
    if([==[${ARG_FUNCTION}]==] STREQUAL \"\")
        string(APPEND name \"/\${function}\")
    elseif(NOT function STREQUAL [==[${ARG_FUNCTION}]==])
        continue()
    endif()
    if(NOT tag STREQUAL \"\")
        string(APPEND name \"/\${tag}\")
        string(APPEND selector \":\${tag}\")
    endif()
    add_test(\"\${name}\" [==[${ARDENVUE_SKIPS_AS_SKIPPED}]==] [==[$<TARGET_FILE:${target}>]==] \"\${selector}\")
    set_tests_properties(\"\${name}\" PROPERTIES SKIP_RETURN_CODE 77
        ENVIRONMENT_MODIFICATION [==[${ARDENVUE_TEST_FOLDERS}]==]
        ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]${properties})
endforeach()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests})
endfunction()
