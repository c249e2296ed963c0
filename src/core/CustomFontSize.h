#pragma once

#include "core/SpinBoxPrompt.h"

// "Set Font Size": the custom size the font-size menus offer after their
// listed sizes. It edits the application's custom font size
// (appSettings().customFontSize) itself, kept within 1-999; the box offers
// 1-997. It opens at its default size every time.
class CustomFontSize : public SpinBoxPrompt
{
    Q_OBJECT
public:
    explicit CustomFontSize(QWidget *parent = nullptr);
};
