# Builds of one commit in different folders give the same program: the
# compiler writes the files' paths relative to the tree. The build folder is
# named last, so that it wins where it lies inside the source folder.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
