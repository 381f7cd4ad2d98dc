# Release builds carry the distribution's hardening, as its own packages do:
# fortified string and memory functions, a strong stack protector, and
# relocations made read-only and bound at start-up. dpkg-buildflags knows the
# flags for this distribution and compiler.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
option(ARDENVUE_HARDENING "Build releases with the distribution's hardening flags (dpkg-buildflags)" ON)

if(ARDENVUE_HARDENING AND CMAKE_BUILD_TYPE STREQUAL "Release")
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        # The hardening alone: the optimisation stays CMake's release one, with
        # no debugging information, and no reproducibility flags.
        set(buildflags ${CMAKE_COMMAND} -E env
            "DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow reproducible=-all"
            "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
            ${DPKG_BUILDFLAGS} --get)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(COMMAND ${buildflags} ${kind} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                            COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
    else()
        message(STATUS "dpkg-buildflags not found (package dpkg-dev): the release is built without hardening flags")
    endif()
endif()
