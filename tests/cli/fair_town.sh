# The town as a newcomer meets it, headless: nobody hurts a player who stands
# still and wanted by nobody, a restart after a death is a fresh start, and
# the police at five stars can be driven away from.
source "$(dirname "$0")/common.bash"

# Health checked every half second for SECONDS.
unhurt_for() {
  local seconds=$1 i
  for ((i = 0; i < seconds * 2; ++i)); do printf '%s\n' --exec "wait 0.5" --exec "expect PlayerController.health == 100"; done
}

# A minute of standing at the start, on a few seeds (tools/stand-still.sh does ten minutes on ten).
mapfile -t STAND < <(unhurt_for 60)
for seed in 0 1 2; do
  run --headless --seed "$seed" --scene 3 --exec "wait 1" "${STAND[@]}" --exec "expect ProgressManager.deaths == 0"
  expect_status 0
done

# Killed at five stars: after the restart nobody is after the player standing
# at the respawn point for half a minute.
mapfile -t AFTER < <(unhurt_for 30)
run --headless --seed 1 --scene 3 --exec "wait 2" --exec "call GameManager.SetWantedLevel_Max" --exec "wait 1" \
  --exec "call PlayerController.TakeDamage 150" --exec "wait 2.5" --exec "expect ProgressManager.deaths == 1" \
  --exec "wait 1" --exec "expect GameManager.wantedLevel == 0" --exec "expect AIManager.AlivePolice == 0" "${AFTER[@]}"
expect_status 0

# Five stars, then straight into the hatchback ahead of the start and off up
# the street: still alive (and never restarted) half a minute later.
run --headless --seed 0 --scene 3 --exec "tp -5.6 1.1 22" --exec "frames 10" \
  --exec "call GameManager.SetWantedLevel_Max" --exec "call UIManager.EnterExitCar" --exec "frames 2" \
  --exec "expect GameManager.InTheCar == true" --exec "axis Vertical 1" --exec "wait 30" \
  --exec "expect PlayerController.IsAlive == true" --exec "expect ProgressManager.deaths == 0"
expect_status 0
