# The phone across restarts: a vehicle left in a garage and saved is back in
# it at the next start, and gone once driven out and saved again; low gravity
# from the cheat app outlives a restart within one run; a selfie taken through
# the console is a real JPEG in the data folder.
source "$(dirname "$0")/common.bash"

BAY=Garage@/Town/Garages/GarageNorth/Bay
# Drop a car, put it in the northern garage, save.
run --headless --scene 3 --exec "frames 5" --exec "call UIManager.ShowTutorial false" \
  --exec "call GameManager.SpawnCar 7" --exec "frames 2" --exec "set @/Drifter.transform.position -139,1.2,30" \
  --exec "wait 1.5" --exec "expect $BAY.parkedCar == 7" --exec "call UIManager.SaveGame"
expect_status 0

# Started again: it stands in the garage. Driven out and saved, the garage is empty at the next start.
run --headless --scene 3 --exec "frames 5" --exec "expect @/Drifter.transform.position.x < -136" \
  --exec "expect @/Drifter.transform.position.z > 28" --exec "expect @/Drifter.transform.position.z < 32" \
  --exec "wait 1" --exec "expect $BAY.parkedCar == 7" \
  --exec "set @/Drifter.transform.position -120,1.2,30" --exec "wait 1" --exec "expect $BAY.parkedCar == 399" \
  --exec "call UIManager.SaveGame"
expect_status 0
run --headless --scene 3 --exec "frames 5" --exec "wait 1" --exec "expect $BAY.parkedCar == 0"
expect_status 0

# Low gravity survives the town's reload (a death), the other cheats do not.
CHEAT="InputField@/HUD/Mobile/Phone/Screen/CheatApp/CheatInput.text"
run --headless --scene 3 --exec "frames 5" --exec "set $CHEAT moonwalk" --exec "call IVorn.ProcessEnteredCheat" \
  --exec "set $CHEAT skyscraper" --exec "call IVorn.ProcessEnteredCheat" \
  --exec "expect @/PlayerRig/Player.transform.localScale.y == 3" \
  --exec "scene 3" --exec "frames 5" --exec "expect Physics.gravity.y == -2" \
  --exec "expect @/PlayerRig/Player.transform.localScale.y == 1"
expect_status 0

# A selfie through the console: a JPEG of the whole screen in the data folder.
run --headless --scene 3 --exec "frames 5" --exec "call IVorn.OpenSelfieCamera true" --exec "call IVorn.CapturePhoto" \
  --exec "frames 40" --exec "expect IVorn.viewPic.activeSelf == true"
expect_status 0
[[ -s $WORK/data/VornSelfie.jpg ]] || fail "no VornSelfie.jpg in the data folder"
[[ $(head -c 3 "$WORK/data/VornSelfie.jpg" | od -An -tx1 | tr -d ' \n') == ffd8ff ]] || fail "VornSelfie.jpg is no JPEG"
if command -v file >/dev/null; then
  file "$WORK/data/VornSelfie.jpg" | grep -q "JPEG image data.*1280x720" || fail "VornSelfie.jpg: $(file "$WORK/data/VornSelfie.jpg")"
fi
if ls "$WORK/data" | grep -q "part"; then fail "a half-written picture was left behind"; fi

# A town vehicle restored in a garage far from the player is culled at once;
# a save made without going near keeps it all the same.
rm -rf "$WORK/data" "$WORK/config"
run --headless --exec "call Prefs.SetInt GC1 1"
for start in first second; do
  run --headless --scene 3 --exec "frames 5" --exec "wait 1" --exec "get $BAY.parkedCar" --exec "call UIManager.SaveGame" \
    --exec "call Prefs.GetInt GC1 0"
  expect_status 0
  expect_stdout 1 1
done
