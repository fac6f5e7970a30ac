#!/usr/bin/env bash
# A statically linked release binary is position-independent, stack-protected, and has read-only
# relocations bound at start: what hardening-check checks on a dynamic one. hardening-check reads
# the last two from the binary, and its report is shown; but it calls a PIE without a PHDR header
# (which only programs loaded by the dynamic linker have) a shared library, and finds stack
# protection only in an imported __stack_chk_fail, which a static binary links in. So PIE is read
# from the ELF header and the dynamic flags, and stack protection from the tool's own functions,
# which call __stack_chk_fail (the binary must still have its symbols: the build folder's).
# Where the C library has no start files for a static PIE (Debian's armhf), --not-pie checks the
# rest: static, read-only relocations, a stack that is not executable, and the canary.
#   .ci/check_static_pie.sh BINARY OBJDUMP [--not-pie]   e.g. build-linux-x86_64/songlist objdump
set -euo pipefail
binary=$1
objdump=$2
pie=yes
[[ ${3:-} == --not-pie ]] && pie=no

report=$(hardening-check --nofortify --nocfprotection "$binary" 2>/dev/null || true)
echo "$report"
fail() { echo "$binary: $*" >&2; exit 1; }
grep -q '^ Read-only relocations: yes$' <<<"$report" || fail "relocations are not read-only"
! readelf -lW "$binary" | grep -q 'INTERP' || fail "needs a dynamic linker: not static"
readelf -lW "$binary" | grep -q 'GNU_STACK.* RW ' || fail "its stack is executable"
if [[ $pie == yes ]]; then
  # A plain static binary is bound when it is linked: only a PIE has symbols to bind at start.
  grep -q '^ Immediate binding: yes$' <<<"$report" || fail "symbols are not bound at start"
  readelf -lW "$binary" | grep -q '^Elf file type is DYN' || fail "not position-independent"
  readelf -dW "$binary" | grep -q 'FLAGS_1.*\bPIE\b' || fail "not flagged as a PIE"
  echo " Position Independent Executable (static): yes, an ELF of type DYN flagged PIE, no interpreter"
else
  echo " Static, not position-independent: no interpreter, a stack that is not executable"
fi

protected=$("$objdump" -dC --no-show-raw-insn "$binary" 2>/dev/null |
  awk '/^[0-9a-f]+ <.*>:$/ { function_name = $0 }
       /<__stack_chk_fail>$/ && function_name ~ /songlist::/ { print function_name }' | sort -u)
[[ -n $protected ]] || fail "no function of the tool checks its stack canary"
echo " Stack protected (static): yes, $(wc -l <<<"$protected") of the tool's functions check the canary"
