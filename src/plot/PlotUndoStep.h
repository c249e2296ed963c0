#pragma once

#include "plot/PlotEditRecorder.h"

// One undo step around a group of pushes, begun when made and ended once:
// by end(), or when it goes out of scope however the block is left. Every
// macro a plot opens goes through one, so that no end can come without its
// begin.
class PlotUndoStep
{
public:
    PlotUndoStep(PlotEditRecorder &recorder, int textId) : m_recorder(&recorder)
    {
        m_recorder->beginUndoMacro(textId);
    }
    ~PlotUndoStep() { end(); }
    PlotUndoStep(const PlotUndoStep &) = delete;
    PlotUndoStep &operator=(const PlotUndoStep &) = delete;

    void end()
    {
        if (!m_recorder)
            return;
        PlotEditRecorder *recorder = m_recorder;
        m_recorder = nullptr;
        recorder->endUndoMacro();
    }

private:
    PlotEditRecorder *m_recorder;
};
