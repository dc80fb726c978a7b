#!/usr/bin/env bash
# The README's main job without a display, as a player would check it: the
# release folder installed, the client started by the stand-in hall against
# the stand-in server, two hands played hosted by the driver. Checks: both
# results, every play of the client accepted, one play a trick, the
# screenshots of each phase present and not blank, the exit report at the
# hall, and nothing left running. Then, where Dante is installed (and the
# test runs as root), one hand through it as a SOCKS5 proxy: the client's
# connection seen at the proxy. Hand 1's screenshots are kept as
# main_job_*.png in YAT_SCREENSHOT_DIR.
#   main_job_run.sh SERVER RELEASE_DIR DRIVER.exe
set -u
server=$1
release=$2
driver=$3
root=$(cd "$(dirname "$0")/../../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
check() {  # check CONDITION-RESULT TEXT
  if [ "$1" = 0 ]; then echo "ok: $2"; else echo "FAILED: $2"; failures=$((failures + 1)); fi
}

bash "$root/scripts/main-job.sh" "$server" "$release" "$driver" --headless --hands 2 --out "$out" >"$out/run.txt" 2>&1
rc=$?
cat "$out/run.txt"
log=$out/server.log
check "$rc" "the main job ended with the hall's exit code 0"

results=$(grep -c '^== hand [0-9]*: banker chair [0-3]' "$out/run.txt")
[ "$results" = 2 ] ; check $? "each hand's result printed ($results of 2)"
[ "$(grep -c '^result game=' "$log")" = 2 ] ; check $? "the server built two results"

# The client's plays: each request (in, id=221080) and the reply of the same
# message number; one play a trick (39 a hand).
plays=$(grep -c '^in .* id=221080 ' "$log")
tricks=$(grep -c '^out .* id=211090 ' "$log")
refused=$(awk '$1 == "in" && / id=221080 / { split($5, m, "="); want[$2 " " m[2]] = 1; next }
  $1 == "out" && / kind=2 / { split($5, m, "="); k = $2 " " m[2]
    if (k in want) { answered++; if ($6 != "id=10") bad++; delete want[k] } }
  END { for (k in want) bad++; print bad + 0 }' "$log")
[ "$plays" -gt 0 ] && [ "$refused" = 0 ] ; check $? "every play of the client was accepted ($plays plays, $refused not)"
[ "$plays" = 78 ] && [ "$tricks" = 78 ] ; check $? "one play in each trick of two hands ($plays plays, $tricks tricks)"

for hand in 1 2; do
  shots=()
  for phase in 1-deal 2-calls 3-play 4-result 4-result-dialog; do
    f=$out/hand$hand-$phase.png
    [ -s "$f" ] ; check $? "hand $hand: screenshot of the $phase"
    [ -s "$f" ] && shots+=("Z:$(echo "$f" | tr / '\\')")
  done
  # Read back from the files: a blank window has a handful of colours.
  "$root/scripts/wine-run.sh" "$driver" check "${shots[@]}" 2>&1 | tr -d '\r' >"$out/check$hand.txt"
  cat "$out/check$hand.txt"
  blank=$(awk '/colours/ && $NF < 64' "$out/check$hand.txt" | wc -l)
  read_back=$(grep -c 'colours' "$out/check$hand.txt")
  [ "$read_back" = 5 ] && [ "$blank" = 0 ] ; check $? "hand $hand: the screenshots read back, none blank"
  # Each phase shows another picture of the table.
  distinct=$(md5sum "$out"/hand$hand-[1-4]-*[a-z].png | cut -d' ' -f1 | sort -u | wc -l)
  [ "$distinct" = 5 ] ; check $? "hand $hand: the phases' pictures differ ($distinct of 5)"
done

hall=$(iconv -f GB18030 -t UTF-8 "$out/hall.log" 2>/dev/null)
echo "$hall" | grep -q 'WM_COPYDATA kind=2 .* exit report code=' ; check $? "the client sent its exit report"
echo "$hall" | grep -q 'client ended: exit code 0; exit report kind=2 .* user=1001 .* chair=0 ' ; check $? "the hall logged the exit report of the client at chair 0"

port=$(sed -n 's/^== the stand-in server listens on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out/run.txt")
installed=$(sed -n 's/^== the release folder installed in //p' "$out/run.txt")
! ss -ltn 2>/dev/null | grep -q "127.0.0.1:$port " ; check $? "the server is stopped"
# The folders' names are unique: any process naming one is ours.
[ -n "$installed" ] && ! pgrep -f "$(basename "$(dirname "$installed")")" >/dev/null &&
  ! pgrep -f "$(basename "$out")" >/dev/null ; check $? "no client, hall or driver left running"

# The same command through a SOCKS5 proxy (Dante, no authentication): one
# hand, the client's connection seen at the proxy.
if command -v danted >/dev/null && [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$out/proxy"
  pport=$(python3 -c "import socket; s = socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])")
  cat >"$out/proxy/danted.conf" <<CONF
logoutput: $out/proxy/danted.log
internal: 127.0.0.1 port = $pport
external: 127.0.0.1
clientmethod: none
socksmethod: none
user.privileged: root
user.unprivileged: nobody
client pass {
    from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
    from: 127.0.0.0/8 to: 127.0.0.0/8
    command: connect
    log: connect
}
CONF
  danted -f "$out/proxy/danted.conf" -N 1 >"$out/proxy/danted.out" 2>&1 </dev/null &
  dante_pid=$!
  for _ in $(seq 50); do ss -ltn | grep -q "127.0.0.1:$pport " && break; sleep 0.1; done
  bash "$root/scripts/main-job.sh" "$server" "$release" "$driver" --headless --hands 1 --out "$out/proxy" \
    --proxy-type 3 --proxy-host 127.0.0.1 --proxy-port "$pport" >"$out/proxy/run.txt" 2>&1
  rc=$?
  kill "$dante_pid" 2>/dev/null
  wait "$dante_pid" 2>/dev/null
  cat "$out/proxy/run.txt"
  check "$rc" "through the proxy: the main job ended with the hall's exit code 0"
  sport=$(sed -n 's/^== the stand-in server listens on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out/proxy/run.txt")
  grep -q "tcp/connect .* -> .* 127\.0\.0\.1\.$sport\b" "$out/proxy/danted.log" ; check $? "through the proxy: the client's connection went through Dante to the server's port $sport"
  [ "$(grep -c '^== hand [0-9]*: banker chair [0-3]' "$out/proxy/run.txt")" = 1 ] ; check $? "through the proxy: the hand's result printed"
  pplays=$(grep -c '^in .* id=221080 ' "$out/proxy/server.log")
  [ "$pplays" = 39 ] ; check $? "through the proxy: one play in each of 39 tricks ($pplays)"
elif [ "${CI:-}" = true ]; then
  check 1 "the proxy run needs danted and root"
else
  echo "skipped: the proxy run (needs danted and root)"
fi

if [ -n "${YAT_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$YAT_SCREENSHOT_DIR"
  for f in "$out"/hand1-*.png; do [ -f "$f" ] && cp "$f" "$YAT_SCREENSHOT_DIR/main_job_$(basename "$f")"; done
fi
if [ "$failures" = 0 ]; then echo "main_job_run: passed"; else echo "main_job_run: $failures FAILED"; fi
