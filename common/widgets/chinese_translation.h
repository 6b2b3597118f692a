#pragma once

class QCoreApplication;

// Loads Qt's own Chinese texts (qtbase_zh_CN: the buttons 确定/是/否/取消 of every message box,
// the file, colour and font dialogs) into the application, from Qt's translations folder or,
// where Qt has none, from the copy in "translations" beside the program. False when neither
// could be loaded; the dialogs then keep Qt's English.
bool installChineseTranslation(QCoreApplication &app);
