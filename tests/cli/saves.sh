# Buying and saving survive a restart; unreadable save files are set aside
# with one line each, the town starts anyway, and the next save is good.
source "$(dirname "$0")/common.bash"

# The pause screen's save button, touched (its centre is 150 right of the screen's and 110 below).
run --headless --scene 3 --exec "frames 5" --exec "call UIManager.ShowTutorial false" --exec "key escape" \
  --exec "frames 30" --exec "touch 1 down 790 250" --exec "frames 2" --exec "touch 1 up 790 250" --exec "frames 2"
expect_status 0
[[ -s $WORK/data/GunSave.qavro && -s $WORK/data/PDealer.qavro ]] || fail "the save button did not save"
rm -f "$WORK/data/"*.qavro

PISTOL=Weapon@/PlayerRig/Player/FPSCamera/WeaponHolder/Pistol_Rig
buy_and_save=(
  --exec "frames 5" --exec "set Bank.MyMoney 5000"
  --exec "tp 0 1.1 -135" --exec "lookat @/Town/GunShop/Displays/Pistol" --exec "frames 20" --exec "key f"
  --exec "frames 3" --exec "expect $PISTOL.IsLocked == false" --exec "expect Bank.MyMoney == 4500"
  # Walking into the save point of the south-east park.
  --exec "tp 28 1.1 -32" --exec "set Look.yaw 45" --exec "frames 30"
  --exec "axis Vertical 1" --exec "wait 0.3" --exec "axis Vertical 0" --exec "wait 0.4"
  --exec "expect CanvasGroup@/HUD/SavedMsg.alpha > 0.5"
)
run --headless --scene 3 "${buy_and_save[@]}"
expect_status 0
[[ -s $WORK/data/GunSave.qavro && -s $WORK/data/PDealer.qavro ]] || fail "the save files were not written"

run --headless --scene 3 --exec "frames 5" --exec "get $PISTOL.IsLocked" --exec "get Bank.MyMoney"
expect_status 0
expect_stdout false 4500

good=$(od -An -tx1 "$WORK/data/GunSave.qavro" | tr -d ' \n')
kept=0
for broken in truncated empty random; do
  case $broken in
    truncated) head -c 40 "$WORK/data/PDealer.qavro" >"$WORK/cut"; cp "$WORK/cut" "$WORK/data/PDealer.qavro" ;;
    empty) : >"$WORK/data/PDealer.qavro" ;;
    random) head -c 300 /dev/urandom >"$WORK/data/PDealer.qavro" ;;
  esac
  run --headless --scene 3 --exec "frames 5" --exec "get Bank.MyMoney" --exec "call UIManager.SaveGame"
  expect_status 0
  expect_stdout 4500
  [[ $(grep -c "cannot be read" "$ERR") -eq 1 ]] || fail "$broken: expected one line about the unreadable save"
  expect_stderr_has "$WORK/data/PDealer.qavro"
  kept=$((kept + 1))
  [[ -f $WORK/data/PDealer.qavro.corrupt.$kept ]] || fail "$broken: the unreadable save was not set aside"
  run --headless --scene 3 --exec "frames 2"
  expect_status 0
  ! grep -q "cannot be read" "$ERR" || fail "$broken: the save after it is not readable"
done
[[ $(od -An -tx1 "$WORK/data/GunSave.qavro" | tr -d ' \n') == "$good" ]] || fail "the weapon save changed"

# The phone's free cash after an unsaved purchase: the reward lasts, the
# purchase and its cost do not, so a restart has the pistol locked and the
# first start's 10000 plus the reward.
rm -rf "$WORK/data" "$WORK/config"
run --headless --scene 3 --exec "frames 5" \
  --exec "tp 0 1.1 -135" --exec "lookat @/Town/GunShop/Displays/Pistol" --exec "frames 20" --exec "key f" \
  --exec "frames 3" --exec "expect Bank.MyMoney == 9500" --exec "call IVorn.VideoGetCash" --exec "get Bank.MyMoney"
expect_status 0
expect_stdout "tp: the player is at 0 1.1 -135" "lookat: the player faces @/Town/GunShop/Displays/Pistol" 17500
run --headless --scene 3 --exec "frames 5" --exec "get $PISTOL.IsLocked" --exec "get Bank.MyMoney"
expect_status 0
expect_stdout true 18000
