# Writes probability_positions.txt: the plotting positions of n = 1..50
# values, (i - 0.5) / n, as R gives them, in percent and as normal
# quantiles. One line per n and scale:
#   n <tab> percent|normal <tab> the n positions
# written with 17 significant digits, so that they read back to R's doubles.
# Run: Rscript probability_positions.R > probability_positions.txt
for (n in 1:50) {
  p <- ppoints(n, a = 0.5)
  cat(n, "percent", sprintf("%.17g", p * 100), sep = "\t")
  cat("\n")
  cat(n, "normal", sprintf("%.17g", qnorm(p)), sep = "\t")
  cat("\n")
}
