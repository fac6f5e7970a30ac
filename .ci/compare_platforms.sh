#!/usr/bin/env bash
# Every platform's binary writes, byte for byte, what the native binary writes, with the same
# exit status and nothing on standard error: both editions and the demo catalogue for every
# letter (titles with 0x0A, 0x0D, 0x1A and 0x00 among them), a catalogue of 3 GiB, cut, damaged
# and unknown catalogues, a missing file, a directory, a non-ASCII name, a path of more than 260
# characters and argument lists of every kind.
# Each build's emulator (Wine, qemu-user) is the one its CMake cache names.
#
#   .ci/compare_platforms.sh NATIVE_BUILD BUILD...     e.g. build build-windows-x86_64
set -euo pipefail

native=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The catalogues, in one folder, named by relative paths so that messages match everywhere.
catalogues=$work/catalogues
mkdir "$catalogues" "$catalogues/a directory"
"$native/tests/make_platform_catalogues" "$catalogues"
cp "$native/demo-catalogue.bin" "$catalogues/demo.bin"
# 3 GiB: the demo catalogue, then a hole (a sparse file takes no disk). A 32-bit build opens it
# only with 64-bit file offsets.
cp "$native/demo-catalogue.bin" "$catalogues/3-gib.bin"
truncate -s 3G "$catalogues/3-gib.bin"
cp "$catalogues/first-edition.bin" "$catalogues/曲目.bin"
# A path longer than Windows's old limit of 260 characters, which its manifest lifts.
long_folder=$(printf 'long-folder-name-%.0s' {1..4})
long_path=$long_folder/$long_folder/$long_folder/$long_folder/$long_folder
mkdir -p "$catalogues/$long_path"
cp "$native/demo-catalogue.bin" "$catalogues/$long_path/demo.bin"

# One argument list a line, its arguments separated by tabs.
cases=$work/cases
(
  cd "$catalogues"
  for file in *.bin; do
    for letter in C E F J K S V 5 x; do
      printf '%s\t%s\n' "$file" "$letter"
    done
  done
  printf '%s\n' $'missing.bin\tE' $'a directory\tE' $'first-edition.bin\tEnglish' \
    $'first-edition.bin\t' $'first-edition.bin\tE\textra' $'first-edition.bin' ''
  printf '%s\t%s\n' "$long_path/demo.bin" J "$long_path/missing.bin" J
) >"$cases"

# run_all BUILD OUT: every case with BUILD's binary, into OUT/N.out, N.err and N.status.
run_all() {
  local build=$1 out=$2 binary emulator_list
  local -a emulator=()
  binary=$build/songlist
  [[ -e $binary.exe ]] && binary=$binary.exe
  emulator_list=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$build/CMakeCache.txt")
  [[ -n $emulator_list ]] && IFS=';' read -r -a emulator <<<"$emulator_list"
  binary=$(realpath "$binary")
  mkdir -p "$out"
  local n=0 line
  local -a args
  while IFS= read -r line; do
    n=$((n + 1))
    args=()
    [[ -n $line ]] && IFS=$'\t' read -r -a args <<<"$line"
    [[ $line == *$'\t' ]] && args+=('')
    while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
    (
      cd "$catalogues"
      status=0
      "${emulator[@]}" "$binary" "${args[@]}" >"$out/$n.out" 2>"$out/$n.err" || status=$?
      echo "$status" >"$out/$n.status"
      # The usage line names the program as it was started, which differs by platform.
      sed -i 's/^Usage: .* <filename> /Usage: songlist <filename> /' "$out/$n.out"
    ) &
  done <"$cases"
  wait
}

run_all "$native" "$work/native"
total=$(wc -l <"$cases")
failed=0
for build in "$@"; do
  start=$SECONDS
  run_all "$build" "$work/$(basename "$build")"
  differ=0
  for ((n = 1; n <= total; n++)); do
    parts=()
    for part in out err status; do
      cmp -s "$work/native/$n.$part" "$work/$(basename "$build")/$n.$part" || parts+=("$part")
    done
    if ((${#parts[@]} > 0)); then
      differ=$((differ + 1))
      ((differ > 10)) ||
        echo "$build differs in ${parts[*]}: songlist $(sed -n "${n}p" "$cases" | tr '\t' ' ')"
    fi
  done
  echo "$build: $((total - differ)) of $total runs byte for byte as native ($((SECONDS - start)) s)"
  ((differ == 0)) || failed=1
done
exit "$failed"
