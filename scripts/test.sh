#!/usr/bin/env bash
# Installs what is missing, builds Branwick and runs every test; exits non-zero when one fails.
#
#   scripts/test.sh
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

branwick_install_packages
branwick_build_all
ctest --test-dir "$branwick_build" --output-on-failure --parallel "$(nproc)"
