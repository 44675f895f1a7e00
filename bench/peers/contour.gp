# gnuplot's side of the contour workloads of bench/run: the points "x y z" of
# FILE shaded from white (-2) to red (2) in ten levels and contoured in black
# at the same levels. A grid (scans parted by blank lines) is drawn as it is;
# scattered points are first put on a 100 x 100 grid (dgrid3d), as gnuplot
# does not triangulate.
#   gnuplot -e "file='FILE'; scattered=0|1; out='FILE.png'; w=W; h=H" contour.gp
set terminal pngcairo size w, h font "Liberation Sans,10"
set output out
set title "Contour map"
set xrange [0:10]
set yrange [0:10]
set cbrange [-2:2]
set view map
set size square
set palette defined (0 "white", 1 "red") maxcolors 10
set contour base
set cntrparam levels incremental -2, 0.4, 2
set cntrlabel onecolor
unset clabel
if (scattered) { set dgrid3d 100, 100 qnorm 2 }
set pm3d at b
unset key
splot file using 1:2:3 with pm3d, file using 1:2:3 with lines nosurface lc rgb "black"
