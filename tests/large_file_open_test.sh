#!/usr/bin/env bash
# A 32-bit Linux build opens the catalogue with O_LARGEFILE, without which a 32-bit kernel
# refuses a file of 2 GiB or more (EOVERFLOW). qemu-user, itself a 64-bit program here, opens
# such a file either way, so the flag is read from the open call that its -strace shows.
#
#   large_file_open_test.sh SONGLIST CATALOGUE QEMU_COMMAND...
set -euo pipefail
binary=$1 catalogue=$2
shift 2
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
# -strace writes to standard error; the listing does not matter here.
"$@" -strace "$binary" "$catalogue" E 2>"$trace" >/dev/null || true
opened=$(grep -F "\"$catalogue\"," "$trace" | grep -E 'open(at)?\(' || true)
if [[ -z $opened ]]; then
  echo "no open call of $catalogue in the trace:" >&2
  cat "$trace" >&2
  exit 1
fi
echo "$opened"
if [[ $opened != *O_LARGEFILE* ]]; then
  echo "the catalogue is opened without O_LARGEFILE: a 32-bit kernel refuses one of 2 GiB or more" >&2
  exit 1
fi
