#pragma once

#include <QtGlobal>

class ScriptParserInput;
struct ScriptAxisOptions;

// Reads the record and style options of a script statement (everything
// but the script file and the data groups) into the interpreter state.
// Style options only record what they ask for: a given bit and a value,
// limited as the language says (script colours c as palette index
// clamp(c + 7, 0, 71), 1-based styles, widths and patterns stored 0-based,
// thicknesses through the size-choice scale, marker numbers through
// markerCodeForNumber). Every number stored as a whole number saturates.
//
// - record options: auto_print, auto_save, print_mode, plot_type, prefix,
//   save_mode (metafile saves enhanced metafiles);
// - plot-wide options: exchange_xy, interior/background color, tick lengths
//   and thicknesses, set_axis_options_defaults,
//   set_variable_settings_defaults, bubble_scale, max_bubble_size,
//   hist_options;
// - axis options after "x axis", "y axis", "y2 axis" or "x2 axis";
// - variable options after "variable N [to M]" (numbers limited to 1..100,
//   above 99 acting on variable 99), and the two link options of all
//   variables;
// - fit options after "add_fit N [to M]".
class ScriptOptionReader
{
public:
    enum Result { Read, Failed, NotAnOption };

    explicit ScriptOptionReader(ScriptParserInput &input) : m_input(input) {}

    // The start of a script statement.
    void startStatement() {}
    // The option that starts with the lookahead token: Read, Failed after a
    // syntax error, or NotAnOption when no option starts with that token
    // (nothing read).
    Result read(int token);

private:
    bool recordOption(int token);
    bool plotWideOption(int token);
    bool histogramOption();
    bool axisOption(int axis);
    bool axisLimits(ScriptAxisOptions &a);
    bool axisTicks(ScriptAxisOptions &a, bool major);
    bool axisLink(ScriptAxisOptions &a, bool secondAxis);
    bool axisLabel(ScriptAxisOptions &a);
    bool axisBreak(ScriptAxisOptions &a);
    bool variableOption();
    bool fitOption();
    // "N [to M]" of a variable or fit selector: the variables, ordered.
    bool selector(int &first, int &last);
    // A line style number or "none".
    bool lineStyle(qint16 &style);

    ScriptParserInput &m_input;
};
