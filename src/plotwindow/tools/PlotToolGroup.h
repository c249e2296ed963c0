#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class Plot;
class PlotToolButton;
class QAbstractButton;
class StylePopupAction;

// The ten tool buttons at the top of a plot window's tool palette. It keeps
// the plot's current tool and shows it by the buttons' pictures; holding the
// line, shape or text button offers the arrowheads, the six shapes or the
// text menu, and the align button opens the alignment pop-up at once. The
// group talks only to its plot: it sends choices by signal and follows the
// plot's own tool requests.
class PlotToolGroup : public QWidget
{
    Q_OBJECT
public:
    // Tool ids 0-15 (PlotTool); the buttons stand for ids 0-9, the object
    // button also for the shapes 10-15.
    static constexpr int ToolCount = 16;
    static constexpr int ButtonCount = 10;

    // The application's icon numbers of a tool's pictures.
    struct ToolIcons
    {
        int normal;
        int disabled;
        int selected;
    };
    // An id outside 0-15 gives the arrow's.
    static const ToolIcons &toolIcons(int tool);

    // How long the line, shape and text buttons must be held before they
    // offer their second choice; tests shorten it. A negative interval
    // brings back 500 ms.
    static void setHoldInterval(int milliseconds);
    static int holdInterval();

    explicit PlotToolGroup(Plot *plot, QWidget *parent = nullptr);

    void setCurrentTool(int tool);
    int currentTool() const { return m_currentTool; }
    int objectTool() const { return m_objectTool; }
    // The arrowhead style the line pop-up marks; the plot window sets it
    // after reading a document, without any signal.
    int arrowStyle() const { return m_arrowStyle; }
    void setArrowStyle(int style) { m_arrowStyle = style; }

    void setToolEnabled(int tool, bool enabled);
    bool isToolEnabled(int tool) const;

    // The button of a tool id (the object button for 3 and 10-15), or null.
    PlotToolButton *button(int tool) const;
    // The icon number the button of a tool id shows now.
    int shownIcon(int tool) const;

    void setButtonIcon(QAbstractButton *button, int tool, bool pressed);
    void refreshToolIcon(int tool, bool pressed);
    void refreshAllIcons();

public slots:
    void arrowPressed();
    void arrowReleased();
    void arrowClicked();
    void arrowDblClicked();
    void textPressed();
    void textReleased();
    void textClicked();
    void linePressed();
    void lineReleased();
    void lineClicked();
    void objectPressed();
    void objectReleased();
    void objectClicked();
    void tablePressed();
    void tableReleased();
    void tableClicked();
    void eraserPressed();
    void eraserReleased();
    void eraserClicked();
    void identPressed();
    void identReleased();
    void identClicked();
    void alignPressed();
    void alignReleased();
    void dataPressed();
    void dataReleased();
    void dataClicked();
    void dataDblClicked();
    void zoomPressed();
    void zoomReleased();
    void zoomClicked();
    void zoomDblClicked();
    void isObjectStillDown();
    void receiveObjectSelection(int value);
    // Opens the alignment pop-up like a press of the button, without the
    // pressed look.
    void isAlignStillDown();
    void receiveAlignSelection(int value);
    void isArrowStillDown();
    void receiveArrowSelected(int value);
    void isTextStillDown();
    void receiveToolChange(int tool);
    void receiveObjectToolChange(int tool);
    void receiveToolEnableState(int tool, bool enabled);

signals:
    void currentToolChanged(int tool);
    void alignToolSelected(int code);
    void arrowToolSelected(int style);

private:
    void setupUi();
    // Resolves the object button's ids to the current shape.
    int shownTool(int tool) const;
    void startHold(void (PlotToolGroup::*slot)());
    void openAlignPopup();
    // Runs a pop-up beside the button of the tool (0-9), the button let go
    // and shown unpressed; the action goes when the menu closes.
    void runPopup(StylePopupAction *action, int tool, const QPoint &offset);
    // The menu point beside a button's top-right corner.
    QPoint popupPoint(QAbstractButton *button, int dx, int dy) const;

    QPointer<Plot> m_plot;
    std::array<PlotToolButton *, ButtonCount> m_buttons{};
    std::array<int, ButtonCount> m_shownIcons{};
    int m_currentTool = 0;
    int m_objectTool = 10;
    int m_arrowStyle = 0;
};
