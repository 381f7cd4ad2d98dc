# Runs at install time: the desktop entries start the program by the full
# path it is installed to, which `cmake --install --prefix` decides only then.
# Expects PACKAGING_SOURCE, PACKAGING_WORK, APPLICATION_ID, KEYWORDS, BINDIR and DATADIR.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
cmake_path(ABSOLUTE_PATH BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE bin)
cmake_path(ABSOLUTE_PATH DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE data)
set(PROGRAM "${bin}/ardenvue")

# Installs to other places may run at the same time; each writes its own copy.
string(MD5 install "$ENV{DESTDIR}${PROGRAM}")

function(install_entry source folder)
    set(written "${PACKAGING_WORK}/${install}/${folder}/${APPLICATION_ID}.desktop")
    configure_file("${PACKAGING_SOURCE}/${source}" "${written}" @ONLY)
    file(INSTALL "${written}" DESTINATION "${data}/${folder}")
    # The install manifest, which an uninstall goes by, lists it too.
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

install_entry(${APPLICATION_ID}.desktop.in applications)
install_entry(${APPLICATION_ID}.autostart.desktop.in ardenvue/autostart)
