# bash completion for vntmake: a text table, then the data file to write.
# Installed as share/bash-completion/completions/vntmake.

_vntmake() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local IFS=$'\n'
  if [[ $current == -* ]]; then
    COMPREPLY=($(IFS=' ' compgen -W "-h --help" -- "$current"))
  elif [[ $COMP_CWORD -eq 1 ]]; then
    COMPREPLY=($(compgen -d -- "$current"; compgen -f -X '!*.[tT][xX][tT]' -- "$current"))
  else
    COMPREPLY=($(compgen -f -- "$current"))
  fi
}
complete -o filenames -F _vntmake vntmake
