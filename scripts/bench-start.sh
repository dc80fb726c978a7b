#!/usr/bin/env bash
# The start-time benchmark (not a test): from the stand-in hall's launch to
# the client's table entered (its start button shown), warm Wine, against
# the stand-in server. Builds what is missing first. The first run warms
# Wine up and is not counted.
#   bench-start.sh [--runs N]      (6: one warm-up and five measured)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=6
if [ "${1:-}" = --runs ]; then runs=$2; fi
source "$root/scripts/main-job-build.sh"
exec bash "$root/scripts/main-job.sh" "$server" "$release" "$driver" --start-runs "$runs"
