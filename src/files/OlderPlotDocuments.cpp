/*
 * Bundles the older readers and the writer into one codec, picking the reader by version range.
 */
#include "files/OlderPlotDocuments.h"

#include "files/OlderPlotReader.h"
#include "files/OlderPlotReaderV7.h"
#include "files/OlderPlotWriter.h"

OlderPlotCodec olderPlotDocumentCodec()
{
    OlderPlotCodec codec;
    codec.read = [](QDataStream &in, PlotWindow *window, int version, bool message) {
        if (version >= OlderPlotReader::FirstVersion && version <= OlderPlotReader::LastVersion)
            return OlderPlotReader::readPlotWindowV12(window, in, version, message);
        if (version >= OlderPlotReaderV7::FirstVersion && version <= OlderPlotReaderV7::LastVersion)
            return OlderPlotReaderV7::readPlotWindowV7(window, in, version, message);
        // A version in neither range fails with nothing read.
        return true;
    };
    codec.write = [](QDataStream &out, PlotWindow *window, int version, bool layoutPlot, bool includeData) {
        // The writer takes includeData before layoutPlot, the reverse of the codec's order; two
        // bools swapped would still compile.
        return OlderPlotWriter::writePlotWindow(window, out, version, includeData, layoutPlot);
    };
    return codec;
}
