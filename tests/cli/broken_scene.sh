# A broken start scene: the error names the file and the field, and the run fails.
source "$(dirname "$0")/common.bash"

content=$WORK/content
cp -r "$SOURCE/content" "$content"
cat >"$content/scenes/broken.json" <<'JSON'
{
  "objects": [
    {"name": "Crate", "transform": {"position": "up"}}
  ]
}
JSON
# Register the scene as "broken" among the sub-scenes of the build list.
entry='{"name": "broken", "file": "scenes/broken.json"}'
if grep -q '"subScenes"' "$content/build.json"; then
  sed -z -i "s|\"subScenes\"[[:space:]]*:[[:space:]]*\[|&$entry,|; s|},\([[:space:]]*\)\]|}\1]|" "$content/build.json"
else
  sed -z -i "s|{|{\"subScenes\": [$entry],|" "$content/build.json"
fi
grep -q '"broken"' "$content/build.json" || fail "could not register the broken scene"

run --headless --content "$content" --scene broken
[[ $STATUS -ne 0 ]] || fail "a broken start scene should fail the run"
expect_stdout_empty
grep "broken.json" "$ERR" | grep -q "position" || fail "no error line names the file and the field"

# The repo's own scenes still load from the copy.
run --headless --content "$content" --scene 0 --frames 1
expect_status 0
