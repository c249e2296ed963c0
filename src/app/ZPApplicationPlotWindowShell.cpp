// The application's answers to what plot windows ask of it through the
// shell: the page set-up they share and the embedding bridge.

#include "app/ZPApplication.h"

#include "exchange/OleServer.h"

void ZPApplication::announcePlotUpdate()
{
    // A page set-up may have changed the page the plots show.
    updatePlotPaintOptions();
    emit sendPlotUpdate();
}

bool ZPApplication::isOleItemClosing(int plotWindowId) const
{
    return oleServer && oleServer->isOleItemClosing(plotWindowId);
}

void ZPApplication::requestOleItemClose(int plotWindowId)
{
    closeOleItem(plotWindowId, 1);
}

bool ZPApplication::isOleItemEmbedded(int plotWindowId) const
{
    return oleServer && oleServer->isOleItemEmbedded(plotWindowId);
}

void ZPApplication::registerOleCopy(int plotWindowId, const QString &name, const ImageExportOptions &settings,
                                    bool linked)
{
    registerOleItem(plotWindowId, name, settings, linked);
}
