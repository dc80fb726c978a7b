#!/usr/bin/env bash
# Starts the host build's stand-in game servers on free ports of 127.0.0.1,
# then runs the connection test program through the real-proxy wrapper of
# base/tests/proxies (which starts the proxies and runs the program under
# Wine), with the ports and the message key in the environment; stops the
# servers afterwards and passes the program's exit code on.
#   YAT_SERVER_PORT        version 12.0, the table of most tests
#   YAT_SERVER_V13_PORT    version 13.0 (the client is too old)
#   YAT_SERVER_V123_PORT   version 12.3 (the client needs an update)
#   YAT_SERVER_MUTE_PORT   never answers the game-running query (201130)
#   YAT_SERVER_GAME_PORT   slow automatic chairs: a hand that stays running
#   YAT_SERVER_KEY         the servers' message key (their settings file)
#   run_conn_tests.sh SERVER EXE [program options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$root/scripts/test-servers.sh"
yat_servers_begin "$1" yat-conn-tests || exit 1
exe=$2
shift 2

yat_start_server main --auto-delay-ms 0
export YAT_SERVER_PORT=$port
yat_start_server v13 --version-major 13
export YAT_SERVER_V13_PORT=$port
yat_start_server v123 --version-minor 3
export YAT_SERVER_V123_PORT=$port
yat_start_server mute --no-reply 201130
export YAT_SERVER_MUTE_PORT=$port
yat_start_server game --auto-delay-ms 60000
export YAT_SERVER_GAME_PORT=$port

bash "$root/base/tests/proxies/run_proxy_tests.sh" "$exe" "$@"
rc=$?
if [ $rc -ne 0 ]; then
  yat_show_server_logs 20
fi
exit $rc
