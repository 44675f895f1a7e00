// Contour figures written by the real program.
