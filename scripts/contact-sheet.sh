#!/usr/bin/env bash
# A contact sheet of a walkthrough: the game replays the first N steps headless (a fresh data
# folder each time) and draws the screen, every EVERY steps and at the end; ImageMagick's montage
# lays the pictures out in one PNG, each labelled with its last step.
#
#   scripts/contact-sheet.sh [WALKTHROUGH | all] [OUT.png]
#   (defaults: content/walkthroughs/Mission1.walk, build/contact-sheet/Mission1.png; "all" makes one
#   sheet per chapter, Mission1 to Mission5, each of a walk's own steps after what it includes)
#   EVERY=6 steps between pictures; BUILD=build the folder that holds app/kestrel_game. The game
#   speaks the language of LANG: LANG=de_DE.UTF-8 names the default sheets Mission1-de.png.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = all ]; then
  for i in 1 2 3 4 5; do "$0" "content/walkthroughs/Mission$i.walk"; done
  exit 0
fi
walk=${1:-content/walkthroughs/Mission1.walk}
name=$(basename "$walk" .walk)
lang=${LANG:-}
lang=${lang%%[_.]*}
suffix=""
[ -n "$lang" ] && [ "$lang" != en ] && [ "$lang" != C ] && [ "$lang" != POSIX ] && suffix="-$lang"
out=${2:-build/contact-sheet/$name$suffix.png}
every=${EVERY:-6}
game=${BUILD:-build}/app/kestrel_game
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
[ -x "$game" ] || { echo "contact-sheet: no $game; build first (cmake --build build)" >&2; exit 1; }
command -v montage >/dev/null || { echo "contact-sheet: montage missing; run scripts/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The walkthroughs it includes sit beside it, as they do in its own folder.
cp "$(dirname "$walk")"/*.walk "$work/"
# Steps are the lines that are neither blank nor comments (an include counts as one).
total=$(grep -cvE '^[[:space:]]*(#|$)' "$walk")
shots=()
for ((n = every; n < total + every; n += every)); do
  ((n > total)) && n=$total
  awk -v n="$n" '/^[[:space:]]*(#|$)/ { print; next } { if (++c <= n) print }' "$walk" > "$work/part.walk"
  step=$(grep -vE '^[[:space:]]*(#|$)' "$walk" | sed -n "${n}p")
  shot=$(printf '%s/%03d.png' "$work" "$n")
  if ! "$game" --headless --walkthrough "$work/part.walk" --screenshot "$shot" > "$work/run.log" 2>&1; then
    echo "contact-sheet: the replay of the first $n steps failed:" >&2
    tail -5 "$work/run.log" >&2
    exit 1
  fi
  shots+=(-label "$n/$total: ${step:0:60}" "$shot")
  echo "contact-sheet: step $n of $total"
  ((n == total)) && break
done
mkdir -p "$(dirname "$out")"
montage -font "$font" -pointsize 14 -background '#2b1c10' -fill '#f3e2bf' -geometry 568x320+6+6 -tile 4x \
  "${shots[@]}" "$out"
echo "contact-sheet: $out"
