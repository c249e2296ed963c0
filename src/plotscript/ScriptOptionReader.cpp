#include "plotscript/ScriptOptionReader.h"

#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptNumbers.h"
#include "plotscript/ScriptParserInput.h"
#include "plotscript/ScriptTokens.h"

namespace {

using namespace ScriptToken;

// The save format of a picture format token value (the values of
// with_data ... pdf). The metafile word saves enhanced metafiles.
int saveFormatOfPicture(int picture)
{
    switch (picture) {
    case 0: return ScriptSaveFormat::WithData;
    case 1: return ScriptSaveFormat::WithoutData;
    case 4: return ScriptSaveFormat::Bmp;                 // bitmap, bmp
    case 6: return ScriptSaveFormat::Jpeg;
    case 2:                                               // pict
    case 3:                                               // macpaint
    case 7: return ScriptSaveFormat::Tiff;
    case 5:                                               // gif
    case 8: return ScriptSaveFormat::Png;
    case 9: return ScriptSaveFormat::Svg;
    case 10: return ScriptSaveFormat::Emf;                // metafile
    case 11: return ScriptSaveFormat::Pdf;
    default: return ScriptSaveFormat::WithData;
    }
}

} // namespace

void ScriptOptionReader::startStatement()
{
}

ScriptOptionReader::Result ScriptOptionReader::read(int token)
{
    PlotScriptRecord &r = plotScriptState().scriptRecord;
    double n = 0;
    bool b = false;
    QString t;
    bool ok = true;
    switch (token) {
    case AutoPrint:
        ok = m_input.shift() && m_input.boolean(b);
        if (ok)
            r.autoPrint = b;
        break;
    case AutoSave:
        ok = m_input.shift() && m_input.boolean(b);
        if (ok)
            r.autoSave = b;
        break;
    case PrintMode:
        ok = m_input.shift() && m_input.kind(PrintModeKind, n);
        if (ok)
            r.printOption = scriptInt(n);
        break;
    case PlotType:
        ok = m_input.shift() && m_input.kind(PlotTypeKind, n);
        if (ok)
            r.templateValue = scriptInt(n);
        break;
    case Prefix:
        ok = m_input.shift() && m_input.text(t);
        if (ok)
            r.prefix = t;
        break;
    case SaveMode:
        ok = m_input.shift() && m_input.kind(PictureFormatKind, n);
        if (ok)
            r.saveFormat = saveFormatOfPicture(scriptInt(n));
        break;
    default: return NotAnOption;
    }
    return ok ? Read : Failed;
}
