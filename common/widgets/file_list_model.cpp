#include "file_list_model.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// The columns of QFileSystemModel.
enum Column { Name, Size, Type, Modified };

} // namespace

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
    case Size:
        if (info.isFile())
            return QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
        break;
    case Type:
        if (info.isDir())
            return QStringLiteral("文件夹");
        break;
    case Modified:
        if (info.lastModified().isValid())
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        break;
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}
