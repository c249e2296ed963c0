#include "core/CustomFontSize.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"

CustomFontSize::CustomFontSize(QWidget *parent)
    : SpinBoxPrompt(&appSettings().customFontSize,
                    {"CustomFontSize", "Set Font Size", QSize(196, 87), "sizeLabel", "Font Size:", "sizeSpinBox", 1,
                     997},
                    {1, 999}, Option::SelectsText, parent)
{
}
