#pragma once

#include <QString>

struct Settings;

// The index file of the local database the settings name: beside it when it is a SQLite file
// ("{home}/anguidb.sqlite" → "{home}/anguidb.duplicates.sqlite"), in the home folder otherwise.
QString duplicateIndexFile(const Settings &settings);
