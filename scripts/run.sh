#!/usr/bin/env bash
# The main job: the game client kobu.exe at one seat against three automatic
# chairs of the stand-in game server, started through the stand-in hall from
# the release folder. Builds what is missing first.
#   run.sh [--hands N] [--chair 0-3] [--headless] [--out DIR]
#          [--proxy-type N --proxy-host H --proxy-port N --proxy-user U --proxy-pwd P]
# With a display (DISPLAY set) the client's windows open on it and the
# person plays with the mouse; closing the client ends everything. Without
# one, a private Xvfb: the client plays N hands (2) hosted, the screenshots
# of each phase go to one folder, each hand's result is printed and
# everything is stopped (scripts/main-job.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/main-job-build.sh"
exec bash "$root/scripts/main-job.sh" "$server" "$release" "$driver" "$@"
