#!/usr/bin/env bash
# The include check against a small tree of its own: clean, it passes; with one bad include
# planted at a time, it fails and names the file and line of that include.
set -euo pipefail

check=${1:?usage: check-includes-test.sh <check-includes.sh>}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

plant_clean_tree() {
    rm -rf "$tree/src"
    mkdir -p "$tree"/src/core/{numbers,analysis/money,calculator} "$tree"/src/ui/{widgets,charts,worker,main_window,calculator_window} "$tree"/src/cli
    printf '#pragma once\n#include <string>\n' >"$tree/src/core/numbers/Format.h"
    printf '#include "numbers/Format.h"\n#include <vector>\n' >"$tree/src/core/analysis/Figures.cpp"
    printf '#include "analysis/Figures.h"\n#include "numbers/Format.h"\n' >"$tree/src/core/analysis/money/Balance.cpp"
    printf '#include "numbers/Format.h"\n#include "analysis/Figures.h"\n' >"$tree/src/core/calculator/Calc.cpp"
    printf '#include <QFont>\n#include "numbers/Format.h"\n' >"$tree/src/ui/widgets/Font.h"
    printf '#include "widgets/Font.h"\n#include "analysis/Figures.h"\n' >"$tree/src/ui/charts/View.cpp"
    printf '#include "simulation/Engine.h"\n' >"$tree/src/ui/worker/Thread.cpp"
    printf '#include "main_window/Form.h"\n#include "charts/View.h"\n' >"$tree/src/ui/main_window/Form.cpp"
    printf '#include "calculator_window/Calc.h"\n#include "widgets/Font.h"\n' >"$tree/src/ui/calculator_window/Calc.cpp"
    printf '#include <string>\n#include "analysis/Figures.h"\n' >"$tree/src/cli/main.cpp"
}

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

plant_clean_tree
if ! output=$("$check" "$tree/src" 2>&1); then
    fail "a clean tree was refused: $output"
fi

# file | planted line | what the report must name
cases=(
    "core/analysis/Figures.cpp|#include \"widgets/Font.h\"|core/analysis/Figures.cpp:3:"
    "core/numbers/Format.h|#include <QString>|core/numbers/Format.h:3:"
    "core/analysis/Figures.cpp|#include \"../ui/charts/View.h\"|core/analysis/Figures.cpp:3:"
    "core/analysis/money/Balance.cpp|#include \"calculator/Calc.h\"|core/analysis/money/Balance.cpp:3:"
    "core/analysis/Figures.cpp|#include \"../calculator/Calc.h\"|core/analysis/Figures.cpp:3:"
    "ui/main_window/Form.cpp|#include \"calculator_window/Calc.h\"|ui/main_window/Form.cpp:3:"
    "ui/calculator_window/Calc.cpp|#  include \"main_window/Form.h\"|ui/calculator_window/Calc.cpp:3:"
    "ui/charts/View.cpp|#include \"main_window/Form.h\"|ui/charts/View.cpp:3:"
    "ui/widgets/Font.h|#include \"calculator_window/Calc.h\"|ui/widgets/Font.h:3:"
    "cli/main.cpp|#include <QCoreApplication>|cli/main.cpp:3:"
    "cli/main.cpp|#include \"widgets/Font.h\"|cli/main.cpp:3:"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file planted expected <<<"$entry"
    plant_clean_tree
    printf '%s\n' "$planted" >>"$tree/src/$file"
    if output=$("$check" "$tree/src" 2>&1); then
        fail "'$planted' in $file passed"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        fail "'$planted' in $file: the report does not name $expected: $output"
    fi
done

if [[ $failures -ne 0 ]]; then
    exit 1
fi
echo "check-includes: ${#cases[@]} planted includes refused, the clean tree accepted"
