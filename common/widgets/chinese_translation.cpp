#include "chinese_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installChineseTranslation(QCoreApplication &app)
{
    const QString name = QStringLiteral("qtbase_zh_CN");
    QStringList folders { QLibraryInfo::path(QLibraryInfo::TranslationsPath) };
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const char *folder : kOwnTranslationFolders)
        folders.append(QDir::cleanPath(programFolder.filePath(QString::fromLatin1(folder))));
    for (const QString &folder : folders) {
        auto *translator = new QTranslator(&app);
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
            // Numbers, sizes and dates then read as the Chinese texts around them.
            QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
            return true;
        }
        delete translator;
    }
    return false;
}
