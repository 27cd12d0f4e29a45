# Whatever stands in place of the two save files and the preferences (a
# device, a FIFO, a huge sparse file, JSON nested 100,000 deep): the town
# starts at once, says so in one line a file, keeps the thing aside, and the
# next save writes good files. Every set-aside copy is kept.
source "$(dirname "$0")/common.bash"

FILES=("data/GunSave.qavro" "data/PDealer.qavro" "config/prefs.json")
deep() { python3 -c "print('[' * 100000 + ']' * 100000)" >"$1"; }
sparse() { truncate -s 2G "$1"; }
for kind in zero fifo sparse deep; do
  rm -rf "$WORK/data" "$WORK/config"
  mkdir -p "$WORK/data" "$WORK/config"
  for file in "${FILES[@]}"; do
    case $kind in
      zero) ln -s /dev/zero "$WORK/$file" ;;
      fifo) mkfifo "$WORK/$file" ;;
      sparse) sparse "$WORK/$file" ;;
      deep) deep "$WORK/$file" ;;
    esac
  done
  # A hang would be the fault itself: the limit only ends it.
  timeout 60 "$SANDTOWN" --data-dir "$WORK/data" --config-dir "$WORK/config" --headless --scene 3 \
    --exec "frames 5" --exec "get Bank.MyMoney" --exec "call UIManager.SaveGame" >"$OUT" 2>"$ERR"
  STATUS=$?
  expect_status 0
  expect_stdout 10000
  for file in "${FILES[@]}"; do
    [[ $(grep -cF "$WORK/$file " "$ERR") -eq 1 ]] || fail "$kind: expected one line about $file"
    [[ -e $WORK/$file.corrupt.1 || -L $WORK/$file.corrupt.1 ]] || fail "$kind: $file was not set aside"
    [[ -f $WORK/$file && ! -L $WORK/$file ]] || fail "$kind: the save wrote no $file"
  done
  run --headless --scene 3 --exec "frames 2" --exec "get Bank.MyMoney"
  expect_status 0
  expect_stdout 10000
  ! grep -qE "cannot be read|unusable|refused" "$ERR" || fail "$kind: the files the save wrote are not good"
done

# Two bad preferences in a row: both copies are kept.
rm -rf "$WORK/data" "$WORK/config"
mkdir -p "$WORK/config"
for text in '{"QT": 3,' '{"SC": [1]'; do
  printf '%s' "$text" >"$WORK/config/prefs.json"
  run --headless --exec "call Prefs.GetInt QT 0"
  expect_status 0
done
[[ $(cat "$WORK/config/prefs.json.corrupt.1") == '{"QT": 3,' ]] || fail "the first bad preferences were lost"
[[ $(cat "$WORK/config/prefs.json.corrupt.2") == '{"SC": [1]' ]] || fail "the second bad preferences were lost"

# A money value the game cannot use is said, kept aside, and not taken.
rm -rf "$WORK/data" "$WORK/config"
mkdir -p "$WORK/config"
for money in 3000000000 6900.5 '"abc"' 1e39 null -5; do
  printf '{"SavedMoney": %s}' "$money" >"$WORK/config/prefs.json"
  run --headless --scene 3 --exec "frames 2" --exec "get Bank.MyMoney"
  expect_status 0
  expect_stdout 10000
  [[ $(grep -c '"SavedMoney"' "$ERR") -eq 1 ]] || fail "SavedMoney $money: expected one line"
  grep -qF -- "$money" "$WORK"/config/prefs.json.corrupt.* || fail "SavedMoney $money: the original was not kept"
done
