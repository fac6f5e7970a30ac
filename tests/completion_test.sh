#!/usr/bin/env bash
# The shell completions: the first argument completes file names, the second offers the
# language letters, exactly those of the tool's own usage line, a third offers nothing.
#   completion_test.sh bash|zsh|fish COMPLETIONS_DIR SONGLIST...
# SONGLIST... is the command that runs the tool (an emulator first, where it needs one).
# bash: the completion function is called with COMP_WORDS and COMP_CWORD set, alone and with
# bash-completion loaded. zsh and fish: the file parses (-n), then completes in the shell itself.
# Exits 77 (skipped) when the shell is not installed.
set -euo pipefail
shell=$1
dir=$(cd "$2" && pwd)
shift 2
# "Usage: songlist <filename> C|E|F|J|K|S|V|5": the letters after "<filename> ".
usage=$("$@")
letters=$(tr '|' ' ' <<<"${usage##*<filename> }")
[[ -n "$letters" ]] || { echo "no letters in the usage line [$usage]"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch cat.bin 'cat two.bin' other.txt
mkdir catalogues
failures=0
expect() { # what, expected, actual
  if [[ "$2" != "$3" ]]; then
    echo "$1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

case $shell in
bash)
  # COMPREPLY for a command line, one candidate a line, sorted.
  replies() { # setup, words...
    local setup=$1
    shift
    bash --norc --noprofile -c '
      '"$setup"'
      source "$0"
      COMP_WORDS=("$@")
      COMP_CWORD=$(($# - 1))
      COMP_LINE="${COMP_WORDS[*]}"
      COMP_POINT=${#COMP_LINE}
      _songlist songlist "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort' "$dir/songlist.bash" "$@"
  }
  setups=("")
  if [[ -f /usr/share/bash-completion/bash_completion ]]; then
    setups+=("source /usr/share/bash-completion/bash_completion")
  fi
  for setup in "${setups[@]}"; do
    label="bash${setup:+ with bash-completion}"
    expect "$label, first argument 'ca'" $'cat two.bin\ncat.bin\ncatalogues' "$(replies "$setup" songlist ca)"
    expect "$label, first argument 'o'" 'other.txt' "$(replies "$setup" songlist o)"
    expect "$label, second argument ''" "$(tr ' ' '\n' <<<"$letters" | sort)" "$(replies "$setup" songlist cat.bin '')"
    expect "$label, second argument 'J'" 'J' "$(replies "$setup" songlist cat.bin J)"
    expect "$label, second argument 'x'" '' "$(replies "$setup" songlist cat.bin x)"
    expect "$label, third argument" '' "$(replies "$setup" songlist cat.bin J '')"
  done
  bash --norc --noprofile -c 'source "$0"; complete -p songlist' "$dir/songlist.bash" |
    grep -q -- '-F _songlist songlist$' || { echo "bash: no complete -F _songlist songlist"; failures=$((failures + 1)); }
  ;;
zsh)
  command -v zsh >/dev/null || { echo "zsh is not installed"; exit 77; }
  zsh -n "$dir/_songlist"
  head -n 1 "$dir/_songlist" | grep -qx '#compdef songlist' || { echo "zsh: the first line is not #compdef songlist"; exit 1; }
  # Complete in an interactive zsh on a pseudo-terminal, through compinit and a widget that
  # records every candidate that compadd is given.
  candidates() { # command line
    local out=$work/zsh.out
    rm -f "$out"
    zsh -f -c '
      zmodload zsh/zpty
      zpty -b z "zsh -f -i"
      zpty -w z "PS1=; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
      zpty -w z "record() { compadd() { builtin compadd -O hits \"\$@\"; print -rl -- \$hits >> ${(q)2}; builtin compadd \"\$@\" }; _main_complete; unfunction compadd; print -r -- END >> ${(q)2} }"
      zpty -w z "zle -C record complete-word record; bindkey ^T record"
      zpty -w z "$3"$'"'"'\C-t'"'"'
      for i in {1..100}; do [[ -f $2 ]] && grep -qx END $2 && break; sleep 0.1; done
      zpty -d z' zsh "$dir" "$out" "$1"
    [[ -f "$out" ]] || { echo "zsh: no completion ran for [$1]"; return 0; }
    grep -vx END "$out" | sort -u
  }
  expect "zsh, first argument 'o'" 'other.txt' "$(candidates 'songlist o')"
  expect "zsh, second argument ''" "$(tr ' ' '\n' <<<"$letters" | sort)" "$(candidates 'songlist cat.bin ')"
  expect "zsh, third argument" '' "$(candidates 'songlist cat.bin J ')"
  ;;
fish)
  command -v fish >/dev/null || { echo "fish is not installed"; exit 77; }
  fish -n "$dir/songlist.fish"
  candidates() { # command line
    fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$dir/songlist.fish" "$1" | cut -f 1 | sort
  }
  expect "fish, first argument 'ca'" $'cat two.bin\ncat.bin\ncatalogues/' "$(candidates 'songlist ca')"
  expect "fish, second argument ''" "$(tr ' ' '\n' <<<"$letters" | sort)" "$(candidates 'songlist cat.bin ')"
  expect "fish, second argument 'J'" 'J' "$(candidates 'songlist cat.bin J')"
  expect "fish, third argument" '' "$(candidates 'songlist cat.bin J ')"
  ;;
*)
  echo "usage: completion_test.sh bash|zsh|fish COMPLETIONS_DIR"
  exit 2
  ;;
esac
if ((failures > 0)); then
  exit 1
fi
echo "$shell completion: files first, then $letters"
