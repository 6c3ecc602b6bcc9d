#!/usr/bin/env bash
# Checks `scripts/install-deps --check`: it passes when every listed package is installed, and fails
# naming the one that is not. dpkg-query is replaced by one that reports a chosen package as missing.
set -euo pipefail
install_deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/dpkg-query" <<'FAKE'
#!/bin/sh
for package; do :; done
if [ "$package" = "$MISSING_PACKAGE" ]; then
    echo "dpkg-query: no packages found matching $package" >&2
    exit 1
fi
printf 'install ok installed'
FAKE
chmod +x "$work/dpkg-query"

failures=0
check() { # check <description> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}

PATH="$work:$PATH" MISSING_PACKAGE=none "$install_deps" --check 2>"$work/all.txt"
check "with everything installed it passes quietly" [ ! -s "$work/all.txt" ]

set +e
PATH="$work:$PATH" MISSING_PACKAGE=unicode-data "$install_deps" --check 2>"$work/missing.txt"
status=$?
set -e
cat "$work/missing.txt"
check "a package that is not installed fails the check" [ "$status" -eq 1 ]
check "and is named" grep -q "not installed: unicode-data " "$work/missing.txt"

exit "$failures"
