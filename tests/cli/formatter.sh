# The save files against .NET's own binary formatter (Mono's): the game reads
# what the formatter writes from another library, and the formatter reads the
# game's saves. Mono comes with the test packages (tools/setup.sh installs them).
source "$(dirname "$0")/common.bash"

if ! command -v mcs >/dev/null || ! command -v mono >/dev/null; then
  echo "FAIL: mcs and mono are not installed; tools/setup.sh installs them" >&2
  exit 1
fi
mcs -nologo -out:"$WORK/SaveFormatter.exe" "$SOURCE/tests/cli/SaveFormatter.cs" >"$WORK/mcs.log" 2>&1 ||
  { cat "$WORK/mcs.log" >&2; echo "FAIL: SaveFormatter.cs does not compile" >&2; exit 1; }
formatter() { mono "$WORK/SaveFormatter.exe" "$@"; }

mkdir -p "$WORK/data"
formatter write "$WORK/data" || { echo "FAIL: the formatter could not write the saves" >&2; exit 1; }
WEAPONS=Weapon@/PlayerRig/Player/FPSCamera/WeaponHolder
run --headless --scene 3 --exec "frames 3" \
  --exec "get $WEAPONS/Pistol_Rig.IsLocked" --exec "get $WEAPONS/Pistol_Rig.ammo" --exec "get $WEAPONS/Rifle_Rig.IsLocked" \
  --exec "get @/Town/PropertyYards/YardMiddle/Gate.activeSelf" --exec "call UIManager.SaveGame"
expect_status 0
# The pistol's 30 rounds and a magazine for its first activation; the middle yard's gate is open.
expect_stdout false 36 true false
! grep -q "cannot be read" "$ERR" || fail "the game could not read the formatter's saves"

formatter read "$WORK/data" >"$OUT" 2>"$ERR" || fail "the formatter could not read the game's saves"
# Each weapon's rounds as its first activation will leave them; only the pistol and the middle yard owned.
expect_stdout "boughtGuns False False True False False False False False False False False False False False False" \
  "ammo 90 30 30 9 99 0 0 0 0 0 0 0 0 0 0" \
  "RealEstate False True False False False False False False False False"
