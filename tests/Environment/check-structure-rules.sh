#!/usr/bin/env bash
# Checks `scripts/check-structure`: a tree that keeps the rules passes, and each kind of break fails it
# with the rule's reason and the offending line. Runs the script on a small git tree of its own.
set -euo pipefail
check_structure=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
git_in_tree() { git -C "$work/tree" -c user.name=test -c user.email=test@localhost "$@"; }

# A tree that keeps every rule, committed as the base each case starts from.
mkdir -p "$work/tree/scripts" "$work/tree/Tarnvik/Upload" "$work/tree/Tarnvik/Shell" "$work/tree/Platform/Media" \
    "$work/tree/Platform/Pulse" "$work/tree/Platform/X11" "$work/tree/Util"
cp "$check_structure" "$work/tree/scripts/check-structure"
printf '#include "Tarnvik/WindowKit/WindowController.h"\n' >"$work/tree/Tarnvik/Upload/Upload.cpp"
printf '#include "Tarnvik/Upload/Upload.h"\n' >"$work/tree/Tarnvik/Shell/Factory.cpp"
printf '#include "Platform/Media/CaptureInput.h"\n#include "Platform/Pulse/PulseStream.h"\n' \
    >"$work/tree/Platform/Pulse/Microphone.cpp"
printf 'std::thread worker;\nobject->deleteLater();\n' >"$work/tree/Util/Threads.cpp"
printf 'std::fputs(line, stdout);\n' >"$work/tree/Util/StandardOutput.cpp"
printf 'util::printLine(QStringLiteral("*** deinit"));\nstd::fprintf(stderr, "usage");\n' \
    >"$work/tree/Tarnvik/Upload/Lines.cpp"
git_in_tree init -q .
git_in_tree add -A
git_in_tree commit -qm base

check() { # check <description> <expected exit> [<expected words>]: runs the check on the committed tree
    local what=$1 expected=$2 words=${3:-} status=0
    "$work/tree/scripts/check-structure" 2>"$work/out.txt" || status=$?
    if [ "$status" -eq "$expected" ] && { [ -z "$words" ] || grep -qF -- "$words" "$work/out.txt"; }; then
        echo "ok   - $what"
    else
        echo "FAIL - $what (exit $status)"
        cat "$work/out.txt"
        failures=$((failures + 1))
    fi
}
breaks() { # breaks <description> <file> <line> <words the failure names>: the base with one line added
    mkdir -p "$work/tree/$(dirname "$2")"
    printf '%s\n' "$3" >>"$work/tree/$2"
    git_in_tree add -A
    git_in_tree commit -qm "$1"
    check "$1" 1 "$4"
    git_in_tree reset -q --hard HEAD~1
    git_in_tree clean -qfdx
}

check "a tree that keeps the rules passes" 0
breaks "a feature that includes the shell fails" Tarnvik/Upload/Upload.cpp \
    '#include "Tarnvik/Shell/ShellServices.h"' "Tarnvik/Upload/Upload.cpp:2:"
breaks "a back-end that includes another back-end fails" Platform/Pulse/Microphone.cpp \
    '#include "Platform/X11/X11Connection.h"' "Platform/Pulse includes another back-end"
breaks "an abstract layer that includes a back-end fails" Platform/Media/CaptureInput.h \
    '#include "Platform/FFmpeg/MovieWriter.h"' "abstract Platform folder"
breaks "a thread outside Util fails" Platform/X11/Capture.cpp 'std::jthread m_thread;' "a thread or a hop"
breaks "QtConcurrent outside Util fails" Tarnvik/Upload/Upload.cpp 'QtConcurrent::run([] {});' "a thread or a hop"
breaks "a hop by invokeMethod outside Util fails" Tarnvik/Upload/Upload.cpp \
    'QMetaObject::invokeMethod(qApp, [] {});' "a thread or a hop"
breaks "standard output outside Util fails" Tarnvik/Upload/Lines.cpp 'std::fputs("*** deinit\n", stdout);' \
    "standard output outside"
breaks "printf outside Util fails" Tarnvik/Upload/Lines.cpp 'printf("%d", 1);' "standard output outside"
breaks "a second deleteLater deleter fails" Tarnvik/Upload/Upload.cpp \
    'void releaseLater(QObject* object) { if (object) object->deleteLater(); }' "a deleteLater deleter"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
