#!/usr/bin/env bash
# Installs what is missing, builds Branwick and runs every test; exits non-zero when one fails.
#
#   scripts/test.sh
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

branwick_install_packages
branwick_build_all
# First as a plain clone sees it, with no TeXShop files beside it: every test passes or skips.
echo "${0##*/}: the suite without TeXShop's macro files"
BRANWICK_FIXTURES_DIR="$branwick_build/no-texshop-files" \
    ctest --test-dir "$branwick_build" --output-on-failure --parallel "$(nproc)"
echo "${0##*/}: the whole suite"
ctest --test-dir "$branwick_build" --output-on-failure --parallel "$(nproc)"
