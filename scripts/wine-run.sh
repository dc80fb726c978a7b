#!/usr/bin/env bash
# Runs one Windows program under Wine with the project's settings.
# WINEPREFIX and DISPLAY come from the caller (ctest sets the prefix, the test
# command starts the private X server); without a display a private one is
# started for this run alone. YAT_WINE_DESKTOP=WIDTHxHEIGHT runs the
# program in a Wine desktop of that size (its screen for the programs it
# starts too), whatever the display's size.
set -u
exe=$1
shift
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEPREFIX
source "$(dirname "$0")/wine-env.sh"

own_x=
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    own_x=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

# A new prefix is made once, with the display in place.
yat_prepare_prefix

# Wine's service processes inherit the first program's output; a file
# instead of the caller's pipe keeps them from holding that pipe open.
# YAT_WINE_LIVE=1 shows the output while the program runs.
out=$(mktemp)
if [ -n "${YAT_WINE_DESKTOP:-}" ]; then
  set -- "$exe" "$@"
  exe=explorer
  set -- "/desktop=yat${YAT_WINE_DESKTOP},${YAT_WINE_DESKTOP}" "$@"
fi
if [ -n "${YAT_WINE_LIVE:-}" ]; then
  "$yat_wine" "$exe" "$@" >"$out" 2>&1 </dev/null &
  pid=$!
  tail -n +1 -f --pid=$pid "$out"
  wait $pid
  rc=$?
else
  "$yat_wine" "$exe" "$@" >"$out" 2>&1 </dev/null
  rc=$?
  cat "$out"
fi
rm -f "$out"

if [ -n "$own_x" ]; then
  "$yat_wineserver" -k >/dev/null 2>&1
  kill "$own_x" 2>/dev/null
  wait "$own_x" 2>/dev/null
fi
exit $rc
