#!/usr/bin/env bash
# Starts a program on the current X display, waits for its window, saves a PNG of that window and
# stops the program again. Meant to run inside xvfb-run.
#
#   window-shot.sh TITLE TIMEOUT_SECONDS OUT.png PROGRAM [ARGS...]
#
# Prints the window's size as WIDTHxHEIGHT on success. Fails when the program ends, or no viewable
# window named TITLE appears, within TIMEOUT_SECONDS. Without xwd, xwdtopnm and pnmtopng the
# screenshot is skipped with a note.
set -euo pipefail

[[ $# -ge 4 ]] || {
    echo "usage: window-shot.sh TITLE TIMEOUT_SECONDS OUT.png PROGRAM [ARGS...]" >&2
    exit 2
}
title="$1"
timeout="$2"
out="$3"
shift 3

# The program runs in a process group of its own, so that stopping it also stops what it started;
# its output goes to stderr, leaving stdout to the size report.
set -m
"$@" >&2 &
pid=$!
set +m

stop_program() {
    if kill -0 -- "-$pid" 2>/dev/null; then
        kill -- "-$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 -- "-$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL -- "-$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}
trap stop_program EXIT

# The window's xwininfo report once it is viewable; empty while it is not.
window_info() {
    local info
    info="$(xwininfo -name "$title" 2>/dev/null)" || return 0
    if grep -q 'Map State: IsViewable' <<<"$info"; then
        printf '%s\n' "$info"
    fi
}

info=""
deadline=$((SECONDS + timeout))
while [[ -z "$info" ]]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        echo "window-shot: $1 ended (status $status) before a window \"$title\" appeared" >&2
        exit 1
    fi
    if ((SECONDS >= deadline)); then
        echo "window-shot: no window \"$title\" within $timeout s" >&2
        exit 1
    fi
    sleep 0.2
    info="$(window_info)"
done

# Give the program a moment to finish drawing its first frame.
sleep 1

window_id="$(awk '/Window id:/ {print $4; exit}' <<<"$info")"
width="$(awk '/^ *Width:/ {print $2; exit}' <<<"$info")"
height="$(awk '/^ *Height:/ {print $2; exit}' <<<"$info")"

if command -v xwd >/dev/null && command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
    xwd -silent -nobdrs -id "$window_id" | xwdtopnm 2>/dev/null | pnmtopng >"$out.part"
    mv -f -- "$out.part" "$out"
else
    echo "window-shot: note: xwd, xwdtopnm or pnmtopng missing; no screenshot saved" >&2
fi

echo "${width}x${height}"
