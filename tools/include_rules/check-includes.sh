#!/usr/bin/env bash
# The layering of src/, checked include by include:
#   - a core file (src/core) includes no ui header and no Qt header;
#   - the command line (src/cli) includes no ui header and no Qt header either: it stays Qt-free;
#   - nothing in core/analysis includes core/calculator: the two share what numbers/ holds;
#   - a window folder (src/ui/*_window) includes no other window folder: main.cpp wires them;
#   - the shared ui folders (widgets, charts, worker) include no window folder.
# Prints one line per broken rule, "file:line: what is wrong", and exits non-zero if any.
# Usage: check-includes.sh [src directory]   (default: the repository's src/)
set -euo pipefail

src=${1:-"$(cd "$(dirname "$0")/../.." && pwd)/src"}
if [[ ! -d $src/core || ! -d $src/ui ]]; then
    echo "check-includes: $src has no core/ and ui/ folders" >&2
    exit 2
fi

# The first folder of every ui include path; core paths are named by src/core's folders.
declare -A ui_folders
while IFS= read -r folder; do
    ui_folders[$folder]=1
done < <(find "$src/ui" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')

broken=0
report() {
    echo "$1: $2"
    broken=1
}

while IFS= read -r -d '' file; do
    relative=${file#"$src"/}
    layer=${relative%%/*}
    rest=${relative#*/}
    folder=${rest%%/*}
    [[ $folder == "$rest" ]] && folder=""
    while IFS=: read -r line text; do
        [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
        quote=${BASH_REMATCH[1]}
        path=${BASH_REMATCH[2]}
        # The first folder the path names, past any leading "../" and "ui/".
        stripped=$path
        while [[ $stripped == ../* || $stripped == ui/* ]]; do stripped=${stripped#*/}; done
        first=${stripped%%/*}
        [[ $first == "$stripped" ]] && first=""
        where="$relative:$line"
        if [[ $layer == core || $layer == cli ]]; then
            if [[ $quote == '<' && $path =~ ^Q ]]; then
                report "$where" "$layer file includes the Qt header <$path>; the $layer knows nothing of Qt"
            elif [[ -n $first && -n ${ui_folders[$first]:-} ]]; then
                report "$where" "$layer file includes the ui header \"$path\"; the $layer cannot depend on the windows"
            elif [[ $folder == analysis && $first == calculator ]]; then
                report "$where" "analysis file includes the calculator header \"$path\"; what both need belongs in numbers/"
            fi
        elif [[ $layer == ui && -n $first && $first == *_window && $first != "$folder" ]]; then
            if [[ $folder == *_window ]]; then
                report "$where" "window folder ui/$folder includes \"$path\" of another window; main.cpp connects the windows"
            else
                report "$where" "shared folder ui/$folder includes the window header \"$path\"; shared widgets and charts serve every window"
            fi
        fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(find "$src/core" "$src/ui" $([[ -d $src/cli ]] && echo "$src/cli") -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ $broken -ne 0 ]]; then
    echo "check-includes: the includes above break the layering of src/ (see tools/include_rules/check-includes.sh)" >&2
fi
exit $broken
