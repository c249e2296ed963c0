#pragma once

#include <QProxyStyle>

// The application style: the platform's, with menu separators tall enough
// to survive a fractional scale factor. The base style's separators are two
// pixels high with the line on their top row; at a scale such as 100/96 the
// line falls outside the clip of its own row for some positions, and those
// separators vanish from the menus.
class MenuSeparatorStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr int MinimumSeparatorHeight = 7;

    explicit MenuSeparatorStyle(QStyle *base = nullptr);

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
};
