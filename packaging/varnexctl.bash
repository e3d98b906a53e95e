# bash completion for varnexctl. The commands, field names, settings and COM numbers come from
# varnexctl itself, so new ones complete without a change here.
_varnexctl() {
  local cur prev ctl=${COMP_WORDS[0]}
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case "$prev" in
    --port)
      COMPREPLY=($(compgen -W "$("$ctl" ports 2>/dev/null | sed -n 's/^COM\([0-9]*\) .*/\1/p')" -- "$cur"))
      return
      ;;
    --device)
      COMPREPLY=($(compgen -f -- "${cur:-/dev/}"))
      return
      ;;
    --portmap | --ini | -o)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --template | --csv | --result)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --alaw-dir | --log-dir)
      COMPREPLY=($(compgen -d -- "$cur"))
      return
      ;;
  esac
  local options="--port --device --portmap --accept-busy --yes --no --verbose --help --version"
  local commands command="" word operands=0 skip=""
  commands=$("$ctl" --help 2>/dev/null | sed -n '/^Commands:/,/^$/{s/^  \([a-z][a-z-]*\).*/\1/p}' | tr '\n' ' ')
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [ -n "$skip" ]; then
      skip=""
    elif [[ "$word" == --port || "$word" == --device || "$word" == --portmap || "$word" == -o ||
            "$word" == --log-dir || "$word" == --ini || "$word" == --get ]]; then
      skip=1
    elif [[ "$word" == -* ]]; then
      :
    elif [ -z "$command" ] && [[ " $commands " == *" $word "* ]]; then
      command=$word
    elif [ -n "$command" ]; then
      operands=$((operands + 1))
    fi
  done
  if [[ "$cur" == -* ]]; then
    local more=""
    [ -n "$command" ] && more=$("$ctl" --help 2>/dev/null |
      sed -n "s/^  $command \(.*\)/\1/p" | grep -o -- '--*[a-z][a-z-]*' | tr '\n' ' ')
    COMPREPLY=($(compgen -W "$options $more" -- "$cur"))
  elif [ -z "$command" ]; then
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
  elif [ "$command" = get ] && [ "$operands" -ge 1 ]; then
    COMPREPLY=($(compgen -W "$("$ctl" fields 2>/dev/null)" -- "$cur"))
  elif [ "$command" = set ] && [ "$operands" -ge 1 ]; then
    compopt -o nospace 2>/dev/null
    COMPREPLY=($(compgen -S = -W "$("$ctl" fields 2>/dev/null)" -- "$cur"))
  elif [ "$command" = settings ]; then
    compopt -o nospace 2>/dev/null
    COMPREPLY=($(compgen -S = -W "$("$ctl" settings 2>/dev/null | sed 's/[= ].*//')" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _varnexctl varnexctl
