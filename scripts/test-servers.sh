# Sourced by the test scripts that run a Windows test program against
# stand-in game servers of the host build. `yat_servers_begin SERVER PREFIX`
# sets up:
#   $work                      a scratch folder (/tmp/PREFIX.XXXXXX), removed at exit
#   YAT_SERVER_KEY             exported: the servers' message key (their kobu_server.ini)
#   yat_start_server NAME OPTIONS...
#                              a server on a free port of 127.0.0.1 (with --deal-ms 0,
#                              the options of yat_server_args, then OPTIONS), its output
#                              in $work/NAME.log, its port in $port; ended at exit
#   yat_show_server_logs LINES the last LINES lines of every server's output
# It fails (non-zero) when the settings hold no key.
here_servers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here_servers/listening-port.sh"

yat_servers_begin() {  # SERVER PREFIX
  yat_server=$1
  work=$(mktemp -d "/tmp/$2.XXXXXX")
  yat_server_pids=()
  trap yat_servers_end EXIT
  local key
  key=$(sed -n 's/^Key=\([0-9A-Fa-f]*\).*/\1/p' "$(dirname "$yat_server")/kobu_server.ini" | head -1)
  if [ -z "$key" ]; then
    echo "no Key= in the server's kobu_server.ini"
    return 1
  fi
  export YAT_SERVER_KEY=$key
}

yat_servers_end() {
  local pid
  for pid in "${yat_server_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${yat_server_pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}

yat_start_server() {  # NAME OPTIONS... -> $port
  local name=$1
  shift
  "$yat_server" --port 0 --deal-ms 0 "${yat_server_args[@]}" "$@" >"$work/$name.log" 2>&1 </dev/null &
  yat_server_pids+=($!)
  port=$(yat_listening_port "$work/$name.log" "${yat_server_pids[-1]}") || {
    echo "the server $name did not start"
    exit 1
  }
}

yat_show_server_logs() {  # LINES
  local f
  for f in "$work"/*.log; do
    echo "--- $(basename "$f")"
    tail -"$1" "$f"
  done
}
yat_server_args=()
