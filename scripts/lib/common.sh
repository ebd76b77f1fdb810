# shellcheck shell=bash
# Shared by scripts/run.sh and scripts/test.sh (sourced, not run): installs the Debian packages
# Branwick needs and builds it in ./build.

branwick_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
branwick_build="$branwick_root/build"

# Everything needed on a minimal Debian 12 to build Branwick, run its tests and take the headless
# screenshot: compiler and build tools; Qt, pugixml, OpenSSL's libcrypto (SHA-256), GoogleTest/GoogleMock,
# Google Benchmark, Xlib (for the start benchmark, which watches the X display);
# Xvfb, xauth (for xvfb-run), xwininfo (x11-utils), xwd (x11-apps) and xwdtopnm/pnmtopng (netpbm)
# with a font for legible text; the tools Branwick's plister installer runs (curl with the CA
# certificates, unzip, gzip, pax) and zip for building the plister archive.
branwick_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libpugixml-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
    xvfb xauth x11-utils x11-apps netpbm fonts-dejavu-core
    curl ca-certificates unzip zip gzip pax
)

branwick_die() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# Installs the packages that are not installed yet; does nothing, quickly, when all are there.
branwick_install_packages() {
    local package
    local -a missing=() as_root=()
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "${0##*/}: not a Debian system; make sure these (or their equivalents) are installed:" \
            "${branwick_packages[*]}"
        return 0
    fi
    for package in "${branwick_packages[@]}"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)" != ii* ]]; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if ((EUID != 0)); then
        command -v sudo >/dev/null ||
            branwick_die "installing ${missing[*]} needs root, and sudo is not available"
        as_root=(sudo)
    fi
    echo "${0##*/}: installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures ./build (Ninja, RelWithDebInfo); quick when it is configured already.
branwick_configure() {
    cmake -S "$branwick_root" -B "$branwick_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

# Builds the given targets in ./build ("all" for every target).
branwick_build() {
    cmake --build "$branwick_build" --parallel "$(nproc)" --target "$@"
}

# Prints the tests a CTest JUnit file lists as skipped, each with the reason its test gave (GoogleTest's
# text after "Skipped", or CTest's own reason), and how many there were; prints nothing when none skipped.
branwick_list_skipped() {
    local junit="$1"
    [[ -f "$junit" ]] || return 0
    awk '
        function unescape(text) {
            gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
            gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
            return text
        }
        function finish() {
            if (name != "" && skipped) {
                count++
                if (reason == "") reason = ctest_reason
                lines[count] = "  " name ": " reason
            }
            name = ""; skipped = 0; reason = ""; ctest_reason = ""; in_reason = 0
        }
        /<testcase / {
            finish()
            if (match($0, /name="[^"]*"/)) name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
            next
        }
        /<skipped/ {
            skipped = 1
            if (match($0, /message="[^"]*"/)) ctest_reason = unescape(substr($0, RSTART + 9, RLENGTH - 10))
            next
        }
        /\[  SKIPPED \]/ { in_reason = 0; next }
        in_reason { reason = reason (reason == "" ? "" : " ") unescape($0); next }
        /: Skipped$/ { in_reason = 1; next }
        /<\/testcase>/ { finish() }
        END {
            finish()
            if (count == 0) exit
            printf "%d skipped test%s:\n", count, count == 1 ? "" : "s"
            for (i = 1; i <= count; i++) print lines[i]
        }
    ' "$junit"
}
