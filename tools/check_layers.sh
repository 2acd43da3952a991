#!/usr/bin/env bash
# Fails on an #include that runs up the layer table, naming the file and line.
# Usage: tools/check_layers.sh [SOURCE_DIR]   (default: the tree it sits in)
# Layers, bottom to top: a folder may include its own folder and the folders below it.
# State headers (*_state.h) hold plain structs only; any folder may include them, and they
# include nothing of the program but core/limits.h, platform/ headers and other state headers.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layers=(platform core link protocol net map nav screens persist housekeeping app)

rank_of() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

status=0
for folder in "${layers[@]}"; do
  [ -d "$folder" ] || continue
  own=$(rank_of "$folder")
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$rest")
    dir=${target%%/*}
    [ "$dir" = "$target" ] && continue              # an include without a folder
    other=$(rank_of "$dir")
    [ "$other" -lt 0 ] && continue                  # not one of the program's folders
    if [[ "$file" == *_state.h ]]; then
      if [[ "$target" != core/limits.h && "$target" != platform/* && "$target" != *_state.h ]]; then
        echo "$file:$line: state header includes $target (only core/limits.h, platform/ and state headers)"
        status=1
      fi
      continue
    fi
    [[ "$target" == *_state.h ]] && continue
    if [ "$other" -gt "$own" ]; then
      echo "$file:$line: $folder/ may not include $target ($dir/ is above $folder/)"
      status=1
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
[ "$status" -eq 0 ] && echo "layers: every include runs down the table"
exit "$status"
