#!/usr/bin/env bash
# songlist.exe refuses a catalogue that is also its standard output, however the output was
# redirected: by a Unix shell that starts Wine, which hands Wine a Unix descriptor that Wine
# knows only by its file index (not by its volume or its path), and by cmd /c, whose handles are
# Windows's own. The catalogue keeps every byte; when standard error is the catalogue too, the
# message is written nowhere. A FIFO that is also standard output is refused from a Unix shell,
# and keeps what it held. A copy of the catalogue is another file, which the listing is
# appended to as usual.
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

# unsaid HOW STATUS: the same with standard error the catalogue too, where nothing is said.
unsaid() {
  if [[ $2 == 1 ]] && cmp -s "$catalogue" w.bin; then
    echo "refused, nothing said, catalogue intact: $1"
  else
    echo "NOT refused quietly: $1: status $2," \
      "catalogue $(cmp -s "$catalogue" w.bin && echo intact || echo changed)" >&2
    failures=$((failures + 1))
  fi
}

cp "$catalogue" w.bin
status=0
"$@" ./songlist.exe w.bin E 1<>w.bin 2>&1 || status=$?
unsaid 'songlist.exe w.bin E 1<> w.bin 2>&1, from a Unix shell' "$status"

cp "$catalogue" w.bin
status=0
"$@" ./songlist.exe w.bin E &>>w.bin || status=$?
unsaid 'songlist.exe w.bin E &>> w.bin, from a Unix shell' "$status"

cp "$catalogue" w.bin
status=0
"$@" cmd /c 'songlist.exe w.bin E >> w.bin 2>&1' || status=$?
unsaid 'cmd /c "songlist.exe w.bin E >> w.bin 2>&1"' "$status"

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

# A FIFO that is standard output too would hand the tool back what it writes, and the listing
# would wait for ever: a run that does not end in 60 seconds is not refused. What the FIFO held
# stays unread, and nothing is written into it: after the run it holds the four bytes put there
# before, then the three put there after.
mkfifo fifo
exec 3<>fifo
for errors in err '&1'; do
  printf '\0\0\0\1' >&3
  status=0
  : >err
  expected=''
  if [[ $errors == err ]]; then
    timeout 60 "$@" ./songlist.exe fifo E 1<>fifo 2>err || status=$?
    expected='fifo is also standard output'
  else
    timeout 60 "$@" ./songlist.exe fifo E 1<>fifo 2>&1 || status=$?
  fi
  printf 'end' >&3
  held=$(head -c 7 <&3 | od -An -c | tr -s ' ')
  said=$(cat err)
  if [[ $status == 1 && $held == ' \0 \0 \0 001 e n d' && $said == "$expected" ]]; then
    echo "refused, FIFO unread: songlist.exe fifo E 1<> fifo 2>$errors, from a Unix shell"
  else
    echo "NOT refused: songlist.exe fifo E 1<> fifo 2>$errors: status $status," \
      "standard error '$said', the FIFO held '$held'" >&2
    failures=$((failures + 1))
  fi
done
exec 3>&-

# The FIFO as the catalogue, with standard output a pipe: another pipe, listed as usual. The
# writer gives up when no reader comes.
timeout 60 bash -c 'cat "$0" >fifo' "$catalogue" &
"$@" ./songlist.exe fifo E 2>err | cat >from-fifo
status=${PIPESTATUS[0]}
wait
if [[ $status == 0 && ! -s err ]] && cmp -s listing from-fifo; then
  echo "listed into another pipe: songlist.exe fifo E | cat"
else
  echo "a FIFO as the catalogue, into a pipe: status $status, standard error '$(cat err)'" >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))
