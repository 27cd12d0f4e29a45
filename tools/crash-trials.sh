#!/usr/bin/env bash
# Kills the game at random instants while it saves, and checks what it leaves:
#   bash tools/crash-trials.sh N        N trials in one data folder (default 20)
# Each trial starts the town headless and has it save over and over with
# changing values: the preferences (a counter, then a long text holding the
# counter) and then the whole game through the shop's full save (the money,
# the weapon save and the property save), all carrying one save number. It is
# killed with SIGKILL after a random delay, often in the middle of a write,
# and then the game loads again: no file may be set aside as unreadable, and
# every file must hold the values of one save, before or after the last,
# never a mix of two or a torn value. CRASH_SEED picks the delays.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
trials=${1:-20}
[[ $trials =~ ^[0-9]+$ ]] || { echo "crash-trials: N must be a number of trials, not '$trials'" >&2; exit 2; }
game=${SANDTOWN_BIN:-$root/build/bin/sandtown}
if [[ ! -x $game ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target sandtown >/dev/null)
fi
RANDOM=${CRASH_SEED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folders=(--data-dir "$work/data" --config-dir "$work/config")
padding=$(printf 'x%.0s' {1..2000})  # long values make a save take long enough to be cut
saves_per_trial=400                  # more than a trial lives to make

# What one save number n becomes in the game's files:
#   preferences: Counter n, Check "n:padding", and the money n (with the full save)
#   weapon save: the pistol's rounds n, the rifle, shotgun and launcher owned as the bits of n
#   property save: the yards owned, one more every 50 saves up to all three
pistol=Weapon@/PlayerRig/Player/FPSCamera/WeaponHolder/Pistol_Rig
displays=GunId@/Town/GunShop/Displays
owned_guns=(Rifle ShotGun Launcher)
yards=(YardNorth YardMiddle YardSouth)
saves_per_yard=50
magazine=6  # the pistol's: a weapon not yet drawn saves its rounds less one magazine and loads them back with it
yards_of() { local n=$(($1 / saves_per_yard)); echo $((n < ${#yards[@]} ? n : ${#yards[@]})); }

# The yard save n buys, if any.
unlock_due() {
  local n=$1
  if ((n % saves_per_yard == 0 && n / saves_per_yard <= ${#yards[@]})); then
    echo "call PropertyDealer@/Town/PropertyYards/${yards[n / saves_per_yard - 1]}/Dealer.UnlockProperty"
  fi
}

# The script of one trial: saves from .. from+saves_per_trial-1, after
# bringing Check level with the counter the last trial may have left ahead,
# and buying again a yard of the saves after the last full one (`saved`): the
# counter is written before the full save, so a kill between the two leaves
# the counter a save ahead and that save's yard unbought, and the trials
# never count that save again.
write_script() {
  local from=$1 saved=$2 n g
  {
    echo "frames 5"
    echo "call UIManager.ShowTutorial false"
    echo "set $displays/Pistol.bought true"
    echo "call Prefs.SetString Check \"$((from - 1)):$padding\""
    for ((n = saved + 1; n < from; ++n)); do unlock_due "$n"; done
    for ((n = from; n < from + saves_per_trial; ++n)); do
      echo "call Prefs.SetInt Counter $n"
      echo "call Prefs.SetString Check \"$n:$padding\""
      echo "set Bank.MyMoney $n"
      echo "set $pistol.ammo $((n + magazine))"
      for g in 0 1 2; do echo "set $displays/${owned_guns[g]}.bought $(((n >> g) & 1 ? 1 : 0))"; done
      unlock_due "$n"
      echo "call Inventory.SaveGameAll"
    done
  } | sed -E 's/bought 1$/bought true/; s/bought 0$/bought false/' >"$work/saves.txt"
}

# Loads the game as a player's next start does; prints
# "COUNTER CHECK MONEY ROUNDS GUNBITS YARDS" or fails. YARDS is the yards
# owned as a row of 0 and 1 (a gate opens when its yard is owned).
read_back() {
  local asks=(--exec "call Prefs.GetInt Counter 0" --exec "call Prefs.GetString Check 0:$padding"
    --exec "get Bank.MyMoney" --exec "get $pistol.ammo")
  local g y
  for g in "${owned_guns[@]}"; do asks+=(--exec "get $displays/$g.bought"); done
  for y in "${yards[@]}"; do asks+=(--exec "get @/Town/PropertyYards/$y/Gate.activeSelf"); done
  "$game" --headless --scene 3 "${folders[@]}" --exec "frames 2" "${asks[@]}" >"$work/out" 2>"$work/err" || return 1
  ! grep -qE "unusable|cannot be read|^error" "$work/err" || return 1
  local lines=() counter check money rounds bits=0 owned=""
  mapfile -t lines <"$work/out"
  ((${#lines[@]} == 4 + ${#owned_guns[@]} + ${#yards[@]})) || return 1
  counter=${lines[0]} check=${lines[1]} money=${lines[2]} rounds=${lines[3]}
  [[ ${check#*:} == "$padding" ]] || return 1  # torn text
  for g in 0 1 2; do [[ ${lines[4 + g]} == true ]] && bits=$((bits | 1 << g)); done
  for y in 0 1 2; do [[ ${lines[7 + y]} == false ]] && owned+=1 || owned+=0; done
  echo "$counter ${check%%:*} $money $((rounds - magazine)) $bits $owned"
}

# True when the save's three parts carry one save number s.
one_save() {
  local s=$1 bits=$2 owned=$3 k expected=""
  for ((k = 0; k < ${#yards[@]}; ++k)); do ((k < $(yards_of "$s"))) && expected+=1 || expected+=0; done
  ((bits == (s & 7))) && [[ $owned == "$expected" ]]
}

leftovers() { find "$work/data" "$work/config" -maxdepth 1 -name '*.tmp.*' -o -maxdepth 1 -name '*.pending'; }

bad=0 killed=0 mid_write=0 counter=0 saved=0 trial=0
for ((trial = 1; trial <= trials; ++trial)); do
  write_script $((counter + 1)) "$saved"
  "$game" --headless --scene 3 "${folders[@]}" --script "$work/saves.txt" >/dev/null 2>&1 &
  pid=$!
  # The town takes about 0.2 s to start; most kills fall among the saves.
  sleep "$((RANDOM % 2)).$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null && killed=$((killed + 1))
  wait "$pid" 2>/dev/null || true
  # A write in progress leaves its temporary or pending copy behind.
  [[ -n $(leftovers) ]] && mid_write=$((mid_write + 1))
  if ! values=$(read_back) || [[ -n $(find "$work" -name '*.corrupt') ]]; then
    echo "crash-trials: trial $trial left a file that does not load:" >&2
    cat "$work/err" >&2
    bad=$((bad + 1))
    break
  fi
  read -r now check money save bits owned <<<"$values"
  if [[ -n $(leftovers) ]]; then
    echo "crash-trials: trial $trial: the next start left the copies of cut writes behind:" $(leftovers) >&2
    bad=$((bad + 1))
  fi
  # Check is the counter's value or the one before it, and the counter never
  # goes back past what the last trial left. The full save comes after the
  # counter's own writes: its number is the last full save kept when this
  # trial made none, else the counter's or the one before it.
  if ((now < counter || (check != now && check != now - 1))); then
    echo "crash-trials: trial $trial: counter $now, check $check after counter $counter: a mix of saves" >&2
    bad=$((bad + 1))
  elif ((money != save || save < saved || save > now || (save != saved && save < now - 1))) ||
    ! one_save "$save" "$bits" "$owned"; then
    echo "crash-trials: trial $trial: money $money, rounds $save, weapons $bits, yards $owned after save $saved, counter $now: a mix of saves" >&2
    bad=$((bad + 1))
  fi
  counter=$now saved=$save
done
echo "crash-trials: $((trial - 1)) trials, $killed killed while running, $mid_write killed in the middle of a write, $counter preference saves and $saved full saves kept, $bad bad files"
((bad == 0))
