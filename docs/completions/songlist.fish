# fish completion for songlist(1): songlist <catalogue> <letter>. The first argument is a file,
# the second one of the language letters. Installed as
# share/fish/vendor_completions.d/songlist.fish.

function __songlist_argument_is -a position
    test (count (commandline -opc)) -eq $position
end

complete -c songlist -n 'not __songlist_argument_is 1' -f
complete -c songlist -n '__songlist_argument_is 2' -a 'C' -d 'language byte 0x03, numbers from 600001'
complete -c songlist -n '__songlist_argument_is 2' -a 'E' -d 'language byte 0x12, numbers from 700001'
complete -c songlist -n '__songlist_argument_is 2' -a 'F' -d 'language byte 0x14, numbers from 200001'
complete -c songlist -n '__songlist_argument_is 2' -a 'J' -d 'language byte 0x04, numbers from 400001'
complete -c songlist -n '__songlist_argument_is 2' -a 'K' -d 'language byte 0x00, numbers from 500001'
complete -c songlist -n '__songlist_argument_is 2' -a 'S' -d 'language byte 0x16, numbers from 300001'
complete -c songlist -n '__songlist_argument_is 2' -a 'V' -d 'language byte 0x13, numbers from 800001'
complete -c songlist -n '__songlist_argument_is 2' -a '5' -d 'language byte 0x05, the bare song index'
