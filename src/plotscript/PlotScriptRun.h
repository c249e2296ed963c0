#pragma once

class QWidget;
struct PlotScriptRecord;

// Runs a plot script: one new plot window per data group of the record,
// each made from the template (a copy of the template plot window, or a
// plot of the gallery type), given the group's columns, styled by the
// options of the plot-script interpreter state (applyScriptPlotOptions),
// titled and labelled from the record, shown, and then saved and printed
// as the record asks. parent carries the dialogs the run opens.
//
// interactive: problems are reported with their messages (otherwise passed
// over, or only beeped), and an existing file is overwritten only after
// asking (once per run; otherwise without a question).
//
// False when every group was processed; true when the run did not start
// (no groups, no data window, the template plot gone, a template type no
// plot can have, a dialog cancelled) or stopped at a group (its check
// failed, a Text plot as template (ErrorStrings 144), no window could be
// made, its recalculation failed or threw (the new window is closed
// unsaved), the overwrite question was cancelled, a file could not be
// written, a page could not be printed). Plot windows made before a stop
// stay open. Only the groups' data windows of the record may change (see
// replaceMissingGroupWindows). A run asked for while one is under way (from
// a dialog's event loop) does nothing and answers true.
//
// Saved files are named prefix_n.suffix in the chosen folder (the prefix
// with the characters a file name cannot hold replaced, "Untitled" for an
// empty one); no file is written outside that folder.
bool runPlotScript(QWidget *parent, PlotScriptRecord &record, bool interactive);

// Whether a run is under way.
bool isPlotScriptRunning();

// Points every entry of every group whose data window is gone (or named by
// a negative id, a window position of a script statement) at the front data
// window, hidden ones counted, in both of its data-window words. True, with
// the record unchanged, when no data window exists.
bool replaceMissingGroupWindows(PlotScriptRecord &record);
