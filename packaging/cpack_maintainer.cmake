# Read by cpack before it packs: the control file names the maintainer found
# now, as the changelog and the metainfo packed with it do.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(ARDENVUE_MAINTAINER "${CPACK_ARDENVUE_MAINTAINER}")
set(ARDENVUE_SOURCE_DIR "${CPACK_ARDENVUE_SOURCE_DIR}")
include("${ARDENVUE_SOURCE_DIR}/packaging/maintainer.cmake")
set(CPACK_PACKAGE_CONTACT "${MAINTAINER}")
