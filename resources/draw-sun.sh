#!/usr/bin/env bash
# Redraws the sun icon at every size we ship (needs ImageMagick). The PNG files are
# committed; run this only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"
source ./sun.sh
for size in 16 32 48 64; do
    c=$(awk "BEGIN{print $size/2}")
    sun_options "$c" "$c" "$(awk "BEGIN{print $size/16}")"
    convert -size "${size}x${size}" xc:none "${sun_options[@]}" \
        -depth 8 -define png:color-type=6 "sun-${size}.png"
done
convert sun-16.png sun-32.png sun-48.png sun-64.png vov.ico

# The macOS bundle's icon: an .icns file is "icns", its length, then entries of a type,
# their length and a PNG picture. icp4/icp5/icp6 hold 16, 32 and 64 pixels; ic11 and ic12
# are the 16 and 32 point sizes for Retina screens.
be32() {
    printf "\\x$(printf %02x $(($1 >> 24 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))"
    printf "\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"
}
entries=$(mktemp)
for entry in icp4:16 icp5:32 icp6:64 ic11:32 ic12:64; do
    png=sun-${entry#*:}.png
    printf '%s' "${entry%:*}" >>"$entries"
    be32 $(($(stat -c %s "$png") + 8)) >>"$entries"
    cat "$png" >>"$entries"
done
{ printf 'icns'; be32 $(($(stat -c %s "$entries") + 8)); cat "$entries"; } >vov.icns
rm -f "$entries"
