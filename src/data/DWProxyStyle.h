#pragma once

#include <QProxyStyle>

// The style of a grid pane's scroll bars: solid bars that never lie over
// the cells and never fade out, whatever the application style prefers.
// Made without a base style, so that it wraps the application style.
class DWProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    DWProxyStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
