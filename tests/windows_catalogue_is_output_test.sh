#!/usr/bin/env bash
# songlist.exe refuses a catalogue that is also its standard output, however the output was
# redirected: by a Unix shell that starts Wine, which hands Wine a Unix descriptor that Wine
# knows only by its file index (not by its volume or its path), and by cmd /c, whose handles are
# Windows's own. The catalogue keeps every byte. A copy of it is another file, which the listing
# is appended to as usual.
#
#   windows_catalogue_is_output_test.sh SONGLIST_EXE CATALOGUE WINE_COMMAND...
set -euo pipefail
exe=$1 catalogue=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/songlist.exe"
cd "$work"

failures=0
# refused HOW STATUS: what standard error and w.bin hold after a run that had to be refused.
refused() {
  if [[ $2 == 1 ]] && printf 'w.bin is also standard output\n' | cmp -s - err &&
    cmp -s "$catalogue" w.bin; then
    echo "refused, catalogue intact: $1"
  else
    echo "NOT refused: $1: status $2, standard error '$(cat err)'," \
      "catalogue $(cmp -s "$catalogue" w.bin && echo intact || echo changed)" >&2
    failures=$((failures + 1))
  fi
}

cp "$catalogue" w.bin
status=0
"$@" ./songlist.exe w.bin E >>w.bin 2>err || status=$?
refused 'songlist.exe w.bin E >> w.bin, from a Unix shell' "$status"

cp "$catalogue" w.bin
status=0
"$@" ./songlist.exe w.bin E 1<>w.bin 2>err || status=$?
refused 'songlist.exe w.bin E 1<> w.bin, from a Unix shell' "$status"

cp "$catalogue" w.bin
status=0
"$@" cmd /c 'songlist.exe w.bin E >> w.bin' 2>err || status=$?
refused 'cmd /c "songlist.exe w.bin E >> w.bin"' "$status"

cp "$catalogue" w.bin
"$@" ./songlist.exe w.bin E >listing
cp "$catalogue" copy.bin
status=0
"$@" ./songlist.exe w.bin E >>copy.bin 2>err || status=$?
if [[ $status == 0 && ! -s err ]] && cat "$catalogue" listing | cmp -s - copy.bin; then
  echo "appended to a copy: songlist.exe w.bin E >> copy.bin"
else
  echo "a copy of the catalogue as standard output: status $status, standard error '$(cat err)'" >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))
