#!/usr/bin/env bash
# Holds every #include "..." of engine/, game/ and apps/ to the module table
# (tools/modules.txt), and the modules' DEPS in CMakeLists.txt to the same table.
# Prints one line per fault, FILE:LINE first, and fails if there is any.
#
#   tools/check-includes.sh [SOURCE_DIR]
#
# A module may include its own headers and those of the modules its table line
# names; each of those must stand above it in the table, so the table is a graph
# without a cycle. An include against the order passes only as a listed known
# back-arrow (an "except" line under a "why" line). A listed back-arrow no file
# makes any more fails too, so the list only shrinks, and so does a dependency
# the table gives a module that none of its files includes, so the table (and
# the DEPS that follow it) stays the true graph.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
table=tools/modules.txt
[[ -f $table ]] || { echo "$table: missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.inl' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' engine game apps >"$work/includes" || true
# The modules CMake declares, one a line: "CMakeLists.txt:LINE AREA NAME DEP...".
awk '
  /^[[:space:]]*sandtown_module\(/ { text = ""; start = FNR; open = 1 }
  open { text = text " " $0 }
  open && /\)/ {
    open = 0
    sub(/^[^(]*\(/, "", text); sub(/\).*$/, "", text); gsub(/DEPS/, "", text); gsub(/[[:space:]]+/, " ", text)
    print FILENAME ":" start " " text
  }' CMakeLists.txt >"$work/cmake"

awk -v table="$table" -v includes="$work/includes" -v cmake="$work/cmake" '
function fault(msg) { print msg; faults++ }
function module_of(path,   p) { split(path, p, "/"); return p[1] "/" p[2] }
function read_table(   row, n, w, i, m, where, why) {
  while ((getline row < table) > 0) {
    where = table ":" ++lineno
    sub(/#.*/, "", row)
    n = split(row, w, " ")
    if (n == 0) continue
    if (w[1] == "module") {
      m = w[2]; order[m] = ++count; deps[m] = ""
      for (i = 3; i <= n; i++) {
        if (!(w[i] in order)) fault(where ": " m " names " w[i] ", which does not stand above it")
        allowed[m, w[i]] = 1; deps[m] = deps[m] " " w[i]
      }
    } else if (w[1] == "why") {
      why = n > 1
    } else if (w[1] == "except") {
      if (n != 3) fault(where ": an except line is: except FILE HEADER")
      else if (!why) fault(where ": " w[2] " -> " w[3] " has no why line above it")
      else { excepted[w[2], w[3]] = where; used[w[2], w[3]] = 0 }
    } else fault(where ": unknown line: " w[1])
  }
}
function check_include(row,   file, line, header, from, to) {
  file = row; sub(/:.*/, "", file)
  line = substr(row, length(file) + 2); sub(/:.*/, "", line)
  header = row; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
  from = module_of(file); to = module_of(header)
  if (!(from in order)) return fault(file ":" line ": " from " is no module of " table)
  if (!(to in order)) return fault(file ":" line ": includes \"" header "\", which is in no module of " table)
  if (from == to) return
  if ((from, to) in allowed) { needed[from, to] = 1; return }
  if ((file, header) in excepted) { used[file, header] = 1; return }
  fault(file ":" line ": includes \"" header "\": " from " may not include " to " (see " table ")")
}
# A module CMake declares must link the table'"'"'s modules for it, no more, no fewer.
function check_cmake(row,   w, n, i, m, want, got, d, dl, k) {
  n = split(row, w, " ")
  m = w[2] "/" w[3]
  if (!(m in order)) return fault(w[1] ": " m " is not in " table)
  split("", got); split("", want)
  for (i = 4; i <= n; i++) if (w[i] ~ /^(engine|game)_/) { d = w[i]; sub(/_/, "/", d); got[d] = 1 }
  k = split(deps[m], dl, " ")
  for (i = 1; i <= k; i++) if (dl[i] !~ /^apps\//) want[dl[i]] = 1
  for (i in want) if (!(i in got)) fault(w[1] ": " m " lacks DEPS " target_name(i) " that " table " gives it")
  for (i in got) if (!(i in want)) fault(w[1] ": " m " DEPS " target_name(i) ", which " table " does not give it")
  declared[m] = 1
}
function target_name(m) { sub(/\//, "_", m); return m }  # engine/core: engine_core
BEGIN {
  read_table()
  while ((getline row < includes) > 0) check_include(row)
  for (key in used) if (!used[key]) {
    split(key, k, SUBSEP)
    fault(excepted[key] ": " k[1] " no longer includes " k[2] "; remove the except line")
  }
  for (key in allowed) if (!(key in needed)) {
    split(key, k, SUBSEP)
    fault(table ": " k[1] " names " k[2] ", which none of its files includes")
  }
  while ((getline row < cmake) > 0) check_cmake(row)
  for (m in order) if (m !~ /^apps\// && !(m in declared)) fault("CMakeLists.txt: no sandtown_module for " m " of " table)
  if (faults) { print faults " fault(s) against " table > "/dev/stderr"; exit 1 }
}'
