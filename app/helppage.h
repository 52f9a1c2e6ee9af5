#pragma once

#include <QList>
#include <QRect>
#include <QString>

// The help page, element by element, in page coordinates.
struct HelpElement
{
    enum Kind { Title, Picture, TextLine };
    Kind kind = Title;
    QPoint at{};
    QString text{};  // titles and text lines
    QString image{}; // pictures: resource path of the screenshot
    QSize size{};    // pictures: the size shown (the screenshot is stretched to it)
};

QList<HelpElement> helpPageElements();
// The help window is 710 wide; its vertical scroll bar takes the rest.
constexpr int kHelpPageWidth = 690;
// The page's size: every element fits, with a small margin.
QSize helpPageSize();
