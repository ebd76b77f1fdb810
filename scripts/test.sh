#!/usr/bin/env bash
# Installs what is missing, builds every target (the program, plister, every test suite, the benchmarks and
# the fuzz corpus replay) and runs every test; exits non-zero when one fails. Ends with the skipped tests.
#
#   scripts/test.sh
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

branwick_install_packages
branwick_configure
branwick_build all

# Runs the suite once; the JUnit file keeps each skipped test's reason for the list at the end.
run_suite() {
    local junit="$1"
    rm -f -- "$junit"
    ctest --test-dir "$branwick_build" --output-on-failure --parallel "$(nproc)" --output-junit "$junit"
}

status=0
texshop_files="$branwick_root/../shared/fixtures/texshop"
if [[ -d "$texshop_files" ]]; then
    # Beside TeXShop's macro files, first as a plain clone sees it (every test passes or skips), then whole.
    echo "${0##*/}: the suite without TeXShop's macro files"
    BRANWICK_FIXTURES_DIR="$branwick_build/no-texshop-files" run_suite "$branwick_build/tests-plain.xml" ||
        status=$?
    echo "${0##*/}: the whole suite"
    run_suite "$branwick_build/tests.xml" || status=$?
    skipped="$(branwick_list_skipped "$branwick_build/tests.xml")"
else
    echo "${0##*/}: the suite (TeXShop's macro files are not in $texshop_files: the tests about them skip)"
    run_suite "$branwick_build/tests.xml" || status=$?
    skipped="$(branwick_list_skipped "$branwick_build/tests.xml")"
fi
if [[ -n "$skipped" ]]; then
    echo "${0##*/}: $skipped"
fi
exit "$status"
