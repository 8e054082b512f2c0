# bash completion for vntconv: formats, options and their values, data files.
# Installed as share/bash-completion/completions/vntconv.

_vntconv() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD-1]}
  local formats="dat chr cmn dif epa kld qnt dbf"
  local options="-f --format -o --output --output-dir --force -q --quiet
    -c --columns --lat --long --lat-long --north --south --east --west --run-id
    --content -x -y -z --with-row-ids --with-secondary-id --with-lat-long --with-codes
    --left-justify --info --json --formats -h --help -V --version"
  local IFS=$'\n'
  case $previous in
    -f|--format)
      COMPREPLY=($(IFS=' ' compgen -W "$formats" -- "$current"))
      return ;;
    --content)
      COMPREPLY=($(IFS=' ' compgen -W "xyz xy-id latlong-z latlong-id" -- "$current"))
      return ;;
    --lat-long)
      COMPREPLY=($(compgen -W "auto" -- "$current"))
      return ;;
    -o|--output)
      COMPREPLY=($(compgen -f -- "$current"))
      return ;;
    --output-dir)
      COMPREPLY=($(compgen -d -- "$current"))
      return ;;
    -c|--columns|--lat|--long|--run-id|-x|-y|-z)
      # A column's identifier or number: vntconv --info lists them.
      COMPREPLY=()
      return ;;
  esac
  if [[ $current == -* ]]; then
    COMPREPLY=($(IFS=$' \n' compgen -W "$options" -- "$current"))
    return
  fi
  # Data files (any case of .VNT) and folders.
  COMPREPLY=($(compgen -d -- "$current"; compgen -f -X '!*.[vV][nN][tT]' -- "$current"))
}
complete -o filenames -F _vntconv vntconv
