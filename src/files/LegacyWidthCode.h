#pragma once

#include <QtGlobal>

// The line widths of the line and shape records of plot documents 7 to 11:
// a width code and the document's fine-lines flag give a line-width index
// and a dash index.
//
//   code   fine lines   otherwise
//   0      width 0      width 2
//   1      width 1      width 4
//   2      width 3      width 8
//   3      width 10     width 10      (shapes only)
//   4      no line      no line       (shapes only: width 0, dash 8)
//   other  width 0      width 0
struct LegacyWidthCode
{
    qint16 lineWidth = 0;
    qint16 lineStyle = 0;

    static LegacyWidthCode ofLine(int code, bool fineLines);
    static LegacyWidthCode ofShape(int code, bool fineLines);
};
