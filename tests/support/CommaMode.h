#pragma once

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"

// Sets the use-comma flag of the text syntax record for the life of the
// guard.
class CommaMode
{
public:
    explicit CommaMode(bool on)
        : m_saved(textSyntaxChars()->useCommaDecimalPoint)
    {
        textSyntaxChars()->useCommaDecimalPoint = on;
    }
    ~CommaMode() { textSyntaxChars()->useCommaDecimalPoint = m_saved; }

private:
    bool m_saved;
};
