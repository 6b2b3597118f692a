#include "duplicates/duplicate_settings.h"

#include "data/ini_values.h"
#include "data/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

void readIniSwitch(const QSettings &ini, const char *key, bool &target, QStringList &problems)
{
    QString text;
    readIniText(ini, key, text);
    if (text.isNull())
        return;
    const QString word = text.trimmed().toLower();
    if (word == u"true" || word == u"yes" || word == u"on" || word == u"1") {
        target = true;
    } else if (word == u"false" || word == u"no" || word == u"off" || word == u"0") {
        target = false;
    } else {
        problems << badIniValue(key, text, QStringLiteral("应为 true 或 false"),
            target ? QStringLiteral("true") : QStringLiteral("false"));
    }
}

} // namespace

DuplicateSettings loadDuplicateSettings(const QString &homeFolder, QStringList &problems)
{
    DuplicateSettings settings;
    const QString file = QDir(homeFolder).filePath(QLatin1String(kSettingsFileName));
    if (!QFileInfo::exists(file))
        return settings;
    const QSettings ini(file, QSettings::IniFormat);
    readIniSwitch(ini, "duplicates/check_on_submit", settings.checkOnSubmit, problems);
    readIniSwitch(ini, "duplicates/check_on_import", settings.checkOnImport, problems);
    return settings;
}
