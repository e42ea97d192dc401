#!/usr/bin/env bash
# The folders point one way. Fails, naming each file and include, when
#   - a file outside the shell other than editor/main.cpp includes it (tests of the shell excepted),
#   - the command line, the fuzz targets or the benchmarks include a dialog or a widget (but
#     bench/views/, the program that drives the listing windows, links the widgets),
#   - the engine includes Qt or an editor header,
#   - a file of the logic library, or an editor header it includes, includes a widget header:
#     Qt, or anything from widgets/, dialogs/ or shell/.
# Arguments: the source root, then the logic library's sources (absolute or relative to editor/),
# as words or as one CMake list.
set -euo pipefail
root="$1"
shift
cd "$root"
failures=()

includes() {  # the quoted and angled includes of a file, one per line
  sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1/p' "$1"
}

for file in $(git ls-files -- editor tools fuzz bench samples 2>/dev/null || find editor tools fuzz bench samples -type f); do
  case "$file" in *.h | *.cpp) ;; *) continue ;; esac
  [ "$file" = editor/main.cpp ] && continue
  while read -r inc; do
    case "$inc" in
      '"shell/'*)
        [[ "$file" == editor/shell/* ]] || failures+=("$file includes $inc: only main.cpp includes the shell") ;;
    esac
    case "$file" in bench/views/*) continue ;; esac
    case "$file:$inc" in
      tools/*:'"dialogs/'* | tools/*:'"widgets/'* | tools/*:'<Q'* | \
      fuzz/*:'"dialogs/'* | fuzz/*:'"widgets/'* | fuzz/*:'<Q'* | \
      bench/*:'"dialogs/'* | bench/*:'"widgets/'*)
        failures+=("$file includes $inc: it links the logic library only") ;;
    esac
  done < <(includes "$file")
done

for file in $(find engine -name '*.h' -o -name '*.cpp'); do
  while read -r inc; do
    case "$inc" in
      '<Q'* | '"model/'* | '"common/'* | '"shell/'* | '"dialogs/'* | '"widgets/'* | '"codeview/'* | '"dataview/'*)
        failures+=("$file includes $inc: the engine knows no Qt and no editor") ;;
    esac
  done < <(includes "$file")
done

# The logic library's files and every editor header they include, followed transitively.
declare -A seen=()
queue=()
sources=()
for arg in "$@"; do
  IFS=';' read -r -a parts <<<"$arg"
  sources+=("${parts[@]}")
done
for source in "${sources[@]}"; do
  case "$source" in /*) source="${source#"$root"/}" ;; *) source="editor/$source" ;; esac
  case "$source" in *.cpp | *.h) queue+=("$source") ;; esac
done
while ((${#queue[@]})); do
  file="${queue[0]}"
  queue=("${queue[@]:1}")
  [ -n "${seen[$file]:-}" ] && continue
  seen[$file]=1
  while read -r inc; do
    case "$inc" in
      '<Q'* | '"widgets/'* | '"dialogs/'* | '"shell/'*)
        failures+=("$file includes $inc: a logic file includes no widget header") ;;
      '"'*)
        header="editor/${inc//\"/}"
        [ -f "$header" ] && queue+=("$header")
        ;;
    esac
  done < <(includes "$file")
done

if ((${#failures[@]})); then
  printf '%s\n' "${failures[@]}"
  exit 1
fi
echo "layers hold: ${#seen[@]} logic files include no widget header; only main.cpp includes the shell"
