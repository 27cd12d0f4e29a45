# The game installed into a prefix runs from there, from any folder, on the
# content it installed; the Debian package holds the desktop entry and the icon.
source "$(dirname "$0")/common.bash"
BUILD=$(dirname "$(dirname "$SANDTOWN")")
PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
for file in bin/sandtown share/applications/sandtown.desktop share/icons/hicolor/scalable/apps/sandtown.svg \
    share/sandtown/content/build.json; do
  [[ -f $PREFIX/$file ]] || fail "the install lacks $file"
done

# Moved elsewhere after installing, it still finds its library and content.
mv "$PREFIX" "$WORK/moved"
SANDTOWN=$WORK/moved/bin/sandtown
cd "$WORK"
run --headless --scene 3 --exec "wait 3" --exec "get Bank.MyMoney"
expect_status 0
expect_stdout 10000

# It reads the installed content, not the source tree's.
rm "$WORK/moved/share/sandtown/content/scenes/town.json"
run --headless --scene 3 --exec "wait 1" --exec "get Bank.MyMoney"
expect_status 1
expect_stderr_has "scenes/town.json"

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  (cd "$BUILD" && cpack -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
  contents=$(dpkg-deb -c "$WORK"/package/*.deb)
  for file in ./usr/bin/sandtown ./usr/share/applications/sandtown.desktop \
      ./usr/share/icons/hicolor/scalable/apps/sandtown.svg ./usr/share/sandtown/content/build.json; do
    grep -qF " $file" <<<"$contents" || fail "the package lacks $file"
  done
fi
