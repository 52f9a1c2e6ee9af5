#pragma once

#include "inkpage.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QRegion>

#include <array>
#include <memory>
#include <optional>

class QPainter;

// What the ink lies on: the frozen screen, or a blank board in its place.
enum class Board { Screen, White, Black };

// The ink of every page and the page on show; what the overlay keeps for a
// while after it closes.
struct InkPages
{
    std::array<std::unique_ptr<InkPage>, 3> pages;
    Board board = Board::Screen;
};

// A shape that follows the mouse until the stroke ends: a line, or the
// ellipse or rectangle with corners `from` and `to`.
struct RubberBand
{
    enum class Kind { Line, Ellipse, Rectangle };
    Kind kind = Kind::Line;
    QPen pen;
    QBrush brush;
    QPoint from;
    QPoint to;
};

// The picture the teacher draws on: ink over a background (a snapshot of
// the screen, or a board), with at most one rubber band floating over it.
// Every change returns the area that now looks different, so that a window
// repaints only that: a rubber band is erased by repainting the picture
// under it, never by copying the whole picture back.
//
// Each board has its own ink and its own undo history. Everything drawn
// between beginAction() and endAction() is one step to undo; a change made
// outside an action is a step of its own.
class DrawingCanvas
{
public:
    // A new snapshot of the screen: the screen page is shown, all ink is gone.
    // A snapshot with more than one pixel per logical pixel keeps them all:
    // the ink is drawn at that density too, while every coordinate and
    // area of the canvas stays logical.
    void setPicture(const QImage &screen);
    // What the page on show looks like: its background with its ink. Made
    // afresh on each call; windows paint the page straight from its parts.
    QImage picture() const;
    // The picture's area in logical pixels.
    QRect pictureRect() const;
    // The picture with the rubber band drawn in, as the window shows it.
    QImage composed() const;

    Board board() const { return m_board; }
    QRegion setBoard(Board board);
    // The colour ink of `color` is drawn in on `board`: ink that would
    // vanish into a board (black on the black board, white on the white
    // one) is drawn in the opposite colour.
    static QColor visibleInk(Board board, const QColor &color);

    void beginAction();
    void endAction();

    QRegion drawLine(const QPen &pen, QPoint from, QPoint to);
    // Takes the ink off `rect`: the background shows again.
    QRegion erase(const QRect &rect);
    // Text without a background, its top left corner at `topLeft`.
    QRegion drawText(QPoint topLeft, const QString &text, const QFont &font, const QColor &color);
    // Takes all ink off the page on show.
    QRegion clearInk();

    bool canUndo() const;
    bool canRedo() const;
    QRegion undo();
    QRegion redo();
    // Bytes held by the histories of all pages.
    qint64 historyBytes() const;

    // No page has any ink.
    bool isBlank() const;
    // Hands over every page's ink and history; the canvas shows the bare
    // screen afterwards.
    InkPages takePages();
    // Puts pages taken before back (over the current snapshot), if they
    // fit the screen.
    QRegion restorePages(InkPages pages);

    QRegion setRubberBand(const RubberBand &band);
    QRegion clearRubberBand();
    // Draws the rubber band into the ink, where it stays.
    QRegion commitRubberBand();
    const std::optional<RubberBand> &rubberBand() const { return m_band; }

    // Paints what lies in `area`: the picture and the rubber band over it.
    void paint(QPainter &painter, const QRegion &area) const;

    // The pixels a rubber band covers, generously: along a line or an
    // outline only a band as wide as the pen, a filled shape whole.
    static QRegion area(const RubberBand &band);
    static QRegion lineArea(QPoint from, QPoint to, int penWidth);

private:
    static void draw(QPainter &painter, const RubberBand &band);
    InkPage *page() const { return m_pages.pages[int(m_board)].get(); }
    InkPage &pageToDrawOn();
    // Opens the ink of `area` for painting.
    QImage &inkFor(const QRegion &area);
    // Logical areas and the pixels of the pictures they cover.
    QRect toPixels(const QRect &area) const;
    QRegion toPixels(const QRegion &area) const;
    QRegion toLogical(const QRegion &pixels) const;
    // Draws the pixels `pixels` of `image` at their place in logical `painter`.
    void drawPixels(QPainter &painter, const QImage &image, const QRect &pixels) const;
    // Paints the page's background and its ink in `pixels`.
    void paintPixels(QPainter &painter, const QRect &pixels) const;

    QImage m_screen;
    qreal m_ratio = 1.0;
    Board m_board = Board::Screen;
    InkPages m_pages;
    bool m_actionOpen = false;
    std::optional<RubberBand> m_band;
};
