#pragma once

#include <QString>

#include <array>

// The edit window's own variables. Each opening builds the window afresh from its design, so
// these live with the add-question window for the whole run; an opening resets only senum and
// why0save.
struct EditWindowVariables
{
    int senum = 0; // picture counter of the option flags
    QString timu0save; // question template of "题目：(Save+)"
    QString why0save; // explanation template of "参考条款：(Save)"
    // The texts as they stood at the end of the last save, restored by "变上道"; empty before
    // the first save of the run.
    QString timubak;
    std::array<QString, 6> optionbak; // sabak … sfbak
    QString why0bak;
};
