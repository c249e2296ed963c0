/*
 * Parses one plot-script statement by descending through methods, with a single token of lookahead
 * held by m_input. parse() checks the command word, startCommand() sets that command's starting
 * values, and option() then handles one option per round until the statement ends. The option
 * methods consume their word, read its value and store the result in the shared interpreter state;
 * groups go through m_groups and the remaining script options through m_options. A false from any
 * of them travels straight up and ends the parse. One parser object serves all statements, so its
 * stacks are reused.
 */
#include "plotscript/PlotScriptParser.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/AppFolders.h"
#include "files/DocumentFiles.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotscript/ScriptGroupBuilder.h"
#include "plotscript/ScriptNumbers.h"
#include "plotscript/ScriptOptionReader.h"
#include "plotscript/ScriptParserInput.h"
#include "plotscript/ScriptParserStacks.h"
#include "plotscript/ScriptTokens.h"

#include <cmath>

namespace {

using namespace ScriptToken;

// The text's number as an export scale: 72 dpi is 100 %, halves up, kept
// to 16 bits.
qint32 scaleOfDpi(double dpi)
{
    // The fraction is dropped before scaling. 300 dpi gives 30000 / 72 = 416.67, plus 0.5 and
    // rounded down 417; 96.9 counts as 96 and gives 133.
    const double n = scriptInt(dpi);
    return scriptWholeNumber<qint16>(std::floor(n * 100.0 / 72.0 + 0.5));
}

class StatementParser
{
public:
    StatementParser() : m_input(m_stacks), m_options(m_input) {}

    int parse();
    int stackCapacity() const { return m_stacks.capacity(); }

private:
    // Each answers false when the parse is to end with 1.
    bool option(int command);
    bool fileOption(QString &target);
    bool loaddataOption(int token);
    bool pictureOption(int command, int token);
    bool refDirOption();
    bool windowOption(int command, int token);
    bool scriptOption(int token);
    bool scriptFile();
    bool group();
    bool groupItem(int token);

    void startCommand(int command);

