# Sourced by the scripts: can this machine run 32-bit x86 programs, which
# Wine's win32 side is? Some virtual machines cannot (their kernel or
# hypervisor has no 32-bit user mode: such a program fails with "Exec format
# error"). A qemu-i386 registered through binfmt_misc does not count: Wine
# starts under it but its threads crash.
#   yat_i386_native   0 when the kernel runs them itself
yat_i386_native() {
  local entry=/proc/sys/fs/binfmt_misc/qemu-i386
  if [ -f "$entry" ] && grep -qx enabled "$entry"; then return 1; fi
  /usr/lib/wine/wineserver32 --version >/dev/null 2>&1
}
