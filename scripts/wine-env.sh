# Sourced by the Wine scripts: the project's Wine settings, and the Wine of
# the build under test. YAT_WINE_ARCH=win64 picks 64-bit Wine for the 64-bit
# test build (machines that cannot run 32-bit programs); win32 otherwise.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=zh_CN.UTF-8
if [ "${YAT_WINE_ARCH:-win32}" = win64 ]; then
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
  yat_wine=/usr/lib/wine/wine64
  yat_wineserver=/usr/lib/wine/wineserver64
else
  export WINEARCH=win32
  yat_wine=wine
  yat_wineserver=wineserver
fi

# Makes the prefix once (the display must be in place) and keeps its
# settings: windows are not managed by Wine's X11 driver, since no window
# manager runs (a managed top-level window waits about 2 s for one each time
# it is shown, hidden or destroyed), and no debugger is started for a crash.
yat_prepare_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$yat_wine" wineboot -i >/dev/null 2>&1
    "$yat_wineserver" -w
  fi
  if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    "$yat_wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    "$yat_wineserver" -w
  fi
  # A crashing program ends at once instead of waiting in the debugger.
  if grep -q '^"Debugger"="winedbg' "$WINEPREFIX/system.reg" 2>/dev/null; then
    "$yat_wine" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
    "$yat_wineserver" -w
  fi
}
