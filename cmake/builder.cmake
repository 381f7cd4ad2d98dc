# The package's maintainer is whoever builds it, found as Debian's own tools
# find them: DEBFULLNAME and DEBEMAIL, else git's user.name and user.email,
# else the builder's login at the host's name. Expects ARDENVUE_SOURCE_DIR, the
# clone whose git settings count; sets BUILDER as "Name <address>".
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(name "$ENV{DEBFULLNAME}")
set(address "$ENV{DEBEMAIL}")
# DEBEMAIL may carry the name as well, as dch accepts it.
if(address MATCHES "^(.*[^ ]) *<([^<>]+)>$")
    if(name STREQUAL "")
        set(name "${CMAKE_MATCH_1}")
    endif()
    set(address "${CMAKE_MATCH_2}")
endif()
find_program(GIT git)
foreach(field name address)
    if(${field} STREQUAL "" AND GIT)
        set(key user.name)
        if(field STREQUAL "address")
            set(key user.email)
        endif()
        execute_process(COMMAND ${GIT} config ${key} WORKING_DIRECTORY ${ARDENVUE_SOURCE_DIR}
                        OUTPUT_VARIABLE ${field} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endforeach()
if(name STREQUAL "" OR address STREQUAL "")
    execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_host_system_information(RESULT host QUERY FQDN)
    if(name STREQUAL "")
        set(name "${login}")
    endif()
    if(address STREQUAL "")
        set(address "${login}@${host}")
    endif()
endif()
set(BUILDER "${name} <${address}>")
