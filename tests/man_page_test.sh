#!/usr/bin/env bash
# The manual page renders without a single groff warning, and the usage line it shows is the
# one the binary writes when started as "songlist".
#   man_page_test.sh PAGE BINARY
set -euo pipefail
page=$1
binary=$2
if ! command -v groff >/dev/null; then
  echo "groff is missing (apt-get install groff-base)"
  exit 77
fi

warnings=$(groff -man -ww -z "$page" 2>&1)
if [[ -n "$warnings" ]]; then
  echo "groff warns:"
  echo "$warnings"
  exit 1
fi

shown=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null | sed -n 's/^ *\(Usage: .*\)$/\1/p' | head -n 1)
written=$(exec -a songlist "$binary")
if [[ "$shown" != "$written" ]]; then
  echo "the manual shows: $shown"
  echo "the binary writes: $written"
  exit 1
fi
echo "manual page clean; usage line: $written"
