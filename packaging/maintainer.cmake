# The package's maintainer, found when the package is made, as Debian's own
# tools find theirs when they run: the one the build names, else whoever makes
# it (builder.cmake). Runs at install and at packing time. Expects
# ARDENVUE_MAINTAINER and ARDENVUE_SOURCE_DIR; sets MAINTAINER as
# "Name <address>" and MAINTAINER_ADDRESS.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cpack and install scripts run this with no project to set the policies.
cmake_policy(VERSION 3.25)
if(ARDENVUE_MAINTAINER STREQUAL "")
    include(${ARDENVUE_SOURCE_DIR}/cmake/builder.cmake)
    set(MAINTAINER ${BUILDER})
else()
    set(MAINTAINER ${ARDENVUE_MAINTAINER})
endif()
if(NOT MAINTAINER MATCHES "^[^<>]*[^<> ] +<([^<> ]+@[^<> ]+)>$")
    message(FATAL_ERROR "The maintainer reads \"${MAINTAINER}\"; it takes the form \"Name <address>\"")
endif()
set(MAINTAINER_ADDRESS ${CMAKE_MATCH_1})
