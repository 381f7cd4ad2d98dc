# Runs at install time: a file that names the package's maintainer, found now
# (maintainer.cmake), from its template, gzipped as Debian keeps changelogs
# when COMPRESS is set (to the maximum, with no timestamp in the header).
# Expects PACKAGING_WORK, TEMPLATE, DESTINATION (relative to the prefix),
# COMPRESS, ARDENVUE_MAINTAINER and ARDENVUE_SOURCE_DIR.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
include("${ARDENVUE_SOURCE_DIR}/packaging/maintainer.cmake")
cmake_path(ABSOLUTE_PATH DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE folder)

# Installs to other places may run at the same time; each writes its own copy.
string(MD5 install "$ENV{DESTDIR}${folder}")
cmake_path(GET TEMPLATE STEM LAST_ONLY name)
set(written "${PACKAGING_WORK}/${install}/${name}")
configure_file("${TEMPLATE}" "${written}" @ONLY)
if(COMPRESS)
    execute_process(COMMAND gzip -9n -c "${written}" OUTPUT_FILE "${written}.gz" COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND written .gz)
endif()
file(INSTALL "${written}" DESTINATION "${folder}")
