#pragma once

#include <QIdentityProxyModel>

// The file list of Qt's own file dialog as a Chinese desktop shows it: sizes and dates in the
// default locale, and "文件夹" for a folder. Qt's file model writes both in the system locale
// (English where the desktop runs with LANG=C), and its Chinese texts lack the word "Folder".
class FileListModel final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
