#!/usr/bin/env bash
# End-to-end start of the real program on a virtual X display, in a sandbox home folder:
# the window "Branwick" appears with a 940 x 587 content area (below its menu bar, which the Mac
# shows at the top of the screen instead), start-up refreshes the backup of Macros_latex.plist
# and changes nothing else in the home folder. Saves a screenshot into OUT_DIR.
#
#   e2e_window.sh PROGRAM OUT_DIR
set -euo pipefail

[[ $# -eq 2 ]] || {
    echo "usage: e2e_window.sh PROGRAM OUT_DIR" >&2
    exit 2
}
program="$1"
out_dir="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
samples="$here/../../samples"
window_shot="$here/../../scripts/lib/window-shot.sh"

fail() {
    echo "e2e_window: FAIL: $*" >&2
    exit 1
}

sandbox="$(mktemp -d)"
trap 'rm -rf -- "$sandbox"' EXIT
home="$sandbox/home"
macros="$home/Library/TeXShop/Macros"
bundle="$home/Applications/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros"
support="$home/Library/Application Support/Branwick"
mkdir -p "$macros" "$bundle" "$home/Library/TeXShop/New/Macros" "$home/Documents" "$support"
cp "$samples/installed/Macros_LaTeX.plist" "$macros/Macros_latex.plist"
cp "$samples/installed/Macros_ConTeXt.plist" "$macros/Macros_ConTeXt.plist"
# An older backup, different from the installed file, so that its refresh shows.
cp "$samples/bundle/Macros_ConTeXt.plist" "$macros/Macros_latex_orig.plist"
cp "$samples/bundle/Macros_latex.plist" "$bundle/Macros_latex.plist"
cp "$samples/new/Macros_New.plist" "$home/Library/TeXShop/New/Macros/"
# Start-up only looks for plister; nothing at start runs it.
printf '#!/bin/sh\necho "plister stand-in of the start-up test" >&2\nexit 1\n' >"$support/plister"
chmod +x "$support/plister"

# Caches and settings of the libraries the program uses go outside the home folder under test.
for kind in CONFIG CACHE DATA STATE; do
    mkdir -p "$sandbox/xdg/$kind"
    export "XDG_${kind}_HOME=$sandbox/xdg/$kind"
done
mkdir -m 700 "$sandbox/runtime"
export XDG_RUNTIME_DIR="$sandbox/runtime"

# One line per entry of the home folder: its path, and for a file its SHA-256.
snapshot() {
    (
        cd "$home"
        find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r entry; do
            if [[ -f "$entry" ]]; then
                printf '%s %s\n' "$entry" "$(sha256sum <"$entry" | cut -d ' ' -f 1)"
            else
                printf '%s/\n' "$entry"
            fi
        done
    )
}

# A desktop's session-bus launcher would otherwise start a bus that writes ~/.dbus into the home
# folder under test: the program gets a private session bus of its own when the system offers one,
# and the bus's own files are left out of the comparison either way.
session=()
if command -v dbus-run-session >/dev/null; then
    session=(dbus-run-session --)
fi

before="$(snapshot)"
mkdir -p "$out_dir"
screenshot="$out_dir/e2e-window.png"
size="$(HOME="$home" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$window_shot" Branwick 20 "$screenshot" "${session[@]}" "$program")" ||
    fail "no window \"Branwick\" appeared"
after="$(snapshot)"

width=${size%x*}
height=${size#*x}
# The menu bar adds its own height (under 40 pixels) to the 587 of the content area.
[[ "$width" == 940 && "$height" -ge 587 && "$height" -lt 627 ]] ||
    fail "the window \"Branwick\" is $size, not 940 wide with a 587 high content area (is it a message box rather than the main window?)"

cmp -s "$macros/Macros_latex.plist" "$macros/Macros_latex_orig.plist" ||
    fail "start-up did not refresh the backup Macros_latex_orig.plist from Macros_latex.plist"

# The first showing of the installed file is kept in its history, as an exact copy.
history="$home/Library/Application Support/Branwick/History/Macros_latex.plist"
kept=("$history"/*.plist)
[[ ${#kept[@]} == 1 && -f "${kept[0]}" ]] && cmp -s "$macros/Macros_latex.plist" "${kept[0]}" ||
    fail "start-up did not keep the installed Macros_latex.plist, as it was shown, in its history"

backup="./Library/TeXShop/Macros/Macros_latex_orig.plist "
judged() {
    grep -vF -e "$backup" -e "./.dbus/" -e "./Library/Application Support/Branwick/History/" <<<"$1" || true
}
changes="$(diff <(judged "$before") <(judged "$after"))" ||
    fail "start-up changed the home folder beyond the backup:"$'\n'"$changes"

echo "e2e_window: window $size (content 940x587 below the menu bar), backup refreshed, nothing else changed; screenshot: $screenshot"
