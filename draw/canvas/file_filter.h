#pragma once

#include <QString>

// draw's filters are written as "All Files(*.*)|*.*|BMP Files(*.BMP)|*.BMP": label, patterns,
// label, patterns. This is that filter in the form Qt's file dialogs take,
// "All Files(*.*) (*);;BMP Files(*.BMP) (*.BMP)". "*.*" becomes "*", so that files without an
// extension show too, as they do where the filter comes from.
QString qtFileFilter(const QString &filter);
