/*
 * Opens one existing file through Qt's own file dialog, with every label and button set in
 * Chinese. ChineseFileListing sits between the dialog and its file system model. It keeps the name
 * column and rewrites the headers and the size, type and date text from each entry's QFileInfo.
 * The proxy is parented to the dialog, so it goes away with it.
 */
#include "filechooser.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// Follows QFileSystemModel's column order, so the proxy's and the source's section numbers agree.
enum Column { Name, Size, Type, Modified };

QLocale chinese()
{
    return QLocale(QLocale::Chinese, QLocale::China);
}

// A folder reads "文件夹", a file without a suffix "文件", and "a.png" "PNG 文件".
QString typeOf(const QFileInfo &info)
{
    if (info.isDir())
        return QStringLiteral("文件夹");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
}

// Folders show no size. Below 1024 bytes the exact count is shown; above that, one decimal in
// powers of 1024, so 1536 bytes gives 1.5 kilobytes.
QString sizeOf(const QFileInfo &info)
{
    if (info.isDir())
        return QString();
    if (info.size() < 1024)
        return QStringLiteral("%1 字节").arg(info.size());
    return chinese().formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QVariant ChineseFileListing::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    // Other roles, the name column and any source that is not a file system model pass through
    // unchanged.
    if (!files || role != Qt::DisplayRole || index.column() == Name)
        return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case Size: return sizeOf(info);
    case Type: return typeOf(info);
    case Modified: return chinese().toString(info.lastModified(), QStringLiteral("yyyy/M/d H:mm"));
    default: return QIdentityProxyModel::data(index, role);
    }
}

QVariant ChineseFileListing::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QIdentityProxyModel::headerData(section, orientation, role);
    switch (section) {
    case Name: return QStringLiteral("名称");
    case Size: return QStringLiteral("大小");
    case Type: return QStringLiteral("类型");
    case Modified: return QStringLiteral("修改日期");
    default: return QIdentityProxyModel::headerData(section, orientation, role);
    }
}

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter)
{
    QFileDialog dialog(parent, title, QString(), filter);
    // Only Qt's own dialog can be told how to say its columns.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setProxyModel(new ChineseFileListing(&dialog));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
