# gnuplot's side of the line-and-marks workloads of bench/run: N series
# "s0.txt" .. of DIR, each with a solid line and a small circle per point, in
# the colours of the Quillplot figure, with title, axis titles and legend.
#   gnuplot -e "dir='DIR'; n=N; out='FILE'; fmt='png|pdf|svg'; w=W; h=H" xy.gp
if (fmt eq 'png') { set terminal pngcairo size w, h font "Liberation Sans,10" }
if (fmt eq 'pdf') { set terminal pdfcairo size (w / 96.0), (h / 96.0) font "Liberation Sans,10" }
if (fmt eq 'svg') { set terminal svg size w, h font "Liberation Sans,10" }
set output out
set title "Damped oscillation"
set xlabel "Time {/:Italic t} / s"
set ylabel "Signal {/:Italic V} / mV"
set xrange [0:100]
set yrange [-5:50]
set key top left
colour(k) = word("#000000 #0000ff #ff8000 #00ff00 #ff0000", k % 5 + 1)
plot for [k=0:n-1] sprintf("%s/s%d.txt", dir, k) using 1:2 with linespoints \
     lw 1 pt 6 ps 0.4 lc rgb colour(k) title (k == 0 ? "measured" : "")
