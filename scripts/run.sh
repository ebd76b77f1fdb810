#!/usr/bin/env bash
# Installs what is missing, builds Branwick (the program, plister and its archive, the demo home; no tests,
# no benchmarks: scripts/test.sh builds those) and starts it.
#
#   scripts/run.sh [--reset-demo]
#
# With a display, Branwick opens on your own ~/Library/TeXShop when you have one, otherwise on the
# demo home folder build/demo-home. Without a display it runs under Xvfb on the demo home, saves a
# screenshot of its window into build/ and stops again. --reset-demo first replaces the demo home
# with a fresh copy of the sample files.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

demo_target=demo_home
case "${1:-}" in
"") ;;
--reset-demo) demo_target=demo_home_reset ;;
-h | --help)
    sed -n '2,10s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 0
    ;;
*) branwick_die "unknown option $1 (try --help)" ;;
esac

branwick_install_packages
branwick_configure
branwick_build branwick plister plister_archive
# Apart, after the archive: the demo home's plister is unpacked from it.
branwick_build "$demo_target"

path_file="$branwick_build/branwick-path.txt"
[[ -f "$path_file" ]] || branwick_die "the build has no Branwick program yet"
program="$(<"$path_file")"
demo_home="$branwick_build/demo-home"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    if [[ -d "$HOME/Library/TeXShop" ]]; then
        echo "Starting Branwick on your own macro files in $HOME/Library/TeXShop"
        exec "$program"
    fi
    echo "No $HOME/Library/TeXShop here: starting Branwick on the demo home $demo_home"
    # The X server's cookie stays where it is when the home folder changes.
    export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
    HOME="$demo_home" exec "$program"
fi

screenshot="$branwick_build/branwick-window.png"
echo "No display: running Branwick under Xvfb on the demo home $demo_home"
rm -f -- "$screenshot"
size="$(HOME="$demo_home" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$branwick_root/scripts/lib/window-shot.sh" Branwick 30 "$screenshot" "$program")"
echo "Branwick showed its window ($size) and was stopped again."
if [[ -f "$screenshot" ]]; then
    echo "Screenshot: $screenshot"
fi
