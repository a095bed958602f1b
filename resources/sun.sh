# The sun, as ImageMagick's convert draws it. Sourced by draw-sun.sh (the icons) and by
# packaging/windows/draw-finish-pictures.sh (the Windows installer's pictures).

# sun_options X Y SCALE: sets the array sun_options to convert's options that draw the sun
# centred at X,Y, SCALE times as large as on the 16-pixel icon.
sun_options() {
    local x=$1 y=$2 s=$3 rays="" i
    for i in 0 1 2 3 4 5 6 7; do
        rays+=$(awk -v x="$x" -v y="$y" -v s="$s" -v i="$i" 'BEGIN{
            a = i * 3.14159265 / 4; r1 = 4.9 * s; r2 = 7.4 * s;
            printf "line %.2f,%.2f %.2f,%.2f ", x + r1*cos(a), y + r1*sin(a), x + r2*cos(a), y + r2*sin(a) }')
    done
    local disc
    disc=$(awk -v x="$x" -v y="$y" -v s="$s" 'BEGIN{ printf "circle %.2f,%.2f %.2f,%.2f", x, y, x + 3.6*s, y }')
    sun_options=(
        -stroke '#F5A300' -strokewidth "$(awk "BEGIN{print 1.3*$s}")" -draw "$rays"
        -fill '#FFD21F' -stroke '#E08A00' -strokewidth "$(awk "BEGIN{print 0.9*$s}")" -draw "$disc"
    )
}
