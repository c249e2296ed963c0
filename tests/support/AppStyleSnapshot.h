/*
 * Copies ten pieces of plot style and style-file state out of the running ZPApplication, compares
 * two such copies, and writes one back. Construction does the capture, so the object must be made
 * before the change under test; restore() changes only the application and can be called again. A
 * field added here must join the constructor, operator== and restore() together, or a difference
 * goes unseen or unrestored.
 */
#pragma once

#include "app/ZPApplication.h"

#include <QColor>
#include <QString>
#include <QVector>

// The application's plot style as it stands, with the style file's state:
// what a failed style read must leave as it was, and what a test puts back.
struct AppStyleSnapshot
{
    AppStyleSnapshot()
    {
        const ZPApplication *app = ZPApplication::instance();
        palette = app->colorPalette;
        layouts = app->plotFrameDefaults;
        settings = app->plotSettings;
        attributes = app->objectAttributes;
        arrowStyle = app->defaultArrowStyle();
        markers = app->appSettings.customMarkerCount;
        const AppFolders &f = app->appFolders;
        styleFileName = f.styleFileName;
        styleFolder = f.styleFolder;
        styleModified = f.styleModified;
        styleFlag = f.styleFlag;
    }
    bool operator==(const AppStyleSnapshot &o) const
    {
        return palette == o.palette && layouts == o.layouts && settings == o.settings && attributes == o.attributes
            && arrowStyle == o.arrowStyle && markers == o.markers && styleFileName == o.styleFileName
            && styleFolder == o.styleFolder && styleModified == o.styleModified && styleFlag == o.styleFlag;
    }
    bool operator!=(const AppStyleSnapshot &o) const { return !(*this == o); }
    void restore() const
    {
        ZPApplication *app = ZPApplication::instance();
        // The palette and arrow style go through setters, the rest by assignment. The style file's
        // state is written after both setters, so the saved name, folder and flags stand whatever
        // a setter does to them.
        app->setColorPalette(palette);
        app->plotFrameDefaults = layouts;
        app->plotSettings = settings;
        app->objectAttributes = attributes;
        app->setDefaultArrowStyle(arrowStyle);
        app->appSettings.customMarkerCount = markers;
        AppFolders &f = app->appFolders;
        f.styleFileName = styleFileName;
        f.styleFolder = styleFolder;
        f.styleModified = styleModified;
        f.styleFlag = styleFlag;
    }

    QVector<QColor> palette;
    PlotFrameDefaults layouts;
    PlotSettings settings;
    ObjectAttributes attributes;
    int arrowStyle = 0;
    int markers = 0;
    QString styleFileName;
    QString styleFolder;
    bool styleModified = false;
    bool styleFlag = false;
};
