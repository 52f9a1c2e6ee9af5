/*
 * Runs work once at a widget's first Show event: a helper object, parented to the widget so it
 * goes with it, filters the widget's events, runs the work and deletes itself. The header helper
 * hides a table's shown headers now and shows them again through this hook.
 */
#include "firstshow.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

namespace {

class FirstShow : public QObject
{
public:
    FirstShow(QWidget *widget, std::function<void()> work)
        : QObject(widget)
        , m_work(std::move(work))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent() && m_work) {
            watched->removeEventFilter(this);
            // Moving the work out empties m_work, so a Show delivered before deleteLater takes
            // effect runs nothing a second time.
            const std::function<void()> work = std::move(m_work);
            deleteLater();
            work();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void atFirstShow(QWidget *widget, std::function<void()> work)
{
    new FirstShow(widget, std::move(work));
}

void sizeHeadersAtFirstShow(QTableView *view)
{
    // A hidden header is not asked for its size; only those the window shows
    // come back.
    QList<QHeaderView *> shown;
    for (QHeaderView *header : {view->horizontalHeader(), view->verticalHeader()}) {
        if (!header->isHidden()) {
            header->hide();
            shown << header;
        }
    }
    atFirstShow(view, [shown] {
        for (QHeaderView *header : shown)
            header->show();
    });
}
