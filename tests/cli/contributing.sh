# The documents point at real places: every path that README.md, CONTRIBUTING.md
# and docs/*.md name exists, every link and its anchor leads somewhere, and
# README.md leads to every document in docs/.
source "$(dirname "$0")/common.bash"

cd "$SOURCE" || fail "no source folder $SOURCE"
documents=(README.md CONTRIBUTING.md docs/*.md)
for doc in "${documents[@]}"; do [[ -f $doc ]] || fail "$doc is missing"; done

# What a document names, one a line as LINE<tab>KIND<tab>TEXT: KIND "path" for a
# word with a slash in backquotes or in a code block (repository-relative), "link"
# for the target of a Markdown link (relative to the document).
names() {
  awk '
    function words(text,   n, i, w, parts) {
      n = split(text, parts, /[ \t]+/)
      for (i = 1; i <= n; i++) {
        w = parts[i]
        gsub(/^["'\'']+|["'\'',;:)]+$/, "", w)
        if (w ~ /^[A-Za-z0-9_.\/*-]*\/[A-Za-z0-9_.\/*-]*$/) print NR "\tpath\t" w
      }
    }
    /^[ \t]*```/ { fence = !fence; next }
    fence { words($0); next }
    {
      rest = $0
      while (match(rest, /`[^`]+`/)) {
        words(substr(rest, RSTART + 1, RLENGTH - 2))
        rest = substr(rest, RSTART + RLENGTH)
      }
      rest = $0
      while (match(rest, /\]\([^) ]+\)/)) {
        print NR "\tlink\t" substr(rest, RSTART + 2, RLENGTH - 3)
        rest = substr(rest, RSTART + RLENGTH)
      }
    }' "$1"
}

# The anchors of a document's headings, as the Markdown renderers make them.
anchors() {
  awk '/^[ \t]*```/ { fence = !fence; next }
       !fence && /^#+ / { h = tolower($0); sub(/^#+ +/, "", h); gsub(/[^a-z0-9 _-]/, "", h); gsub(/ /, "-", h); print h }' "$1"
}

# Whether a repository-relative path a document names is in the tree. Names of
# places outside it (the install prefix's bin/, the data folder's recordings/,
# an object path such as /Town/Garages) are let through: a path is held to the
# tree when it has a file extension or starts with one of the tree's folders.
# A program in build/bin/ must have its source; other build folders are outputs.
# A placeholder (bench_NAME) stands for any name, a * for anything.
in_tree() {
  local path=$1 name
  path=${path//NAME/*}
  case $path in
    /*) return 0 ;;
    build/bin/*)
      name=${path#build/bin/}
      case $name in
        bench_*) path=bench/${name#bench_}.cpp ;;
        test_*) name=${name#test_}; path=tests/${name/_//} ;;
        *) path=apps/$name ;;
      esac ;;
    build*) return 0 ;;
    *)
      [[ ${path##*/} =~ \.[a-z]+$ || -e ${path%%/*} ]] || return 0 ;;
  esac
  compgen -G "$path" >/dev/null
}

problems=()
contributing_paths=0
for doc in "${documents[@]}"; do
  named=0
  while IFS=$'\t' read -r line kind text; do
    named=$((named + 1))
    if [[ $kind == path ]]; then
      [[ $doc != CONTRIBUTING.md ]] || contributing_paths=$((contributing_paths + 1))
      in_tree "$text" || problems+=("$doc:$line names $text, which is not in the tree")
      continue
    fi
    [[ $text =~ ^[a-z]+: ]] && continue  # a web address
    target=${text%%#*}
    fragment=
    [[ $text == *'#'* ]] && fragment=${text#*#}
    if [[ -z $target ]]; then
      target=$doc
    else
      target=$(dirname "$doc")/$target
    fi
    if [[ ! -e $target ]]; then
      problems+=("$doc:$line links to $text, which is not in the tree")
    elif [[ -n $fragment ]] && ! anchors "$target" | grep -qxF -- "$fragment"; then
      problems+=("$doc:$line links to $text, but ${target#./} has no heading for #$fragment")
    fi
  done < <(names "$doc")
  ((named > 0)) || problems+=("$doc names no path at all: is it still read as Markdown?")
done
((contributing_paths > 10)) || problems+=("CONTRIBUTING.md names only $contributing_paths paths")

# A document nobody leads to is not read.
for doc in docs/*.md; do
  grep -qF "$doc" README.md || problems+=("README.md does not lead to $doc")
done

if ((${#problems[@]})); then
  printf '%s\n' "${problems[@]}" >&2
  exit 1
fi
