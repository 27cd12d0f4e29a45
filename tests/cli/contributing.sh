# CONTRIBUTING.md points at real examples: every path it names exists.
source "$(dirname "$0")/common.bash"

guide="$SOURCE/CONTRIBUTING.md"
[[ -f $guide ]] || fail "CONTRIBUTING.md is missing"
count=0
while read -r path; do
  count=$((count + 1))
  [[ -e "$SOURCE/$path" ]] || fail "CONTRIBUTING.md names $path, which is not in the tree"
done < <(grep -o '`[A-Za-z0-9_./-]*/[A-Za-z0-9_.-]*`' "$guide" | tr -d '`' | grep -E '\.[a-z]+$' | sort -u)
((count > 10)) || fail "CONTRIBUTING.md names only $count paths"
