#!/usr/bin/env bash
# Checks scripts/test-env: its services run for the command, a taken display :99 does not stop it, the
# command's exit status passes through, a command that leaves the sound server changed fails, and
# after a normal end or an interrupt no process it started is left and its folders are gone.
set -euo pipefail
test_env=$1
work=$(mktemp -d)
blocker=""
cleanup() {
    [ -n "$blocker" ] && kill "$blocker" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() { # check <description> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}
# Processes whose environment names the run folder were started inside the test environment.
# One grep reads every environment (a process per candidate is slow on a busy machine).
leftovers() {
    local run=$1 file pid
    for file in $(grep -lzx "XDG_RUNTIME_DIR=$run/runtime" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [ "$pid" = "$$" ] && continue
        echo "$pid: $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)"
    done
}

# Take :99 when it is free, as another X server on the machine would.
if [ ! -e /tmp/.X99-lock ]; then
    Xvfb :99 -nolisten tcp >/dev/null 2>&1 &
    blocker=$!
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X99 ] && break; sleep 0.1; done
fi

# A command that looks at every service and then fails on purpose.
set +e
env -u TARNVIK_TEST_ENV_RUN_DIR -u TARNVIK_TEST_ENV_PID_FILE "$test_env" sh -c '
    echo "$TARNVIK_TEST_ENV_RUN_DIR" >"$0/run"
    echo "$DISPLAY" >"$0/display"
    xdpyinfo >/dev/null 2>&1 && echo x >>"$0/services"
    pactl info 2>/dev/null | grep -q "Default Sink: FakeSpeakers" && echo pulse >>"$0/services"
    pactl list short sinks 2>/dev/null | grep -q TarnvikDevice || echo "no loopback device" >>"$0/services"
    for name in org.freedesktop.Notifications org.freedesktop.secrets; do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$name" \
            | grep -q "boolean true" && echo "$name" >>"$0/services"
    done
    [ "$(stat -c %a "$HOME")" != "" ] && case "$HOME" in "$TARNVIK_TEST_ENV_RUN_DIR"/*) echo home >>"$0/services";; esac
    exit 7' "$work"
status=$?
set -e
run=$(cat "$work/run")
check "the command's exit status passes through" [ "$status" -eq 7 ]
check "an X server, PulseAudio with only the speakers, notifications, keyring and a private home were there" \
    [ "$(sort "$work/services" | tr '\n' ' ')" = "home no loopback device org.freedesktop.Notifications org.freedesktop.secrets pulse x " ]
check "a display other than the taken :99 was used" [ "$(cat "$work/display")" != ":99" ]
check "no process of the run is left" [ -z "$(leftovers "$run")" ]
check "the run folder is removed" [ ! -e "$run" ]

# A command that leaves the sound server changed, as a program that records the machine's sound and
# does not set it back, fails the run, which says what was left.
set +e
env -u TARNVIK_TEST_ENV_RUN_DIR -u TARNVIK_TEST_ENV_PID_FILE "$test_env" sh -c '
    pactl load-module module-null-sink "sink_name=Left sink_properties=tarnvik.owner=com.tarnvik.desktop" >/dev/null
    pactl set-default-sink Left' 2>"$work/left"
status=$?
set -e
check "a sound server left changed fails the run" [ "$status" -ne 0 ]
check "and the run says what was left" grep -q "the default output is Left" "$work/left"

# An interrupt while the command runs stops everything as well.
env -u TARNVIK_TEST_ENV_RUN_DIR -u TARNVIK_TEST_ENV_PID_FILE "$test_env" sh -c 'echo "$TARNVIK_TEST_ENV_RUN_DIR" >"$0/run2"; sleep 60' "$work" &
env_pid=$!
for _ in $(seq 100); do [ -s "$work/run2" ] && break; sleep 0.1; done
run2=$(cat "$work/run2")
kill -TERM "$env_pid"
set +e
wait "$env_pid"
set -e
sleep 0.5
check "after an interrupt no process of the run is left" [ -z "$(leftovers "$run2")" ]
check "after an interrupt the run folder is removed" [ ! -e "$run2" ]

leftover_text=$(leftovers "$run"; leftovers "$run2")
[ -n "$leftover_text" ] && echo "left over: $leftover_text"
exit "$failures"
