#pragma once

#include <QProxyStyle>

// The style of a plot window's scroll bars: they never overlap the plot
// and never fade out.
class PWProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    PWProxyStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
