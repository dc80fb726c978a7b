#!/usr/bin/env bash
# Starts notice_server.py on a free port of 127.0.0.1, runs the notice test
# program under Wine with the port in YAT_NOTICE_PORT, stops the server and
# passes the program's exit code on (the server's request log is shown when
# the program fails).
#   run_notice_tests.sh EXE [program options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$1
shift

work=$(mktemp -d /tmp/yat-notice-tests.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$here/notice_server.py" --port 0 >"$work/server.log" 2>&1 </dev/null &
pid=$!
source "$root/scripts/listening-port.sh"
port=$(yat_listening_port "$work/server.log" "$pid") || { echo "the notice server did not start"; exit 1; }
export YAT_NOTICE_PORT=$port
# WinInet would take a proxy from the environment.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY

bash "$root/scripts/wine-run.sh" "$exe" "$@"
rc=$?
if [ $rc -ne 0 ]; then
  echo "--- notice server"
  tail -40 "$work/server.log"
fi
exit $rc
