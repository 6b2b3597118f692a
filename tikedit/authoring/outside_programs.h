#pragma once

#include <QString>

class Interaction;

// The programs Tikedit starts live beside its executable (the build puts them there).
inline const QString kDrawProgram = QStringLiteral("draw");
inline const QString kCopyFilePathProgram = QStringLiteral("tool-copy_file_path");

// folder/name, with ".exe" on Windows.
QString programPath(const QString &folder, const QString &name);

// "画图板": starts draw from folder, not waiting for it. A missing draw, or one that does not
// start, is reported.
void startDraw(const QString &folder, Interaction &interaction);

// A path box's double-click: starts tool-copy_file_path from folder when it is there; its
// absence leaves the double-click without effect.
void startCopyFilePathTool(const QString &folder, Interaction &interaction);
