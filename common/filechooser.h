#pragma once

#include <QIdentityProxyModel>
#include <QString>

class QWidget;

// Qt's own file dialog, in Chinese throughout: labels, buttons, and the size,
// type and date columns of its detailed view, which Qt writes in the
// desktop's language and from English names of file kinds.
QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter = QString());

// What the file dialog lists, with the header, the size, the type and the
// date of every entry said in Chinese.
class ChineseFileListing : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};
