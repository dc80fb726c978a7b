# What the end-to-end scripts of this folder share, sourced with the
# script's arguments (SERVER CLIENT.exe HALL.exe): a scratch folder ($work)
# with the client as kobu.exe, the stand-in hall and kobu.ini with both
# keys, a private Xvfb when DISPLAY is unset (its screen YAT_XVFB_SCREEN,
# default 1280x1024x24), the machine INI saved and put
# back, the stand-in server on $port logging to $log, check(), hall() and
# the readers of what a run wrote, and at the end the background processes
# in pids() ended.
# Optional, set before sourcing: server_args (more server options);
# private_machine_ini=1 for a script that runs beside other tests: the
# system's machine INI is left alone and the halls write theirs into the
# scratch folder instead.
set -u
server=$1
client=$2
hallexe=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must be set}"
source "$root/scripts/wine-env.sh"
work=$(mktemp -d)
log=$work/server.log
failures=0
check() {  # check CONDITION-RESULT TEXT
  if [ "$1" = 0 ]; then echo "ok: $2"; else echo "FAILED: $2"; failures=$((failures + 1)); fi
}

own_x=
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 141 190); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${YAT_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
    own_x=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
machine_ini=$WINEPREFIX/drive_c/windows/system32/povk.ini
saved_ini=
private_machine_ini=${private_machine_ini:-}
if [ -z "$private_machine_ini" ] && [ -f "$machine_ini" ]; then saved_ini=$work/povk.ini.saved; cp "$machine_ini" "$saved_ini"; fi
[ -n "${server_args+set}" ] || server_args=()

"$server" --port 0 --log 1 "${server_args[@]}" >"$log" 2>&1 &
server_pid=$!
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  # The machine INI is the system's: put back what was there.
  if [ -z "$private_machine_ini" ]; then
    if [ -n "$saved_ini" ]; then cp "$saved_ini" "$machine_ini"; else rm -f "$machine_ini"; fi
  fi
  if [ -n "$own_x" ]; then kill "$own_x" 2>/dev/null; wait "$own_x" 2>/dev/null; fi
  rm -rf "$work"
}
trap finish EXIT
source "$root/scripts/listening-port.sh"
port=$(yat_listening_port "$log" "$server_pid") || { echo "FAILED: the server did not start"; exit 1; }

cp "$client" "$work/kobu.exe"
cp "$hallexe" "$work/kobu_hall.exe"
key=$(sed -n 's/^Key=//p' "$(dirname "$server")/kobu_server.ini" | tr -d '\r')
printf '[SERVER]\r\nKey=%s\r\n[HALL]\r\nKey=0102030405060708090a0b0c0d0e0f10\r\n' "$key" >"$work/kobu.ini"
winwork="Z:$(echo "$work" | tr / '\\')"
hall_args=()
if [ -n "$private_machine_ini" ]; then hall_args=(--machine-ini "$winwork\\povk.ini"); fi

# hall NAME [hall options]: a stand-in hall that starts the client, in the
# background (its pid added to pids). The client writes $work/NAME.raw
# (YAT_FRAME_OUT), the hall its log $work/NAME-hall.log. Variables set on
# the call reach the client.
hall() {
  local name=$1
  shift
  : >"$work/$name.raw"
  YAT_FRAME_OUT="$winwork\\$name.raw" "$root/scripts/wine-run.sh" "$work/kobu_hall.exe" --client "$winwork\\kobu.exe" \
    --log "$winwork\\$name-hall.log" --port "$port" "${hall_args[@]}" "$@" >"$work/$name.wine" 2>&1 &
  pids+=($!)
}
# What the client and the hall of a run wrote, as UTF-8.
out() { iconv -f GB18030 -t UTF-8 "$work/$1.raw" 2>/dev/null; }
hall_log() { iconv -f GB18030 -t UTF-8 "$work/$1-hall.log" 2>/dev/null; }
show() {  # show NAME...: what the clients and the halls of these runs wrote
  local name
  for name in "$@"; do
    echo "client ($name):"; out "$name"
    echo "hall ($name):"; hall_log "$name" | tail -3
  done
}
wait_for() {  # wait_for NAME PATTERN SECONDS: the client wrote a matching line
  for _ in $(seq $(($3 * 10))); do
    out "$1" | grep -q "$2" && return 0
    sleep 0.1
  done
  return 1
}
