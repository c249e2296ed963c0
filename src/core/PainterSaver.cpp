/*
 * Pairs one painter save with at most one restore, so after an early restore() the destructor has
 * nothing left to undo.
 */
#include "core/PainterSaver.h"

#include <QPainter>

PainterSaver::PainterSaver(QPainter *painter, bool saveNow)
    : m_painter(painter)
{
    if (saveNow && m_painter) {
        m_painter->save();
        m_saved = true;
    }
}

PainterSaver::~PainterSaver()
{
    restore();
}

void PainterSaver::restore()
{
    if (!m_saved)
        return;
    m_saved = false;
    m_painter->restore();
}
