#!/usr/bin/env bash
# End-to-end run of the keyboard and clipboard paths on the trees of the real program, on a virtual X
# display in a sandbox home folder, with the real plister: the Delete key on the left tree's first row
# removes that item from the installed file, and Ctrl+C on the right tree's first row then Ctrl+V on the
# left tree appends that item to the installed file.
#
#   e2e_tree_keys.sh PROGRAM PLISTER
set -euo pipefail

[[ $# -eq 2 ]] || {
    echo "usage: e2e_tree_keys.sh PROGRAM PLISTER" >&2
    exit 2
}
program="$1"
plister="$2"

fail() {
    echo "e2e_tree_keys: FAIL: $*" >&2
    exit 1
}

if [[ -z "${E2E_TREE_KEYS_INNER:-}" ]]; then
    command -v xdotool >/dev/null || {
        echo "e2e_tree_keys: skipped: xdotool is not installed"
        exit 0
    }
    export E2E_TREE_KEYS_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" "$@"
fi

sandbox="$(mktemp -d)"
home="$sandbox/home"
macros="$home/Library/TeXShop/Macros"
bundle="$home/Applications/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros"
support="$home/Library/Application Support/Branwick"
mkdir -p "$macros" "$bundle" "$home/Library/TeXShop/New/Macros" "$home/Documents" "$support"
cp "$plister" "$support/plister"

# A macro plist of the named macros, at path.
macro_file() {
    local path="$1"
    shift
    {
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
        printf '<key>name</key><string>ROOT</string>\n<key>submenu</key>\n<array>\n'
        for name in "$@"; do
            printf '<dict><key>content</key><string>%s text</string><key>name</key><string>%s</string></dict>\n' \
                "$name" "$name"
        done
        printf '</array>\n</dict>\n</plist>\n'
    } >"$path"
}
macro_file "$macros/Macros_latex.plist" Alpha Beta Gamma
macro_file "$bundle/Macros_latex.plist" One Two

for kind in CONFIG CACHE DATA STATE; do
    mkdir -p "$sandbox/xdg/$kind"
    export "XDG_${kind}_HOME=$sandbox/xdg/$kind"
done
mkdir -m 700 "$sandbox/runtime"
export XDG_RUNTIME_DIR="$sandbox/runtime"

set -m
HOME="$home" QT_QPA_PLATFORM=xcb "$program" >"$sandbox/program.log" 2>&1 &
pid=$!
set +m
cleanup() {
    kill -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf -- "$sandbox"
}
trap cleanup EXIT

# The names of the top-level items of a macro plist, one a line.
names() {
    python3 -c 'import plistlib, sys
with open(sys.argv[1], "rb") as f:
    for item in plistlib.load(f).get("submenu", []):
        print(item.get("name", ""))' "$1"
}

# Waits up to 10 seconds for the installed file to hold exactly the given names.
expect_names() {
    local want got
    want="$(printf '%s\n' "$@")"
    for _ in $(seq 50); do
        got="$(names "$macros/Macros_latex.plist")"
        [[ "$got" == "$want" ]] && return 0
        sleep 0.2
    done
    fail "Macros_latex.plist holds [$(tr '\n' ' ' <<<"$got")], not [$*]; program output: $(cat "$sandbox/program.log")"
}

window=""
for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Branwick$' 2>/dev/null | head -n 1)" && [[ -n "$window" ]] && break
    sleep 0.2
done
[[ -n "$window" ]] || fail "no window \"Branwick\" appeared"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The content area (940 x 587) lies below the menu bar; the trees' rows start under their headers. A click
# lands on one of the first rows, and Home then makes the first row current and selected alone.
bar=$((HEIGHT - 587))
left_row=(60 $((bar + 75)))
right_row=(540 $((bar + 75)))

click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
    xdotool key --clearmodifiers Home
    sleep 0.3
}

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
click "${left_row[@]}"
xdotool key --clearmodifiers Delete
expect_names Beta Gamma

click "${right_row[@]}"
xdotool key --clearmodifiers ctrl+c
sleep 0.5
click "${left_row[@]}"
xdotool key --clearmodifiers ctrl+v
expect_names Beta Gamma One

echo "e2e_tree_keys: Delete removed the first row's item; Ctrl+C on the right and Ctrl+V on the left appended it"
