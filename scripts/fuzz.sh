#!/usr/bin/env bash
# Fuzzes the settings reader for a while, then merges what it found into the
# kept corpus, minimised: only inputs that reach something new stay.
# Usage: fuzz.sh FUZZER SECONDS CORPUS
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
fuzzer=$1
seconds=$2
corpus=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/found" "$work/merged"
"$fuzzer" -max_total_time="$seconds" -timeout=5 -max_len=4096 -print_final_stats=1 "$work/found" "$corpus"
"$fuzzer" -merge=1 "$work/merged" "$corpus" "$work/found"
rm -f "$corpus"/*
cp "$work/merged"/* "$corpus"/
echo "corpus: $(ls "$corpus" | wc -l) inputs in $corpus"
