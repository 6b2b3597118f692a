#pragma once

class QCoreApplication;

// The folders, relative to the program's own, that hold the programs' copy of Qt's Chinese
// texts, in the order they are tried: "translations" beside the program (the Windows folder),
// then the shared data folder beside bin/ (an installed Linux layout, /usr/share/quelvo).
inline constexpr const char *kOwnTranslationFolders[]
    = { "translations", "../share/quelvo/translations" };

// Loads Qt's own Chinese texts (qtbase_zh_CN: the buttons 确定/是/否/取消 of every message box,
// the file, colour and font dialogs) into the application, from Qt's translations folder or,
// where Qt has none, from the programs' own copy (kOwnTranslationFolders), and makes Chinese
// (China) the default locale. False when none could be loaded; the dialogs then keep Qt's
// English and the locale stays.
bool installChineseTranslation(QCoreApplication &app);
