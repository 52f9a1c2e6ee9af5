#pragma once

#include "firstshow.h"

#include <QLabel>
#include <QRect>
#include <QWidget>

// Helpers for windows whose controls stand at fixed pixel positions.

// Names a control and puts it at its place in its parent.
template <typename Control>
Control *place(Control *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// A label of plain text whose top left corner stands at `at`.
inline QLabel *label(QWidget *parent, const char *name, const char *text, QPoint at)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    atFirstShow(label, [label] { label->adjustSize(); });
    return label;
}
