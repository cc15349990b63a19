#!/usr/bin/env bash
# The real program started from a damaged copy of its folder ends at loading, with exit code 1
# and one line that names the file and says what is wrong with it, instead of running on to a
# later screen that fails with less to say (or a "new game" that does nothing). Each case is a
# fresh copy of the program's folder in a temporary directory, with its asset pack repacked
# from a damaged copy of the assets (by the build's own packer) when a document is at fault.
# Usage: damaged_copy.sh PATH_TO_PROGRAM PATH_TO_PACKER
set -uo pipefail

program="$(realpath "$1")"
packer="$(realpath "$2")"
e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z "${E2E_UNDER_XVFB:-}" ]]; then
  exec env E2E_UNDER_XVFB=1 "$e2e_dir/../support/on-own-x-server.sh" bash "$0" "$program" "$packer"
fi
source_assets="$e2e_dir/../../assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The program and its manifest, copied once; every case's folder links to these copies (the
# program finds its assets beside its own file, so a link to the build's file would not do).
mkdir -p "$work/base"
cp "$program" "$work/base/ostrevel"
cp "$(dirname "$program")/manifest" "$work/base/manifest"
# The shipped asset files without the pack built from them, to damage and pack again.
mkdir -p "$work/sources"
cp -r "$source_assets" "$work/sources/assets"
rm -rf "$work/sources/assets/data.parcel" "$work/sources/assets/builtin"

fresh_folder() {
  app="$work/case/app"
  rm -rf "$work/case"
  mkdir -p "$app/assets"
  ln "$work/base/ostrevel" "$app/ostrevel"
  cp "$work/base/manifest" "$app/manifest"
}

# Packs the assets into the case's folder after `$1` (a shell command, run in a copy of the
# asset folder) has damaged them.
pack_damaged() {
  rm -rf "$work/damaged"
  cp -r "$work/sources/assets" "$work/damaged"
  (cd "$work/damaged" && eval "$1")
  "$packer" "$work/damaged" "$app/assets/data.parcel" || {
    echo "damaged_copy: the packer failed" >&2
    exit 1
  }
}

articles=documents/articles/articles_eng.csv
# case name | what is done to the program's folder (in it) | what to the assets before packing
# (empty: the shipped pack) | what the output's first fatal line must hold | a further line the
# output must hold
cases=(
  "asset folder removed|rm -r assets||assets/data.parcel: the folder \"assets\" does not exist|"
  "pack removed|rm assets/data.parcel||assets/data.parcel: no such file|"
  "pack is a folder|rm assets/data.parcel && mkdir assets/data.parcel||assets/data.parcel: is a folder, not a file|"
  "pack is no pack|head -c 700 /dev/urandom >assets/data.parcel||assets/data.parcel: is not an asset pack the game can read|"
  "article document empty||: >$articles|assets/$articles: is empty|"
  "article document cut short||head -c 600 $articles >cut && mv cut $articles|assets/$articles: ends part-way through row 6|"
  "article document binary||cp textures/packs/menu.png $articles|assets/$articles: is not text|"
  "article document cut at a row's end||head -n 7 $articles >cut && mv cut $articles|assets/$articles: holds too few articles (1); a week's desk takes four|ArticleManager:: Could not find No Type news"
  "journalists missing||head -n 3 documents/journalists.csv >cut && mv cut documents/journalists.csv|assets/documents/journalists.csv: holds too few journalists (2); the desk has four staff folders|"
  "tuning document malformed||printf '{\"variables\": {\"state\": ' >documents/variables.json|assets/documents/variables.json: not valid JSON|"
  "tuning document without its record||printf '{\"tuning\": {}}' >documents/variables.json|assets/documents/variables.json: has no \"variables\" record|"
  "polygon not an outline||printf 'nothing' >polygons/desk_mat.txt|assets/polygons/desk_mat.txt: is not an outline (a JSON list of points)|"
  "atlas description malformed||printf '{\"frames\": [' >textures/packs/desk.json|assets/textures/packs/desk.json: not valid JSON|"
  "config is a folder|mkdir config.json||config.json: is a folder, not a file|"
  "config is no JSON|printf '{\"window\": ' >config.json||config.json: not valid JSON|config / failed / default runtime config failed to parse as JSON. cannot recover. "
  "OpenGL version the driver lacks|printf '{\"opengl\": {\"major\": 9, \"minor\": 9}}' >config.json||requested default window cannot be created. cannot continue|config.json asked for \"opengl\": {\"major\":9,\"minor\":9}"
)

status_all=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name in_folder in_assets expected further <<<"$entry"
  fresh_folder
  if [[ -n "$in_assets" ]]; then
    pack_damaged "$in_assets"
  else
    cp "$source_assets/data.parcel" "$app/assets/data.parcel"
  fi
  [[ -n "$in_folder" ]] && (cd "$app" && eval "$in_folder")
  output="$(cd "$work" && timeout 120 "$app/ostrevel" 2>&1)"
  status=$?
  first="$(grep -m 1 ": fatal: " <<<"$output" || true)"
  problem=""
  if [[ $status -ne 1 ]]; then
    problem="exit code $status, not 1"
  elif [[ "$first" != *": fatal: "* || "$first" != *"$expected"* ]]; then
    problem="the first fatal line is '$first', not one ending in '$expected'"
  elif [[ -n "$further" ]] && ! grep -qF -- "$further" <<<"$output"; then
    problem="the output does not say '$further'"
  elif grep -q "Sanitizer" <<<"$output"; then
    problem="the sanitizers reported a problem"
  fi
  if [[ -n "$problem" ]]; then
    echo "damaged_copy ($name): $problem" >&2
    echo "--- program output ---" >&2
    echo "$output" >&2
    status_all=1
    continue
  fi
  echo "damaged_copy ($name): exit 1 with: ${first#*: fatal: }"
done
exit "$status_all"
