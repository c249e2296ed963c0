# Writes box_statistics.txt: data sets of 1 to 60 values with the
# statistics R gives them:
#   boxplot.stats(x)$stats: lower whisker end, lower hinge, median, upper
#   hinge, upper whisker end (Tukey's hinges by fivenum, whiskers within
#   1.5 hinge spreads); boxplot.stats(x)$out: the values beyond, in row order;
#   quantile(x, 0.05, type = 1) and -quantile(-x, 0.05, type = 1): the 5th
#   and 95th percentiles as order statistics.
# Run: Rscript box_statistics.R > box_statistics.txt
# One line per set: name, column type | cells | stats | out | p5 p95.
# Cells: a number; "m" before a number for a masked cell; "-" for an empty
# cell; "nan" for a cell that holds a value that is not a number. Only the
# plain numbers are statistics' data. Values are multiples of 1/4, which
# float columns hold exactly, so every hinge and fence is exact.
set.seed(20260083)

num <- function(v) sprintf("%.17g", v)

emit <- function(name, type, cells) {
  x <- suppressWarnings(as.numeric(cells))
  x <- x[!is.na(x)]
  b <- boxplot.stats(x)
  p5 <- unname(quantile(x, 0.05, type = 1))
  p95 <- -unname(quantile(-x, 0.05, type = 1))
  cat(name, "\t", type, " | ", paste(cells, collapse = " "), " | ",
      paste(num(b$stats), collapse = " "), " | ", paste(num(b$out), collapse = " "), " | ",
      num(p5), " ", num(p95), "\n", sep = "")
}

types <- c("double", "float", "long")
for (n in 1:60) {
  type <- types[(n %% 3) + 1]
  step <- if (type == "long") 1 else 0.25
  # Few distinct values, so that ties are common; negative ones too.
  x <- round(rnorm(n, 0, 3) / step) * step
  # A far value now and then, so that there are outliers to mark.
  if (n >= 5 && n %% 4 == 0) x[sample(n, 1)] <- x[1] + 40
  if (n >= 9 && n %% 7 == 0) x[sample(n, 1)] <- -35
  cells <- format(x, scientific = FALSE, trim = TRUE, digits = 15)
  # Cells that are not data: masked, empty and NaN ones.
  if (n %% 5 == 0) {
    # Whole-number columns hold no NaN: an empty cell stands in.
    extra <- c(paste0("m", num(500 + n)), "-", if (type == "long") "-" else "nan", paste0("m", num(-500)))
    at <- sort(sample(length(cells) + length(extra), length(extra)))
    all <- character(length(cells) + length(extra))
    all[at] <- extra
    all[-at] <- cells
    cells <- all
  }
  emit(paste0("n", n), type, cells)
}
