# The include check holds the code to the module table: the tree as it is
# passes, and each fault below, made in a scratch copy, fails it naming where.
source "$(dirname "$0")/common.bash"

check="$SOURCE/tools/check-includes.sh"
copy() {
  rm -rf "$WORK/tree"; mkdir -p "$WORK/tree/tools"
  cp -r "$SOURCE/engine" "$SOURCE/game" "$SOURCE/apps" "$SOURCE/CMakeLists.txt" "$WORK/tree/"
  cp "$SOURCE/tools/modules.txt" "$WORK/tree/tools/"
}
# Runs the check on the scratch copy, leaving its output in $OUT and $ERR.
check_copy() {
  bash "$check" "$WORK/tree" >"$OUT" 2>"$ERR"
  STATUS=$?
}

copy
check_copy
expect_status 0

# Each case: a change to the copy, then the start of the line the check must print.
cases=(
  "echo '#include \"game/ui/UIManager.h\"' >>game/core/TimeKeeper.h ==> game/core/TimeKeeper.h:$(($(wc -l <"$SOURCE/game/core/TimeKeeper.h") + 1)): includes \"game/ui/UIManager.h\": game/core may not include game/ui"
  "sed -i '1i #include \"game/core/GameManager.h\"' engine/physics/Collider.h ==> engine/physics/Collider.h:1: includes \"game/core/GameManager.h\": engine/physics may not include game/core"
  "sed -i '1i #include \"Local.h\"' game/fx/Spinner.cpp ==> game/fx/Spinner.cpp:1: includes \"Local.h\", which is in no module"
  "printf 'why a stale line\\nexcept game/ui/MenuUI.cpp game/phone/IVorn.h\\n' >>tools/modules.txt ==> game/ui/MenuUI.cpp no longer includes game/phone/IVorn.h; remove the except line"
  "sed -i 's|^module engine/physics .*|& engine/vehicles|' tools/modules.txt ==> engine/physics names engine/vehicles, which does not stand above it"
  "sed -i 's|^module game/phone .*|& engine/nav|' tools/modules.txt ==> game/phone names engine/nav, which none of its files includes"
  "sed -i 's|sandtown_module(engine platform DEPS engine_core|& engine_input|' CMakeLists.txt ==> engine/platform DEPS engine_input, which tools/modules.txt does not give it"
)
for case in "${cases[@]}"; do
  change=${case%% ==> *} expected=${case#* ==> }
  copy
  (cd "$WORK/tree" && eval "$change")
  check_copy
  [[ $STATUS -ne 0 ]] || fail "the check passed after: $change"
  grep -qF -- "$expected" "$OUT" || fail "after: $change, the check did not print: $expected"
done
