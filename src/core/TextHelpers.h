#pragma once

#include <QChar>
#include <QString>

// Line ends and field reading. Inside the program a line ends with a single
// LF; clipboard and exported text get the platform's line end (CR LF), and
// incoming text, including the lone CR of older documents, is normalised
// to LF. The characters come from the application's TextSyntaxChars, read
// afresh on every call.

// CR LF pairs become LF when the text holds any; otherwise every CR becomes
// LF (so a lone CR beside CR LF pairs survives). Changes text in place.
QString &normalizeLineEnds(QString &text);
// Every LF becomes the platform line end. A CR LF already present becomes
// CR CR LF, so normalise first.
QString &toPlatformLineEnds(QString &text);
// Appends an LF unless the text already ends with one (an empty text too).
QString &ensureTrailingLineFeed(QString &text);
QString &lineFeedsToReturns(QString &text);
QString &chopTrailingLineFeeds(QString &text);

// Copies the characters from start up to the first separator (not included)
// into field, adds the space character after it when asked, and returns the
// position just after the separator; without a separator, everything up to
// end is the field and end is returned.
const QChar *nextTextField(QString &field, const QChar *start, const QChar *end, QChar separator,
                           bool appendSpace);
// The same, with either of two separators ending the field.
const QChar *nextTextFieldEither(QString &field, const QChar *start, const QChar *end, QChar separator1,
                                 QChar separator2, bool appendSpace);
