#!/usr/bin/env bash
# Lays out a demo home folder for Branwick from samples/: TeXShop's folders with sample macro files,
# Documents and Application Support, and the plister tool when its archive has been built.
#
#   demo-home.sh [--reset] DEMO_HOME [PLISTER_ARCHIVE]
#
# An existing demo home is left as it is, so that changes made while trying Branwick survive
# rebuilds; --reset replaces it with a fresh copy. plister is installed whenever it is missing and
# PLISTER_ARCHIVE (OMC.zip) exists, the same way Branwick's installer does it.
set -euo pipefail

readonly marker=".branwick-demo-home"
readonly tool_in_payload="Library/Frameworks/Abracode.framework/Versions/A/Support/plister"
samples="$(cd "$(dirname "${BASH_SOURCE[0]}")/../samples" && pwd)"
readonly samples

# Folders made for one run, removed on every way out.
temporaries=()
cleanup() {
    if ((${#temporaries[@]})); then
        rm -rf -- "${temporaries[@]}"
    fi
}
trap cleanup EXIT

die() {
    echo "demo-home: $*" >&2
    exit 1
}

layout() {
    local home="$1"
    local macros="$home/Library/TeXShop/Macros"
    local new_macros="$home/Library/TeXShop/New/Macros"
    local bundle="$home/Applications/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros"
    mkdir -p "$macros" "$new_macros" "$bundle" "$home/Documents" "$home/Library/Application Support"
    cp "$samples"/installed/*.plist "$macros/"
    cp "$samples"/new/*.plist "$new_macros/"
    cp "$samples"/bundle/*.plist "$bundle/"
    : >"$home/$marker"
}

# Installs plister from the OMC.zip archive: unzip, copy Archive.pax.gz out of the first OMC*.pkg,
# gunzip, pax -r, copy the tool. Runs in a private working folder that is removed afterwards.
install_plister() {
    local archive="$1" dest="$2"
    local work pkg names
    work="$(mktemp -d)"
    temporaries+=("$work")
    unzip -n -q "$archive" -d "$work" || die "cannot unzip $archive"
    # The first package by name, as ls sorts them.
    pkg="$(cd "$work" && find . -maxdepth 1 -type d -name 'OMC*.pkg' | LC_ALL=C sort | head -n 1)"
    [[ -n "$pkg" ]] || die "no OMC*.pkg in $archive"
    cp -f -p "$work/$pkg/Contents/Archive.pax.gz" "$work/" ||
        die "no Contents/Archive.pax.gz in ${pkg#./}"
    gunzip -f "$work/Archive.pax.gz" || die "cannot gunzip Archive.pax.gz"
    # The payload is extracted inside the working folder only: refuse absolute names and "..".
    names="$(cd "$work" && pax -f Archive.pax)" || die "cannot read Archive.pax"
    if grep -Eq '^/|(^|/)\.\.(/|$)' <<<"$names"; then
        die "Archive.pax holds names outside its own folder"
    fi
    (cd "$work" && pax -r -f Archive.pax) || die "cannot extract Archive.pax"
    [[ -f "$work/$tool_in_payload" ]] || die "the payload holds no $tool_in_payload"
    mkdir -p "$(dirname "$dest")"
    cp -f -p "$work/$tool_in_payload" "$dest"
}

reset=false
if [[ "${1:-}" == "--reset" ]]; then
    reset=true
    shift
fi
[[ $# -ge 1 && $# -le 2 && -n "$1" ]] || die "usage: demo-home.sh [--reset] DEMO_HOME [PLISTER_ARCHIVE]"
home="$1"
archive="${2:-}"

if $reset && [[ -e "$home" ]]; then
    # Only a folder this script made is ever removed.
    [[ -f "$home/$marker" ]] || die "$home was not made by this script; not removing it"
    rm -rf -- "$home"
fi

if [[ -e "$home" ]]; then
    echo "demo-home: keeping $home (reset it with: scripts/run.sh --reset-demo)"
else
    # Built beside the final place and moved there whole, so that an interrupted run leaves no
    # half-made demo home that later runs would keep.
    mkdir -p "$(dirname "$home")"
    staging="$(mktemp -d "$home.XXXXXX")"
    temporaries+=("$staging")
    layout "$staging"
    mv -- "$staging" "$home"
    echo "demo-home: laid out $home"
fi

plister="$home/Library/Application Support/Branwick/plister"
if [[ ! -e "$plister" ]]; then
    if [[ -n "$archive" && -f "$archive" ]]; then
        install_plister "$archive" "$plister"
        echo "demo-home: installed plister from $archive"
    else
        echo "demo-home: note: no plister archive at ${archive:-(none given)} yet;" \
            "Branwick will offer to download plister"
    fi
fi
