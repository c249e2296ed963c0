#pragma once

// The parser of the plot-script language: one statement, loaded before
// with loadPlotScriptState, read from the lexer with one token of
// lookahead. Its actions write what the statement asks for into the
// interpreter state (plotScriptState()) as each part is recognised.
//
// A statement is one command word (script, open, loaddata, exportpict,
// exportmeta, ref_dir, close_options, save_window) followed by any number
// of that command's options, in any order, each acting in turn; or
// nothing at all. Values may be written with a leading '='. The parse ends
// at the end of the text.
//
// Answers 0 when the statement was accepted and 1 when not:
// - a syntax error (a word or token no rule takes) sets the error position
//   of the load to the characters consumed when the offending token was
//   read;
// - an action that refuses ends the parse: one that shows a message
//   (or del_number outside 0..3) leaves the position at -1, a column
//   number outside 0..999 or an X column where the plot type takes none
//   sets it at the cursor.
// What actions did before a failure stays in the state.
//
// The parser's stacks grow from 200 entries, doubling, to 10,000 at most
// (a parse that needs more fails with the position set), and stay
// allocated between parses.
int parsePlotScript();

// The entries the parser's stacks hold now.
int plotScriptParserStackCapacity();
