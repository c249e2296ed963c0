# Writes histogram_counts.txt: data sets and their counts in n equal bins
# over [min, max), the maximum itself left out, by
# table(cut(x, seq(min, max, length.out = n + 1), right = FALSE)).
# Run: Rscript histogram_counts.R > histogram_counts.txt
# Values lie on a grid that float columns hold exactly, and the bin edges
# are exact, so the counts do not depend on rounding at an edge.
set.seed(20261216)
grid <- function(x, step) round(x / step) * step

# Drops values within 1e-5 bin widths below an edge (not on it).
clear_of_edges <- function(x, lo, hi, n) {
  pos <- (x - lo) / ((hi - lo) / n)
  below <- ceiling(pos) - pos
  x[!(below > 0 & below < 1e-5)]
}

emit <- function(name, type, lo, hi, n, values, cells = NULL) {
  values <- clear_of_edges(values, lo, hi, n)
  counted <- values
  if (is.null(cells)) cells <- format(values, scientific = FALSE, trim = TRUE, digits = 15)
  else counted <- values[!is.na(suppressWarnings(as.numeric(cells)))]
  k <- table(cut(counted, seq(lo, hi, length.out = n + 1), right = FALSE))
  cat(name, type, lo, hi, n, sep = "\t")
  cat("\t|", cells, "|", as.integer(k), sep = " ")
  cat("\n")
}

emit("uniform", "float", 0, 10, 20, grid(runif(500, 0, 10), 1 / 256))
emit("normal", "double", -4, 4, 16, grid(rnorm(800, 0, 1.5), 1 / 256))
emit("integers", "long", 0, 20, 10, sample(0:20, 300, replace = TRUE))
emit("negative", "double", -50, -10, 8, grid(runif(200, -50, -10), 1 / 8))
emit("at the maximum", "float", 0, 4, 8, c(rep(4, 30), grid(runif(50, 0, 4), 1 / 64), 0, 0.5, 3.5))

# Masked ("m" before the value) and empty ("-") cells are not counted.
v <- grid(runif(120, 1, 3), 1 / 32)
cells <- format(v, trim = TRUE)
cells[seq(3, 120, by = 7)] <- paste0("m", cells[seq(3, 120, by = 7)])
cells[seq(5, 120, by = 11)] <- "-"
emit("masked and empty", "double", 1, 3, 4, v, cells)
