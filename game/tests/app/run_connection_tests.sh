#!/usr/bin/env bash
# Starts two stand-in game servers of the host build on free ports of
# 127.0.0.1 with their logs (the hand's table, seeded, and one for the
# looker-on), then runs the game's connection tests under Wine with the
# ports, the message key and the first server's log (as a Windows path) in
# the environment; stops the servers afterwards.
#   run_connection_tests.sh SERVER EXE [program options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$root/scripts/test-servers.sh"
yat_servers_begin "$1" yat-game-conn || exit 1
exe=$2
shift 2
yat_server_args=(--log 1)

yat_start_server hand --seed 7 --auto-delay-ms 60000
export YAT_SERVER_PORT=$port
export YAT_CONN_SERVER_LOG="Z:$(echo "$work/hand.log" | tr / '\\')"
yat_start_server looker
export YAT_LOOKER_SERVER_PORT=$port
export YAT_LOOKER_SERVER_LOG="Z:$(echo "$work/looker.log" | tr / '\\')"

"$root/scripts/wine-run.sh" "$exe" "$@"
rc=$?
if [ $rc -ne 0 ]; then
  yat_show_server_logs 40
fi
exit $rc
