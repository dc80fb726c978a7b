#!/usr/bin/env bash
# Starts real proxies on 127.0.0.1 with the configurations of this folder,
# runs the Windows proxy test program under Wine with their ports in the
# environment, stops them all and passes the program's exit code on.
#   Dante (danted)         SOCKS4, SOCKS5 with user name and password
#   microsocks             SOCKS5 with user name and password
#   tinyproxy              HTTP CONNECT with Basic authentication
#   sshd + ssh -D          SOCKS4A (OpenSSH's dynamic forwarding)
# A proxy that cannot be started is left out; its tests skip with a message
# (under CI=true they fail instead).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$1
shift

work=$(mktemp -d /tmp/yat-proxies.XXXXXX)
chmod 755 "$work"
pids=()
made_user=
dante_user=yatproxy

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  [ -n "$made_user" ] && userdel "$dante_user" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# Five free loopback ports.
read -r p_dante p_micro p_tiny p_sshd p_ssh < <(python3 - <<'PY'
import socket
socks = []
for _ in range(5):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    socks.append(s)
print(" ".join(str(s.getsockname()[1]) for s in socks))
PY
)

listening() {  # port -> 0 once something accepts there (at most 5 s)
  for _ in $(seq 50); do
    python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 0.2)" "$1" \
      2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

fill() {  # template -> file, with @PORT@ and @DIR@ replaced
  sed -e "s|@PORT@|$2|g" -e "s|@DIR@|$work|g" -e "s|@PRIVUSER@|$privuser|g" \
      -e "s|@UNPRIVUSER@|$unprivuser|g" -e "s|@USERLINES@|$userlines|g" "$1" > "$3"
}

me=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  privuser=root; unprivuser=nobody; userlines='User nobody\nGroup nogroup'
else
  privuser=$me; unprivuser=$me; userlines=''
fi
userlines=$(printf '%b' "$userlines" | tr '\n' '\001')

# Dante, with a system account for its user name method (root only).
if command -v danted >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    dante_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    if ! id "$dante_user" >/dev/null 2>&1; then
      useradd --system --no-create-home --shell /usr/sbin/nologin "$dante_user" && made_user=1
    fi
    if echo "$dante_user:$dante_password" | chpasswd; then
      export YAT_DANTE_USER=$dante_user YAT_DANTE_PASSWORD=$dante_password
    fi
  else
    echo "proxies: not root, Dante's SOCKS5 user name case is skipped"
  fi
  fill "$here/danted.conf.in" "$p_dante" "$work/danted.conf"
  danted -f "$work/danted.conf" -N 1 >"$work/danted.out" 2>&1 </dev/null &
  pids+=($!)
  if listening "$p_dante"; then export YAT_DANTE_PORT=$p_dante
  else echo "proxies: danted did not start:"; cat "$work/danted.out" "$work/danted.log" 2>/dev/null; fi
else
  echo "proxies: danted not installed"
fi

# microsocks
if command -v microsocks >/dev/null; then
  microsocks -i 127.0.0.1 -p "$p_micro" -u yat -P kobu-secret >"$work/microsocks.out" 2>&1 </dev/null &
  pids+=($!)
  if listening "$p_micro"; then export YAT_MICROSOCKS_PORT=$p_micro
  else echo "proxies: microsocks did not start:"; cat "$work/microsocks.out"; fi
else
  echo "proxies: microsocks not installed"
fi

# tinyproxy
if command -v tinyproxy >/dev/null; then
  fill "$here/tinyproxy.conf.in" "$p_tiny" "$work/tinyproxy.conf"
  tr '\001' '\n' < "$work/tinyproxy.conf" > "$work/tinyproxy.conf.1" && mv "$work/tinyproxy.conf.1" "$work/tinyproxy.conf"
  tinyproxy -d -c "$work/tinyproxy.conf" >"$work/tinyproxy.out" 2>&1 </dev/null &
  pids+=($!)
  if listening "$p_tiny"; then export YAT_TINYPROXY_PORT=$p_tiny
  else echo "proxies: tinyproxy did not start:"; cat "$work/tinyproxy.out" "$work/tinyproxy.log" 2>/dev/null; fi
else
  echo "proxies: tinyproxy not installed"
fi

# sshd on loopback and ssh -D against it. The sshd alone knows the name
# "yattarget" (nss_wrapper hosts file), so a SOCKS4A client must pass it on.
sshd_bin=$(command -v sshd || echo /usr/sbin/sshd)
nss_wrapper=$(ls /usr/lib/*/libnss_wrapper.so 2>/dev/null | head -1)
if [ -x "$sshd_bin" ] && command -v ssh >/dev/null && command -v ssh-keygen >/dev/null && [ -n "$nss_wrapper" ]; then
  ssh-keygen -q -t ed25519 -N '' -f "$work/host_key" >/dev/null
  ssh-keygen -q -t ed25519 -N '' -f "$work/client_key" >/dev/null
  cp "$work/client_key.pub" "$work/authorized_keys"
  echo "127.0.0.1 yattarget" > "$work/hosts"
  fill "$here/sshd_config.in" "$p_sshd" "$work/sshd_config"
  [ "$(id -u)" -eq 0 ] && mkdir -p /run/sshd
  LD_PRELOAD=$nss_wrapper NSS_WRAPPER_HOSTS=$work/hosts \
    "$sshd_bin" -D -e -f "$work/sshd_config" >"$work/sshd.out" 2>&1 </dev/null &
  pids+=($!)
  if listening "$p_sshd"; then
    ssh -N -F /dev/null -D "127.0.0.1:$p_ssh" -p "$p_sshd" -i "$work/client_key" \
      -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes \
      -o ExitOnForwardFailure=yes -o LogLevel=ERROR "$me@127.0.0.1" >"$work/ssh.out" 2>&1 </dev/null &
    pids+=($!)
    if listening "$p_ssh"; then export YAT_SSH_SOCKS_PORT=$p_ssh
    else echo "proxies: ssh -D did not start:"; cat "$work/ssh.out" "$work/sshd.out"; fi
  else
    echo "proxies: sshd did not start, the SOCKS4A case is skipped:"; cat "$work/sshd.out"
  fi
else
  echo "proxies: sshd, ssh or nss_wrapper missing, the SOCKS4A case is skipped"
fi

bash "$root/scripts/wine-run.sh" "$exe" "$@"
rc=$?
if [ $rc -ne 0 ]; then
  for f in danted.log tinyproxy.log sshd.out ssh.out; do
    [ -s "$work/$f" ] && { echo "--- $f"; tail -20 "$work/$f"; }
  done
fi
exit $rc