    // The order of these members matters: they are constructed from top to bottom, m_input is
    // given m_stacks, and m_options is given m_input.
    ScriptParserStacks m_stacks;
    ScriptParserInput m_input;
    ScriptGroupBuilder m_groups;
    ScriptOptionReader m_options;
};

int StatementParser::parse()
{
    if (!m_input.start())
        return 1;
    const int command = m_input.peek();
    switch (command) {
    // An empty statement is accepted before startCommand() runs, so no command's fields are reset
    // by it.
    case EndOfStatement: return 0;
    case Script:
    case Open:
    case Loaddata:
    case Exportmeta:
    case Exportpict:
    case RefDir:
    case CloseOptions:
    case SaveWindow: break;
    default: m_input.syntaxError(); return 1;
    }
    if (!m_input.shift())
        return 1;
    // Starting values are set once the command word is accepted and before the first option, so
    // that options can override them and an option left out does not inherit the previous
    // statement's value.
    startCommand(command);
    for (;;) {
        if (m_input.peek() == EndOfStatement)
            return 0;
        // The mark is taken before the option consumes anything and handed back once the option is
        // complete. group() does the same for each item, nested inside the mark of its own option.
        const int mark = m_input.mark();
        if (!option(command))
            return 1;
        m_input.reduceTo(mark);
    }
}

void StatementParser::startCommand(int command)
{
    PlotScriptState &s = plotScriptState();
    switch (command) {
    case Exportpict:
        s.pictureType = 0;
        s.jpegQuality = 0;
        s.tiffCompression = 3;
        // exportpict has all the settings of exportmeta besides its own three, so it goes on into
        // the shared resets.
        Q_FALLTHROUGH();
    case Exportmeta:
        s.pictureScale = 100;
        s.sizeMode = 0;
        s.xSize = 0;
        s.ySize = 0;
        s.pictureFlags = 0;
        s.pictureFile.clear();
        break;
    case CloseOptions: s.windowNumber = 0; break;
    case SaveWindow:
        s.windowNumber = 0;
        s.argumentPath.clear();
        break;
    case Script:
        s.scriptRecord.resetToDefaults();
        // Must follow resetToDefaults(), which sets this field to -1; a script statement starts
        // from 1.
        s.scriptRecord.templateValue = 1;
        s.resetScriptOptions();
        m_groups.startStatement();
        m_options.startStatement();
        break;
    // open, loaddata and ref_dir reset nothing here: a setting that their options do not name
    // keeps the value already in the state.
    default: break;
    }
}

// Picks the rules of the command that opened the statement, so the same word can mean different
// things: File names a path for open but loads a script's record for script. A word the command
// does not take ends in the syntax error below, before it is consumed.
bool StatementParser::option(int command)
{
    const int token = m_input.peek();
    switch (command) {
    case Open:
        if (token == File)
            return m_input.shift() && fileOption(plotScriptState().argumentPath);
        break;
    case Loaddata: return loaddataOption(token);
    case Exportmeta:
    case Exportpict: return pictureOption(command, token);
    case RefDir:
        if (token == Directory)
            return m_input.shift() && refDirOption();
        break;
    case CloseOptions:
    case SaveWindow: return windowOption(command, token);
    case Script: return scriptOption(token);
    default: break;
    }
    return m_input.syntaxError();
}

// Reads into a local text first, so the target keeps its old contents when the value is refused.
bool StatementParser::fileOption(QString &target)
{
    QString t;
    if (!m_input.text(t))
        return false;
    target = t;
    return true;
}

bool StatementParser::loaddataOption(int token)
{
    PlotScriptState &s = plotScriptState();
    TextImportFormat &f = s.importFormat;
    double n = 0;
    double m = 0;
    bool b = false;
    QString t;
    switch (token) {
    case File: return m_input.shift() && fileOption(s.argumentPath);
    case Delimiter:
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        // The delimiter is either a keyword that carries its kind as a value, or a quoted text
        // that gives the character itself.
        if (m_input.peek() == DelimiterKind) {
            if (!m_input.takeValue(n))
                return false;
            f.delimiterKind = scriptInt(n);
            return true;
        }
        if (m_input.peek() != String)
            return m_input.syntaxError();
        if (!m_input.takeText(t))
            return false;
        // Kind 3 goes with otherDelimiter. Only the first character of the text counts: ";|" gives
        // ';', and an empty text gives the null character.
        f.delimiterKind = 3;
        f.otherDelimiter = t.isEmpty() ? QChar() : t.at(0);
        return true;
    case Skip:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        // A negative count is taken as 0, so -4 skips no lines.
        f.linesSkipped = qMax(0, scriptInt(n));
        return true;
    case Position:
        // Both numbers are read before either is stored, so a missing column leaves the row
        // unchanged too.
        if (!m_input.shift() || !m_input.number(n) || !m_input.number(m))
            return false;
        s.loadRow = scriptInt(n);
        s.loadColumn = scriptInt(m);
        return true;
    case ReadTitles:
        if (!m_input.shift() || !m_input.boolean(b))
            return false;
        f.readTitles = b;
        return true;
    case TitleFormat: return m_input.shift() && fileOption(f.titleFormat);
    case DataFormat: return m_input.shift() && fileOption(f.dataFormat);
    case DelNumber: {
        if (!m_input.shift() || !m_input.number(n))
            return false;
        // The range is tested after the fraction is dropped: 3.9 becomes 3 and is accepted, 4 is
        // refused.
        const int count = scriptInt(n);
        // Any other count ends the statement without pointing at the text.
        if (count < 0 || count > 3)
            return false;
        f.delimiterCount = count;
        return true;
    }
    default: return m_input.syntaxError();
    }
}

// Serves both export commands. Words that belong to only one of them test pict before consuming
// anything and break to the syntax error at the end, so the error is raised while the offending
// word is still the lookahead.
bool StatementParser::pictureOption(int command, int token)
{
    PlotScriptState &s = plotScriptState();
    const bool pict = command == Exportpict;
    double n = 0;
    bool b = false;
    // Changes one bit and keeps the others, so flag options can come in any order and a later one
    // of the same kind overrides an earlier one.
    auto setFlag = [&s](qint32 flag, bool on) { s.pictureFlags = on ? (s.pictureFlags | flag) : (s.pictureFlags & ~flag); };
    auto flagOption = [&](qint32 flag) {
        if (!m_input.shift() || !m_input.boolean(b))
            return false;
        setFlag(flag, b);
        return true;
    };
    switch (token) {
    case Scale:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        s.pictureScale = scriptInt(n);
        return true;
    case Size:
        if (!m_input.shift() || !m_input.kind(SizeModeKind, n))
            return false;
        s.sizeMode = scriptInt(n);
        return true;
    case Units:
        if (!m_input.shift() || !m_input.kind(UnitsKind, n))
            return false;
        // The unit is kept as a single flag: a value of 0 clears it, any other value means
        // centimetres.
        setFlag(ScriptPictureFlag::Centimetres, n != 0);
        return true;
    case XSize:
    case YSize: {
        const bool x = token == XSize;
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        double &size = x ? s.xSize : s.ySize;
        // The size is either the word Auto, which sets the axis's flag and stores 0, or a plain
        // number. The '=' was skipped by hand because the next token has to be looked at before
        // choosing.
        if (m_input.peek() == Auto) {
            if (!m_input.shift())
                return false;
            setFlag(x ? ScriptPictureFlag::AutoWidth : ScriptPictureFlag::AutoHeight, true);
            size = 0;
            return true;
        }
        if (m_input.peek() != Number)
            return m_input.syntaxError();
        if (!m_input.takeValue(n))
            return false;
        size = n;
        return true;
    }
    case Dpi:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        // Shares its field with the Scale option, so whichever of the two comes last in the
        // statement decides.
        s.pictureScale = scaleOfDpi(n);
        return true;
    case MinWhitespace: return flagOption(ScriptPictureFlag::MinWhitespace);
    case File: {
        QString t;
        if (!m_input.shift() || !m_input.text(t))
            return false;
        setFlag(ScriptPictureFlag::FileNamed, true);
        s.pictureFile = t;
        return true;
    }
    case Hires:
        if (pict)
            break;
        return flagOption(ScriptPictureFlag::HighResolution);
    case Type:
        if (!pict)
            break;
        if (!m_input.shift() || !m_input.kind(PictureFormatKind, n))
            return false;
        s.pictureType = scriptInt(n);
        return true;
    case Compression:
        if (!pict)
            break;
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        // The kind of the keyword tells which field it sets. TIFF compression and JPEG quality are
        // stored apart, so giving one leaves the other as it was.
        if (m_input.peek() == TiffCompressionKind) {
            if (!m_input.takeValue(n))
                return false;
            s.tiffCompression = scriptInt(n);
            return true;
        }
        if (m_input.peek() != JpegQualityKind)
            return m_input.syntaxError();
        if (!m_input.takeValue(n))
            return false;
        s.jpegQuality = scriptInt(n);
        return true;
    case PostPict:
        if (!pict)
            break;
        return flagOption(ScriptPictureFlag::PostPict);
    case HiresPict:
        if (!pict)
            break;
        // Sets the same flag as Hires does for exportmeta; each command takes only its own word
        // for it.
        return flagOption(ScriptPictureFlag::HighResolution);
    case Grayscale:
        if (!pict)
            break;
        return flagOption(ScriptPictureFlag::Grayscale);
    case Cmyk:
        if (!pict)
            break;
        return flagOption(ScriptPictureFlag::Cmyk);
    case Transparent:
        if (!pict)
            break;
        return flagOption(ScriptPictureFlag::Transparent);
    default: break;
    }
    return m_input.syntaxError();
}

bool StatementParser::refDirOption()
{
    PlotScriptState &s = plotScriptState();
    if (!m_input.skipEquals())
        return false;
    const AppFolders &folders = *appFolders();
    // The folder words only choose a pointer here; the path is stored after the word has been
    // consumed. A quoted path takes its own way out, since takeText() both stores and consumes it.
    const QString *folder = nullptr;
    switch (m_input.peek()) {
    case Home: folder = &folders.homeFolder; break;
    case Documents: folder = &folders.defaultFolder; break;
    case Desktop: folder = &folders.desktopFolder; break;
    case AppDirectory: folder = &folders.applicationFolder; break;
    case String: return m_input.takeText(s.argumentPath);
    default: return m_input.syntaxError();
    }
    if (!m_input.shift())
        return false;
    s.argumentPath = *folder;
    return true;
}

bool StatementParser::windowOption(int command, int token)
{
    PlotScriptState &s = plotScriptState();
    double n = 0;
    bool b = false;
    switch (token) {
    case Window:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        s.windowNumber = scriptInt(n);
        return true;
    case Save:
        // Save belongs to close_options and File to save_window. As no statement can use both,
        // they share one flag, and its meaning depends on the command.
        if (command != CloseOptions)
            break;
        if (!m_input.shift() || !m_input.boolean(b))
            return false;
        if (b)
            s.windowFlags |= ScriptWindowFlag::SaveOrFileNamed;
        return true;
    case File: {
        if (command != SaveWindow)
            break;
        QString t;
        if (!m_input.shift() || !m_input.text(t))
            return false;
        s.windowFlags |= ScriptWindowFlag::SaveOrFileNamed;
        s.argumentPath = t;
        return true;
    }
    case Wintype:
        if (!m_input.shift() || !m_input.skipEquals())
            return false;
        if (m_input.peek() != Plot && m_input.peek() != Data)
            return m_input.syntaxError();
        // The lookahead is examined before shift() replaces it. Flags are added, so a statement
        // naming both window types selects both.
        s.windowFlags |= m_input.peek() == Plot ? ScriptWindowFlag::PlotWindows : ScriptWindowFlag::DataWindows;
        return m_input.shift();
    default: break;
    }
    return m_input.syntaxError();
}

bool StatementParser::scriptOption(int token)
{
    switch (token) {
    case File: return m_input.shift() && scriptFile();
    case BeginGroup: return m_input.shift() && group();
    default: break;
    }
    // Failed ends the parse without a syntax error being raised here, while NotAnOption means that
    // no rule knows the word, which is one.
    switch (m_options.read(token)) {
    case ScriptOptionReader::Read: return true;
    case ScriptOptionReader::Failed: return false;
    case ScriptOptionReader::NotAnOption: break;
    }
    return m_input.syntaxError();
}

bool StatementParser::scriptFile()
{
    QString path;
    if (!m_input.text(path))
        return false;
    // A script that does not open leaves the record as it is, and the
    // statement goes on.
    if (openDocumentByPath(path))
        return true;
    // The script just opened is looked for as the front window, with floating tools passed over.
    // If there is no such window, or it is not a script window, the cast gives null and the record
    // stays as it is.
    const AppShell *shell = appShell();
    WindowBase *front = shell ? shell->frontWindow(WindowKind::AnyKind, WindowFilter::SkipFloatingTools) : nullptr;
    // The whole record is replaced, so what earlier options wrote into it is lost, and options
    // after the file adjust the loaded record.
    if (auto *window = qobject_cast<PlotScriptWindow *>(front))
        plotScriptState().scriptRecord = window->scriptRecord();
    return true;
}

// The builder's methods answer true when they refuse, the reverse of the methods here, hence the
// negations in this method and in groupItem(). A text that ends inside a group reaches groupItem()
// as EndOfStatement and is a syntax error, so a group must be closed.
bool StatementParser::group()
{
    if (m_groups.beginGroup())
        return false;
    for (;;) {
        const int token = m_input.peek();
        if (token == EndGroup)
            return m_input.shift() && !m_groups.endGroup();
        const int mark = m_input.mark();
        if (!groupItem(token))
            return false;
        m_input.reduceTo(mark);
    }
}

bool StatementParser::groupItem(int token)
{
    double n = 0;
    double m = 0;
    QString t;
    switch (token) {
    case Title:
        if (!m_input.shift() || !m_input.text(t))
            return false;
        return !m_groups.addTitle(t);
    case Legend:
        if (!m_input.shift() || !m_input.text(t))
            return false;
        return !m_groups.addGroupLegend(t);
    case X:
    case X2:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        return !m_groups.addGroupColumn(token == X ? ScriptGroupBuilder::XColumn : ScriptGroupBuilder::X2Column, n);
    case Y:
    case Y2: {
        const ScriptGroupBuilder::ColumnKind kind = token == Y ? ScriptGroupBuilder::YColumn : ScriptGroupBuilder::Y2Column;
        if (!m_input.shift() || !m_input.number(n))
            return false;
        // The token after the column tells a range from a single column.
        if (m_input.peek() != To)
            return !m_groups.addGroupColumn(kind, n);
        // Reached only with To as the lookahead: the shift consumes it and the second number is
        // read. "2 To 5" passes 2 and 5 to the builder as one range, and nothing is added if the 5
        // is missing.
        if (!m_input.shift() || !m_input.number(m))
            return false;
        return !m_groups.addGroupColumnRange(kind, n, m);
    }
    case Window:
        if (!m_input.shift() || !m_input.number(n))
            return false;
        return !m_groups.selectWindow(n);
    default: return m_input.syntaxError();
    }
}

StatementParser &parser()
{
    // Built on the first call from either function below, so asking for the capacity before any
    // parse also creates the parser.
    static StatementParser p;
    return p;
}

} // namespace

int parsePlotScript()
{
    return parser().parse();
}

int plotScriptParserStackCapacity()
{
    return parser().stackCapacity();
}
