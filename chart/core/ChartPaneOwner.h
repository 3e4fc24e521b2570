// What a chart pane asks of the view that holds it: the screen layout, the copy in progress,
// the focus, the background colour the view holds for its captions, where its chart settings
// come from, and the document. The chart view implements it; tests pass a fake.
#pragma once

class CQuoDoc;
class IChartSettings;

class IChartPaneOwner {
public:
    virtual ~IChartPaneOwner() = default;
    // Several panes side by side: each pane draws inside a one-pixel frame.
    virtual bool IsMultiScreen() const = 0;
    // The single pane is stretched to the window rather than drawn at its fixed size.
    virtual bool IsFitToWindow() const = 0;
    // A copy of the charts is being drawn (value labels stay where they are).
    virtual bool IsCopying() const = 0;
    // Whether the pane with this child id holds the view's focus.
    virtual bool HasFocus(int paneId) const = 0;
    // The ChartBackColor the view read when it last applied its colours (0-3).
    virtual int HeldChartBackColor() const = 0;
    // The settings source of the view's panes; it outlives them.
    virtual const IChartSettings& ChartSettings() const = 0;
    // The document, or null when none runs (the screenshot program, some tests).
    virtual CQuoDoc* Document() const = 0;
};
