#!/usr/bin/env bash
# The main job on built programs: the stand-in server on a free port of
# 127.0.0.1 (three automatic chairs), and the release folder installed in a
# scratch folder, whose stand-in hall starts the client kobu.exe for one
# person's seat.
#   main-job.sh SERVER RELEASE_DIR DRIVER.exe [options]
#     --hands N        hands played without a display (2)
#     --chair 0-3      the person's chair (0)
#     --headless       play hosted with the driver even when DISPLAY is set
#     --out DIR        the screenshots and logs (default: a new folder under
#                      /tmp); without a display the folder is kept and named
#     --start-runs N   instead of playing, the start time from the hall's
#                      launch to the table entered, N runs (the benchmark)
#     --proxy-type N --proxy-host H --proxy-port N --proxy-user U --proxy-pwd P
#                      the client connects through this proxy (the hall's
#                      settings file, [PROXY]); types as the hall takes them
# With a display the windows open on it and the person plays; closing the
# client ends everything. Without one (or with --headless) the driver plays:
# start, hosting on, screenshots of each phase and of the result, the next
# hand, and at the end the client closed. Each hand's result is printed from
# the server's log. WINEPREFIX and YAT_WINE_ARCH come from the caller.
# Without a display the one Wine run (wine-run.sh) has a private Xvfb and
# ends its Wine server with it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
server=$1
release=$2
driver=$3
shift 3
hands=2 chair=0 headless= out= proxy=() start_runs=
while [ $# -gt 0 ]; do
  case "$1" in
    --hands) hands=$2; shift 2 ;;
    --chair) chair=$2; shift 2 ;;
    --headless) headless=1; shift ;;
    --out) out=$2; shift 2 ;;
    --start-runs) start_runs=$2; headless=1; shift 2 ;;
    --proxy-type | --proxy-host | --proxy-port | --proxy-user | --proxy-pwd) proxy+=("$1" "$2"); shift 2 ;;
    *) echo "main-job.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case "$hands" in [1-9] | [1-9][0-9]) ;; *) echo "main-job.sh: --hands takes 1..99" >&2; exit 2 ;; esac
case "$chair" in [0-3]) ;; *) echo "main-job.sh: --chair takes 0..3" >&2; exit 2 ;; esac
[ ${#proxy[@]} -eq 0 ] || proxy=(--proxy-need 1 "${proxy[@]}")
[ -n "${DISPLAY:-}" ] || headless=1
: "${WINEPREFIX:?WINEPREFIX must be set}"
source "$here/listening-port.sh"

work=$(mktemp -d)
out=${out:-$(mktemp -d /tmp/kobu-main-job.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
log=$out/server.log
server_pid= tail_pid=
machine_ini=$WINEPREFIX/drive_c/windows/system32/povk.ini
saved_ini=
[ -f "$machine_ini" ] && { saved_ini=$work/povk.ini.saved; cp "$machine_ini" "$saved_ini"; }
finish() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; }
  # The printer ends with the server's log (tail --pid).
  [ -z "$tail_pid" ] || wait "$tail_pid" 2>/dev/null
  # The hall wrote its folder into the prefix's machine INI: put back what was there.
  if [ -n "$saved_ini" ]; then cp "$saved_ini" "$machine_ini"; else rm -f "$machine_ini"; fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The hosted run plays with short seconds; a person gets the server's own.
if [ -n "$headless" ]; then
  server_args=(--auto-delay-ms 300 --call-seconds 5 --bottom-seconds 8 --move-seconds 12 --grace-ms 6000)
else
  server_args=()
fi
"$server" --port 0 --log 1 "${server_args[@]}" >"$log" 2>&1 &
server_pid=$!
port=$(yat_listening_port "$log" "$server_pid") || exit 1
echo "== the stand-in server listens on 127.0.0.1:$port"
echo "== the release folder installed in $work/kobu"

# The release folder as a user unpacks it.
cp -r "$release" "$work/kobu"
winwork="Z:$(echo "$work/kobu" | tr / '\\')"
winout="Z:$(echo "$out" | tr / '\\')"
hall=("$winwork\\kobu_hall.exe" --client "$winwork\\kobu.exe" --port "$port" --chair "$chair"
  --title "升级 第1桌" --log "$winout\\hall.log" "${proxy[@]}")

# Each hand's result as the server's log has it, printed as it comes.
describe_results() {
  awk -v me="$chair" '
    function level(n) { split("2 3 4 5 6 7 8 9 10 J Q K A", names, " "); return (n >= 1 && n <= 13) ? names[n] : "?" }
    /^result / {
      for (i = 2; i <= NF; i++) { eq = index($i, "="); f[substr($i, 1, eq - 1)] = substr($i, eq + 1) }
      split(f["levels"], l, ",")
      bottom = f["bottom-times"] > 0 ? sprintf(" (with the bottom%s %s x%s)", "\047s", f["bottom"], f["bottom-times"]) : ""
      printf "== hand %s: banker chair %s, the defenders took %s points%s; %s; next banker chair %s;" \
        " levels %s %s %s %s; score changes %s (chairs 0-3, you are chair %s)\n", f["game"], f["banker"],
        f["defenders"], bottom, f["kept"] == 1 ? "the banker side keeps the deal" : "the defenders take the deal",
        f["next-banker"], level(l[1]), level(l[2]), level(l[3]), level(l[4]), f["score"], me
      fflush()
    }'
}
tail --pid="$server_pid" -s 0.2 -n +1 -F "$log" 2>/dev/null | describe_results &
tail_pid=$!

# Wine's sound drivers find no card here: their complaints are dropped.
quiet() { grep --line-buffered -v '^ALSA lib '; }
if [ -n "$start_runs" ]; then
  echo "== the start time, $start_runs runs (the first warms Wine up)"
  YAT_WINE_LIVE=1 "$here/wine-run.sh" "$driver" start --runs "$start_runs" "${hall[@]}" \
    --timeout-seconds 60 | quiet
  rc=${PIPESTATUS[0]}
elif [ -n "$headless" ]; then
  echo "== the client plays $hands hand(s) hosted; screenshots in $out"
  YAT_WINE_LIVE=1 "$here/wine-run.sh" "$driver" play --shots "$winout" --hands "$hands" "${hall[@]}" \
    --timeout-seconds $((hands * 300 + 120)) | quiet
  rc=${PIPESTATUS[0]}
else
  echo "== the client opens on $DISPLAY: play at chair $chair; closing its window ends the run"
  "$here/wine-run.sh" "${hall[@]}" | quiet
  rc=${PIPESTATUS[0]}
fi
# The server stopped, its last result line reaches the printer.
kill "$server_pid" 2>/dev/null
wait "$server_pid" 2>/dev/null
server_pid=
wait "$tail_pid" 2>/dev/null
tail_pid=
echo "== the hall: $(iconv -f GB18030 -t UTF-8 "$out/hall.log" 2>/dev/null | grep 'client ended' | tail -1)"
if [ -n "$headless" ] && [ -z "$start_runs" ]; then
  echo "== screenshots and logs: $out"
  ls "$out"/*.png 2>/dev/null | sed 's/^/   /'
fi
exit $rc
