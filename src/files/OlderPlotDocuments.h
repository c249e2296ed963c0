#pragma once

#include "files/PlotDocument.h"

// The program's codec of the older plot documents: the reader of versions
// 12 to 20 (OlderPlotReader.h) and the writer of versions 17 and 19
// (OlderPlotWriter.h). Versions 7 to 11 fail without a message, so that
// their open shows the unreadable-file message.
OlderPlotCodec olderPlotDocumentCodec();
