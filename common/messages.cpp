#include "messages.h"

#include "store/classdb.h"

#include <QGridLayout>
#include <QAbstractButton>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// The program's title, the text as typed, on top, and wide enough for the title.
void setUpBox(QMessageBox &box)
{
    box.setWindowTitle(QStringLiteral("课堂助手"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    keepTitleWhole(box);
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QString(), text, QMessageBox::Ok, parent);
    setUpBox(box);
    box.exec();
}

} // namespace

void keepTitleWhole(QMessageBox &box)
{
    // A short message makes a box narrower than its title bar needs: the
    // window manager then cuts the title down to its first and last letters.
    // QMessageBox sizes itself to its layout and ignores a minimum width.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(kMessageBoxMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void showMessage(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Information, text);
}

void showError(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, text);
}

bool askYesNo(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    setUpBox(box);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

bool runDbAction(QWidget *parent, const std::function<void()> &action)
{
    return runDbAction(action, [parent](const DbError &error) { showError(parent, error.message()); });
}
