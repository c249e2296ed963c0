#include "plotwindow/PictureExportCommands.h"

#include "core/ImageExportOptions.h"
#include "core/PictureFileExport.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/PlotWindow.h"

namespace {

ImageExportOptions *&lent()
{
    static ImageExportOptions *settings = nullptr;
    return settings;
}

} // namespace

void lendPictureExportSettings(ImageExportOptions *settings)
{
    lent() = settings;
}

ImageExportOptions &pictureExportSettings()
{
    static ImageExportOptions own = [] {
        ImageExportOptions o;
        initImageExportOptions(o, 3);
        return o;
    }();
    return lent() ? *lent() : own;
}

bool askPictureExportSettings(int code, ImageExportOptions &settings, Plot *over)
{
    const int kind = pictureExportDialogKind(code);
    if (kind < 0)
        return true;
    PlotDialogRequest request;
    request.kind = PlotDialogKind::ImageExportSettings;
    request.page = kind;
    request.plot = over;
    PlotDialogAnswer answer;
    answer.imageExport = settings;
    if (!PlotDialogPrompt::run(request, answer))
        return true;
    settings = answer.imageExport;
    return false;
}

bool exportWindowPicture(PlotWindow *window, const QString &path, int code)
{
    if (!window)
        return true;
    ImageExportOptions work = pictureExportSettings();
    if (askPictureExportSettings(code, work, window->plot()))
        return true;
    pictureExportSettings() = work;
    return window->exportPicture(path, code, work);
}
