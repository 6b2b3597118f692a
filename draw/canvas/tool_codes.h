#pragma once

#include <QList>
#include <QString>

// The canvas's tools. The numbers are those the tools were always known by; the selection
// button has 101, not 10: 10 is the canvas move chosen from the menu.
enum class Tool {
    None = 0,
    Pen = 1,
    Eraser = 2,
    Fill = 3,
    Line = 4,
    Rectangle = 5,
    Circle = 6,
    Text = 7,
    Waveform = 8,
    Zoom = 9,
    Move = 10,
    Spray = 11,
    RoundRect = 12,
    Picker = 13,
    Polygon = 14,
    Stamp = 15,
    Selection = 101,
};

// One button of the tool box, in button order: its tool, texts and toolbar icon (the name of
// a picture in draw's toolbar art).
struct ToolButton
{
    Tool tool;
    QString toolTip;
    QString statusText;
    QString icon;
};

// The fourteen tool-box buttons.
const QList<ToolButton> &toolButtons();
// The status-bar text of a tool; empty for tools that have none.
QString toolStatusText(Tool tool);
