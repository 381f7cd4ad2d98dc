#!/bin/sh
# Lists the tests of a CTest run that were skipped, each with the reasons it
# printed, from the run's JUnit report: CTest's own summary names them only.
# Usage: skipped_tests.sh REPORT.xml [TITLE]
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
[ -f "$1" ] || exit 0
awk -v title="${2:-Skipped}" '
    function unescape(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
        gsub(/&amp;/, "\\&", s)
        return s
    }
    /<testcase / {
        skipped = / status="notrun"/
        name = $0; sub(/.*<testcase name="/, "", name); sub(/" classname=.*/, "", name)
        name = unescape(name); reasons = ""; next
    }
    skipped {
        # The first line of the output shares its line with the tag.
        line = $0; sub(/^[ \t]*<system-out>/, "", line)
        if (line ~ /^SKIP   : /) {
            line = unescape(line); sub(/^SKIP   : /, "", line)
            reasons = reasons "      " line "\n"
        }
    }
    skipped && /<\/testcase>/ {
        if (!count++) print title ":"
        printf "  %s\n%s", name, (reasons == "" ? "      (it gave no reason)\n" : reasons)
        skipped = 0
    }
' "$1"
