# bash completion for songlist(1)                          -*- shell-script -*-
# songlist <catalogue> <letter>: the first argument is a file, the second one of the
# language letters. Installed as share/bash-completion/completions/songlist.

_songlist()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    case $COMP_CWORD in
    1)
        if declare -F _filedir >/dev/null; then
            _filedir
        else
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
        fi
        ;;
    2)
        COMPREPLY=($(compgen -W 'C E F J K S V 5' -- "$cur"))
        ;;
    esac
} &&
    complete -F _songlist songlist

# ex: filetype=sh
