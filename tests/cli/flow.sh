# The road from launch to the town and back: the boot object, the menu's play
# button, the loading screen and the districts that dismiss it, the restart
# after a death, and starting straight in the town.
source "$(dirname "$0")/common.bash"

# A content folder of our own: the real start, boot and menu scenes, and a
# small town whose district (streamed in a second after the town starts)
# holds the only FirstLoad. A second district lies out of reach.
FIXTURE=$WORK/content
cp -r "$SOURCE/content" "$FIXTURE"
mkdir -p "$FIXTURE/scenes/flow"
cat >"$FIXTURE/scenes/town.json" <<'JSON'
{"objects": [
  {"name": "World", "components": [{"type": "GameManager"}, {"type": "GameScene"},
    {"type": "MySceneManager", "sceneNames": ["Near", "Far"], "distance": [50, 30],
     "scenePositions": ["/NearPoint", "/FarPoint"]}]},
  {"name": "NearPoint", "transform": {"position": [0, 0, 20]}},
  {"name": "FarPoint", "transform": {"position": [0, 0, 30]}},
  {"name": "TownCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]}
]}
JSON
echo '{"objects": [{"name": "Near", "components": [{"type": "FirstLoad"}]}]}' >"$FIXTURE/scenes/flow/near.json"
echo '{"objects": [{"name": "Far", "components": [{"type": "FirstLoad"}]}]}' >"$FIXTURE/scenes/flow/far.json"
cat >"$FIXTURE/build.json" <<'JSON'
{"scenes": [{"name": "Start", "file": "scenes/start.json"}, {"name": "Boot", "file": "scenes/boot.json"},
            {"name": "Menu", "file": "scenes/menu.json"}, {"name": "Town", "file": "scenes/town.json"}],
 "subScenes": [{"name": "Near", "file": "scenes/flow/near.json"}, {"name": "Far", "file": "scenes/flow/far.json"}]}
JSON

count() { grep -c -- "$1" "$ERR"; }

# From launch: the menu after the boot delay, two quick presses of play start
# one load, and the loading screen stays up in the town until the district's
# FirstLoad has run.
PLAY=(--exec "wait 2" --exec "expect Scene.index == 2" --exec "expect Loader.IsLoading == false"
      --exec "call ProgressManager.LoadGameScene" --exec "call ProgressManager.LoadGameScene"
      --exec "expect Loader.IsLoading == true"
      --exec "wait 2.2" --exec "expect Scene.index == 3" --exec "expect Loader.IsLoading == true")
run --headless --content "$FIXTURE" --seconds 8 "${PLAY[@]}" \
  --exec "expect GameManager.firstLoad == 0" --exec "call Scene.IsLoaded Near" \
  --exec "wait 1.2" --exec "call Scene.IsLoaded Near" --exec "call Scene.IsLoaded Far" \
  --exec "expect GameManager.firstLoad == 1" --exec "expect Loader.IsLoading == false" \
  --exec "wait 0.2" --exec "expect Loader.group.alpha == 0"
expect_status 0
expect_stdout false true false
[[ $(count "loading scene 3") -eq 1 ]] || fail "two presses of play should start one load"
[[ $(count "scene Menu loaded") -eq 1 ]] || fail "the menu should be loaded once"

# Restart after a death: the count is logged, the time scale is back to 1 and
# the town is rebuilt; a second Restart during the reload starts no second load.
run --headless --content "$FIXTURE" --scene 3 --seconds 4 --exec "wait 1.5" \
  --exec "expect GameManager.firstLoad == 1" --exec "set Time.timeScale 0.25" \
  --exec "call ProgressManager.Restart" --exec "expect Time.timeScale == 1" --exec "expect Loader.IsLoading == true" \
  --exec "call ProgressManager.Restart" --exec "wait 0.2" --exec "expect Scene.index == 3" \
  --exec "expect GameManager.firstLoad == 0" --exec "expect Loader.IsLoading == true" \
  --exec "wait 1.3" --exec "expect Loader.IsLoading == false" --exec "expect ProgressManager.deaths == 2"
expect_status 0
expect_stderr_has "Deaths: 1"
expect_stderr_has "Deaths: 2"
[[ $(count "scene Town loaded") -eq 2 ]] || fail "the second Restart during the reload should start no second load"

# Straight into the town: the boot object is made there, with the loading
# screen, the progress manager and the notice line, and the menu never opens.
run --headless --content "$FIXTURE" --scene 3 --seconds 3 --exec "expect Loader.IsLoading == false" \
  --exec "expect ProgressManager.deaths == 0" --exec "call TipsMgr.m_Showtips 您的金钱不足!" \
  --exec "get TipsMgr.Tips.text" --exec "wait 2.5" --exec "expect Scene.index == 3" --exec "get TipsMgr.Tips.text"
expect_status 0
expect_stdout "您的金钱不足!" ""
[[ $(count "scene Menu loaded") -eq 0 ]] || fail "starting in the town should not open the menu"

# The same road through the real town, once its districts carry FirstLoad.
if grep -rqs '"FirstLoad"' "$SOURCE/content/scenes"; then
  run --headless --seconds 8 "${PLAY[@]}" --exec "wait 2.5" --exec "expect Scene.index == 3" \
    --exec "expect Loader.IsLoading == false"
  expect_status 0
fi
if grep -rqs '"GameScene"' "$SOURCE/content/scenes"; then
  run --headless --scene 3 --seconds 2 --exec "expect ProgressManager.deaths == 0" --exec "expect Loader.IsLoading == false" \
    --exec "wait 1.5" --exec "call ProgressManager.Restart" --exec "call ProgressManager.Restart" --exec "wait 0.2" \
    --exec "expect Scene.index == 3" --exec "expect Loader.IsLoading == true"
  expect_status 0
  expect_stderr_has "Deaths: 1"
  [[ $(count "scene Town loaded") -eq 2 ]] || fail "the real town should be reloaded once"
fi
# The pause screen's menu button, pressed as a player would, opens the menu
# with time running again; from there play starts the town in normal time.
if grep -qs '"MenuBtn"' "$SOURCE/content/templates/hud/hud.json"; then
  run --headless --scene 3 --seconds 1 --exec "wait 2" --exec "call UIManager.PauseGame" --exec "frames 60" \
    --exec "expect Time.timeScale == 0" --exec "touch 1 down 490 150" --exec "frames 2" --exec "touch 1 up 490 150" \
    --exec "expect Time.timeScale == 1" --exec "wait 2.5" --exec "expect Scene.index == 2" \
    --exec "call MenuUI.Play" --exec "wait 2.5" --exec "expect Scene.index == 3" --exec "frames 30" \
    --exec "expect Time.timeScale == 1" --exec "expect PlayerController.IsAlive == true"
  expect_status 0
fi
exit 0
