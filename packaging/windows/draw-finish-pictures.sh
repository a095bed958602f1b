#!/usr/bin/env bash
# The installer's finish-page pictures (needs ImageMagick): the sun on a sky, drawn for each
# screen scale at the size of the page's picture frame there, so that Windows never has to
# stretch it: 164 × 314 pixels at 100 %, rounded up at the other scales, as vov.nsi expects.
# usage: draw-finish-pictures.sh FOLDER SCALE...
# writes FOLDER/finish-SCALE.bmp for each SCALE, in percent (100, 125, ...)
set -euo pipefail
folder=$1
shift
source "$(dirname "$0")/../../resources/sun.sh"
mkdir -p "$folder"
for scale in "$@"; do
    width=$(((164 * scale + 99) / 100))
    height=$(((314 * scale + 99) / 100))
    # The 96-pixel sun at 100 %, a third of the way down, in the middle: the frame shows the
    # picture centred, so a frame a pixel or two narrower keeps the sun in its middle.
    sun_options "$(awk "BEGIN{print $width/2}")" "$(awk "BEGIN{print $height*0.3}")" "$(awk "BEGIN{print 6*$scale/100}")"
    # BMP3: the 24-bit bitmap NSIS and Windows load, without the colour space of later ones.
    convert -size "${width}x${height}" gradient:'#8CC4EE'-'#F4F9FD' "${sun_options[@]}" \
        -alpha off -type TrueColor "BMP3:$folder/finish-$scale.bmp"
done
