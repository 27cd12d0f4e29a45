# A headless screenshot of the town: `screenshot FILE` renders offscreen (EGL)
# and writes a PNG or JPEG of the screen size, by the file's extension.
source "$(dirname "$0")/common.bash"

run --headless --scene 3 --exec "frames 5" --exec "screenshot $WORK/out.png"
if grep -qF "Offscreen rendering unavailable" "$ERR"; then
  echo "skipped: no EGL display with OpenGL on this machine"
  exit 77  # reported as skipped (SKIP_RETURN_CODE)
fi
expect_status 0
[[ -s $WORK/out.png ]] || fail "no picture written"

# The PNG signature, then the IHDR chunk with the width and height (big-endian).
signature=$(od -An -tx1 -N8 "$WORK/out.png" | tr -d ' \n')
[[ $signature == 89504e470d0a1a0a ]] || fail "not a PNG file (signature $signature)"
[[ $(od -An -c -j12 -N4 "$WORK/out.png" | tr -d ' \n') == IHDR ]] || fail "no IHDR chunk"
size() { od -An -tu1 -j"$1" -N4 "$WORK/out.png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}'; }
[[ $(size 16) == 1280 && $(size 20) == 720 ]] || fail "picture of $(size 16) x $(size 20), expected 1280 x 720"

# A JPEG by its extension, at the screen size asked for; relative names are
# relative to the current folder.
(cd "$WORK" && "$SANDTOWN" --headless --data-dir "$WORK/data" --config-dir "$WORK/config" --size 320x200 \
  --exec "screenshot shot.jpg" >"$OUT" 2>"$ERR")
STATUS=$?
expect_status 0
[[ $(od -An -tx1 -N3 "$WORK/shot.jpg" | tr -d ' \n') == ffd8ff ]] || fail "not a JPEG file"

# A file name the encoder does not know fails the run with a clear line.
run --headless --exec "screenshot $WORK/out.bmp"
expect_status 1
expect_stderr_has "screenshot: "
exit 0
