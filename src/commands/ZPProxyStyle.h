#pragma once

#include <QProxyStyle>

// The style of the menus that show pictures of plots (Gallery and its
// submenus, Align): their icons are drawn at 32 pixels; everything else is
// the base style's.
class ZPProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr int IconSize = 32;

    explicit ZPProxyStyle(QStyle *base = nullptr);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
