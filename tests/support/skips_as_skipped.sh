#!/bin/sh
# Runs a Qt Test program and passes on what it says. Qt Test counts a skipped
# case as passed; a run in which a case skipped and none failed ends with 77,
# which CTest's SKIP_RETURN_CODE shows as skipped rather than passed.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
{ "$@" 2>&1; echo "exit status $?"; } | awk '
    /^exit status [0-9]+$/ { status = $3; next }
    /^SKIP   : / { skipped = 1 }
    { print; fflush() }
    END { exit (status == 0 && skipped) ? 77 : status }'
