# Sourced by the scripts: can this machine run 32-bit x86 programs, which
# Wine's win32 side is?
#   yat_i386_native  0 when the kernel runs them itself (no emulator in the
#                    way)
#   yat_i386_emulate registers qemu-i386 for 32-bit ELF programs through
#                    binfmt_misc (machines whose kernel or hypervisor has no
#                    32-bit user mode); Wine then runs, slowly, under it
yat_i386_probe=/usr/lib/wine/wineserver32
yat_binfmt=/proc/sys/fs/binfmt_misc

yat_i386_emulated() {
  [ -f "$yat_binfmt/qemu-i386" ] && grep -qx enabled "$yat_binfmt/qemu-i386"
}

yat_i386_native() {
  ! yat_i386_emulated && "$yat_i386_probe" --version >/dev/null 2>&1
}

yat_i386_emulate() {
  "$yat_i386_probe" --version >/dev/null 2>&1 && return 0
  if [ ! -x /usr/bin/qemu-i386-static ]; then
    echo "setup: this machine cannot run 32-bit programs; installing qemu-user-static for Wine"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
  fi
  [ -f "$yat_binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$yat_binfmt"
  if [ ! -f "$yat_binfmt/qemu-i386" ]; then
    # 32-bit little-endian ELF executables and shared objects, any OS ABI.
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:FP' \
      >"$yat_binfmt/register"
  fi
  "$yat_i386_probe" --version >/dev/null 2>&1
}
