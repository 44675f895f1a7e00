# gnuplot's side of the fit workload of bench/run: y = a exp(-b x) + c over
# the "x y" points of FILE from a = 1, b = 1, c = 0.1 (its fit cannot start a
# parameter from 0, so every program starts from there); prints the parameters
# and their standard errors.
#   gnuplot -e "file='FILE'" fit.gp
set fit quiet errorvariables logfile '/dev/null'
f(x) = a * exp(-b * x) + c
a = 1; b = 1; c = 0.1
fit f(x) file using 1:2 via a, b, c
set print "-"
print sprintf("a %.9g +- %.3g  b %.9g +- %.3g  c %.9g +- %.3g", a, a_err, b, b_err, c, c_err)
