# Sourced by the scripts that start the stand-in server or the tests' HTTP
# server on port 0. yat_listening_port LOG PID prints the port the program
# wrote as "listening on 127.0.0.1:PORT" into LOG, waiting up to 10 s; when
# the program ends first or never says it, it shows the log and fails.
yat_listening_port() {
  local log=$1 pid=$2 port=
  for _ in $(seq 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -1)
    if [ -n "$port" ]; then
      echo "$port"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no listening port in $log:" >&2
  cat "$log" >&2
  return 1
}
