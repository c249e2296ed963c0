# Writes summary_statistics.txt: pairs of columns A and B with, for each of
# the 14 summary statistic words of a Summary Column plot, the statistic of
# A's numbers and the same statistic of B over the rows where both A and B
# hold a number (the error value of a bar half that reads column B).
# Run: Rscript summary_statistics.R > summary_statistics.txt
# One line per pair: name | cells of A | cells of B | 14 values of A |
# 14 values of B. Cells: a number; "m" before a number for a masked cell;
# "-" for an empty cell. A statistic that cannot be computed (a spread of
# fewer than two values, the shape of a constant column) is "fail".
# Words: 0 mean, 1 median, 2 first, 3 last, 4 minimum, 5 maximum, 6 sum,
# 7 count, 8 root mean square, 9 standard deviation, 10 variance,
# 11 standard error, 12 skewness, 13 excess kurtosis; the variance is the
# sample variance (divisor n - 1); skewness and kurtosis are the moment
# ratios with divisor n:
#   skewness = sum(d^3) sqrt(n) / sum(d^2)^1.5, kurtosis = n sum(d^4) / sum(d^2)^2 - 3
# with d the deviations from the mean. The mean of values far from 0 is
# rounded (1e9 + 2.85 is not a double), so the deviations from it are
# centred once more by their own mean: without that the shape of the
# "large offset" pair is off in its eighth digit.
set.seed(20260092)

num <- function(v) if (is.na(v)) "fail" else sprintf("%.17g", v)

numbers <- function(cells) {
  plain <- !(startsWith(cells, "m") | cells == "-")
  suppressWarnings(ifelse(plain, as.numeric(cells), NA))
}

stats <- function(x) {
  n <- length(x)
  if (n == 0) return(rep(NA, 14))
  d <- x - mean(x)
  d <- d - mean(d)
  s2 <- sum(d^2)
  spread <- n >= 2
  shape <- spread && s2 > 0
  c(mean(x), median(x), x[1], x[n], min(x), max(x), sum(x), n, sqrt(mean(x^2)),
    if (spread) sd(x) else NA, if (spread) var(x) else NA, if (spread) sd(x) / sqrt(n) else NA,
    if (shape) sum(d^3) * sqrt(n) / s2^1.5 else NA, if (shape) n * sum(d^4) / s2^2 - 3 else NA)
}

emit <- function(name, a, b) {
  xa <- numbers(a)
  xb <- numbers(b)
  both <- !is.na(xa) & !is.na(xb)
  cat(name, " | ", paste(a, collapse = " "), " | ", paste(b, collapse = " "), " | ",
      paste(sapply(stats(xa[!is.na(xa)]), num), collapse = " "), " | ",
      paste(sapply(stats(xb[both]), num), collapse = " "), "\n", sep = "")
}

# Cells of n random values, some masked or left empty.
cells <- function(x, holes) {
  out <- sprintf("%.17g", x)
  k <- sample(seq_along(x), holes)
  for (i in k) out[i] <- if (runif(1) < 0.5) "-" else paste0("m", out[i])
  out
}

emit("one value", c("4"), c("2.5"))
emit("two values", c("1", "3"), c("-", "7"))
emit("constant", c("5", "5", "m9", "5", "-", "5"), c("1", "2", "3", "4", "5", "6"))
emit("1, 2, 3", c("1", "2", "3"), c("0.5", "0.5", "1.5"))
emit("masked first and last", c("m100", "2", "-", "8", "4", "m-50"), c("1", "m2", "3", "4", "-", "6"))
emit("negative", c("-3", "-1.5", "-8", "-0.25", "-2"), c("-1", "-2", "-3", "-4", "-5"))
emit("large offset", sprintf("%.17g", 1e9 + c(0.5, 1.5, 2.25, 3, 7)), c("1", "2", "3", "4", "5"))
emit("tiny values", sprintf("%.17g", c(1e-9, 3e-9, 2e-9, 8e-9)), c("3", "1", "-", "2"))
for (k in 1:8) {
  n <- sample(3:40, 1)
  emit(paste("random", k), cells(round(rnorm(n, 10, 5), 3), sample(0:(n %/% 4), 1)),
       cells(round(rexp(n, 0.5), 3), sample(0:(n %/% 4), 1)))
}
emit("skewed", c("1", "1", "1", "2", "2", "3", "10", "50"), c("1", "1", "1", "1", "1", "1", "1", "2"))
