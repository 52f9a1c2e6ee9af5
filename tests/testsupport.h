#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

// Answers every message box the code under test opens, and keeps its text.
class MessageBoxCatcher : public QObject
{
public:
    MessageBoxCatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    texts << box->text();
                    box->done(answer);
                }
            }
        });
        m_timer.start();
    }

    QStringList texts;
    // The button pressed; Ok says No to a yes/no question.
    QMessageBox::StandardButton answer = QMessageBox::Ok;

private:
    QTimer m_timer;
};
