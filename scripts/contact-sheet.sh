#!/usr/bin/env bash
# Contact sheets of walkthroughs: the game replays the first N steps headless (a fresh data folder
# each time) and draws the screen, every EVERY steps and at the end; ImageMagick's montage lays the
# pictures of each walkthrough out in one PNG, each labelled with its last step.
#
#   scripts/contact-sheet.sh [WALKTHROUGH...]
#   (default: the screens, content/walkthroughs/dev/Screens.walk, and chapters 1 to 5)
#   GAME_LANG=en (zh en de ru fr ja ko) the language the game starts in;
#   EVERY=6 steps between pictures (the screens walkthrough: every step that opens or waits);
#   BUILD=build the folder that holds app/kestrel_game; OUT=build/contact-sheet/<lang> the folder
#   the sheets go to, one <walkthrough>.png each.
set -euo pipefail
cd "$(dirname "$0")/.."
every=${EVERY:-6}
lang=${GAME_LANG:-en}
game=${BUILD:-build}/app/kestrel_game
outDir=${OUT:-build/contact-sheet/$lang}
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
case $lang in
  zh) langId=1 ;; en) langId=2 ;; de) langId=3 ;; ru) langId=4 ;; fr) langId=5 ;; ja) langId=6 ;; ko) langId=7 ;;
  *) echo "contact-sheet: GAME_LANG must be one of zh en de ru fr ja ko, not '$lang'" >&2; exit 2 ;;
esac
[ -x "$game" ] || { echo "contact-sheet: no $game; build first (cmake --build build)" >&2; exit 1; }
command -v montage >/dev/null || { echo "contact-sheet: montage missing; run scripts/install-deps.sh" >&2; exit 1; }
walks=("$@")
((${#walks[@]})) || walks=(content/walkthroughs/dev/Screens.walk content/walkthroughs/Mission{1,2,3,4,5}.walk)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$outDir"

# Steps are the lines that are neither blank nor comments (an include counts as one).
steps() { grep -vE '^[[:space:]]*(#|$)' "$1"; }

# The step numbers to draw: every EVERY steps and the last; for the screens, each step that waits
# (a window opened or shut, a pause for a fade), so every screen is on the sheet.
shots() {
  local walk=$1 total
  total=$(steps "$walk" | wc -l)
  if [[ $(basename "$walk") == Screens.walk ]]; then
    steps "$walk" | grep -nE '^wait (seconds|window|active)' | cut -d: -f1
  else
    for ((n = every; n < total; n += every)); do echo "$n"; done
  fi
  echo "$total"
}

sheet() {
  local walk=$1 name dir n step shot data
  name=$(basename "$walk" .walk)
  dir=$work/$name
  mkdir -p "$dir"
  # The walkthroughs it includes sit beside it, as they do in its own folder.
  cp "$(dirname "$walk")"/*.walk "$dir/"
  local labels=()
  for n in $(shots "$walk" | sort -nu); do
    awk -v n="$n" '/^[[:space:]]*(#|$)/ { print; next } { if (++c <= n) print }' "$walk" > "$dir/part.walk"
    step=$(steps "$walk" | sed -n "${n}p")
    shot=$(printf '%s/%03d.png' "$dir" "$n")
    data=$dir/data.$n
    mkdir -p "$data"
    printf '{"keys":["Language"],"values":["%s"]}' "$langId" > "$data/Setting"
    if ! "$game" --headless --data "$data" --walkthrough "$dir/part.walk" --screenshot "$shot" > "$dir/run.log" 2>&1; then
      echo "contact-sheet: $name: the replay of the first $n steps failed:" >&2
      tail -5 "$dir/run.log" >&2
      exit 1
    fi
    labels+=(-label "$n: ${step:0:60}" "$shot")
  done
  montage -font "$font" -pointsize 14 -background '#2b1c10' -fill '#f3e2bf' -geometry 568x320+6+6 -tile 4x \
    "${labels[@]}" "$outDir/$name.png"
  echo "contact-sheet: $outDir/$name.png ($(( ${#labels[@]} / 3 )) pictures)"
}

for walk in "${walks[@]}"; do sheet "$walk"; done
