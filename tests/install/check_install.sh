#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives the program, its desktop
# entry, its icon at every size and its AppStream metainfo, all under one
# application id, and the desktop's own validators accept them.
#   check_install.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3
id=org.tagsmith.Tagsmith
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -x $prefix/bin/tagsmith ]] || fail "bin/tagsmith is not installed"
[[ -f $desktop ]] || fail "share/applications/$id.desktop is not installed"
[[ -f $metainfo ]] || fail "share/metainfo/$id.metainfo.xml is not installed"

if [[ -f $desktop ]]; then
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  program=${exec_line%% *}
  [[ -x $prefix/bin/$program ]] || fail "the desktop entry starts '$program', which is not in bin/"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
  # A file manager hands over the files chosen as arguments.
  [[ $exec_line == "tagsmith %F" ]] || fail "the desktop entry starts '$exec_line', not 'tagsmith %F'"
  for type in text/html application/xhtml+xml application/x-tagsmith-project; do
    grep -Eq "^MimeType=(.*;)?${type//+/\\+};" "$desktop" || fail "the desktop entry does not offer to open $type"
  done
fi

# The project files' type, as the desktop's own tool builds its database
# from it: *.tsp is application/x-tagsmith-project.
mime_package=$prefix/share/mime/packages/$id.xml
if [[ ! -f $mime_package ]]; then
  fail "share/mime/packages/$id.xml is not installed"
elif command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" >"$prefix/mime.log" 2>&1 || fail "update-mime-database failed"
  if grep -Eiq 'error|failed|unknown|warning' "$prefix/mime.log"; then
    cat "$prefix/mime.log"
    fail "update-mime-database refuses share/mime/packages/$id.xml"
  fi
  grep -qx 'application/x-tagsmith-project' "$prefix/share/mime/types" \
    || fail "the mime database has no application/x-tagsmith-project"
  grep -Eq '^[0-9]+:application/x-tagsmith-project:\*\.tsp$' "$prefix/share/mime/globs2" \
    || fail "*.tsp is not application/x-tagsmith-project"
else
  echo "update-mime-database is not installed: the project file type was not validated"
fi
if [[ -f $metainfo ]]; then
  grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
fi

# Each PNG lies in the folder of its own size (width and height are the
# big-endian numbers at bytes 16 to 23 of a PNG file).
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ ! -f $png ]]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" \
    | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done
[[ -f $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
else
  echo "desktop-file-validate is not installed: the desktop entry was not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$prefix/validate.log" 2>&1 \
    || { cat "$prefix/validate.log"; fail "appstreamcli refuses the metainfo"; }
else
  echo "appstreamcli is not installed: the metainfo was not validated"
fi

[[ $failures -eq 0 ]] || exit 1
echo "installed and valid: bin/tagsmith, $id.desktop, $id.xml, $id.metainfo.xml, icons 16 to 256 and scalable"
