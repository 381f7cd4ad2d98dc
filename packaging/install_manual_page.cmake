# Runs at install time: the manual page names the login entry where this
# install puts it. Compressed as Debian keeps manual pages: to the maximum,
# with no timestamp in the header.
# Expects PACKAGING_SOURCE, PACKAGING_WORK, APPLICATION_ID, PROJECT_VERSION,
# RELEASE_DATE, DATADIR and MANDIR.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
cmake_path(ABSOLUTE_PATH DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE DATA)
cmake_path(ABSOLUTE_PATH MANDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE man)

string(MD5 install "$ENV{DESTDIR}${DATA}")
set(page "${PACKAGING_WORK}/${install}/man1/ardenvue.1")
configure_file("${PACKAGING_SOURCE}/ardenvue.1.in" "${page}" @ONLY)
execute_process(COMMAND gzip -9n -c "${page}" OUTPUT_FILE "${page}.gz" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${page}.gz" DESTINATION "${man}/man1")
