# Time in the real town: closing a screen during slow motion leaves normal
# time, the slow-motion key does nothing behind the pause screen, aiming
# through a slow motion leaves the view as it was, leaving for the menu and
# coming back starts at normal speed, and a wait that cannot end says so.
source "$(dirname "$0")/common.bash"

normal=(--exec "expect Time.timeScale == 1" --exec "expect Time.fixedDeltaTime == 0.02"
  --exec "expect FxManager.IsSlowMo == false")
run --headless --scene 3 --exec "frames 5" \
  --exec "call FxManager.SloMoButton" --exec "call UIManager.OpenMap true" --exec "call UIManager.OpenMap false" \
  --exec "frames 1" "${normal[@]}" \
  --exec "call FxManager.SloMoButton" --exec "call UIManager.HideStuntHelp" --exec "frames 1" "${normal[@]}" \
  --exec "call FxManager.SloMoButton" --exec "call IVorn.ShowShareScreen true" --exec "expect Time.timeScale == 0" \
  --exec "call IVorn.ShowShareScreen false" --exec "frames 1" "${normal[@]}" \
  --exec "call FxManager.SloMoButton" --exec "call UIManager.PauseGame" --exec "key tab" --exec "frames 2" \
  --exec "expect Time.timeScale == 0" --exec "expect FxManager.IsSlowMo == true" \
  --exec "call UIManager.ResumeGame" --exec "expect Time.timeScale == 0.5" --exec "call FxManager.SloMoButton" \
  --exec "get Look.sensitivity" --exec "call PlayerController.Aim" --exec "call FxManager.SloMoButton" \
  --exec "call PlayerController.Aim" --exec "call FxManager.SloMoButton" --exec "get Look.sensitivity" \
  --exec "call FxManager.SloMoButton" --exec "call UIManager.GoToMenu" --exec "wait 4" \
  --exec "expect Scene.active == Menu" --exec "expect Time.fixedDeltaTime == 0.02" \
  --exec "call ProgressManager.LoadGameScene" --exec "wait 6" --exec "expect Scene.active == Town" "${normal[@]}"
expect_status 0
[[ $(sed -n 1p "$OUT") == "$(sed -n 2p "$OUT")" ]] || fail "aiming through a slow motion changed the sensitivity"

run --headless --exec "set Time.timeScale 0.0000001" --exec "wait 1" --exec "echo after"
expect_status 1
expect_stderr_has "error: wait: 1 s of game time at time scale 1e-07 take about"
expect_stdout after
