/*
 * Maps a key and its modifiers to a drawing command, and builds the help and hint texts that name
 * those keys.
 */
#include "drawingkeys.h"

DrawingKey drawingKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag only says where a key sits.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Z: return DrawingKey::Undo;
        case Qt::Key_Y: return DrawingKey::Redo;
        case Qt::Key_S: return DrawingKey::Save;
        default: return DrawingKey::None;
        }
    }
    // Ctrl+Shift+Z is a second way to redo; any other key with these modifiers does nothing.
    if (held == (Qt::ControlModifier | Qt::ShiftModifier))
        return key == Qt::Key_Z ? DrawingKey::Redo : DrawingKey::None;
    // Any other mix of modifiers, including Alt or Shift alone, selects no command.
    if (held != Qt::NoModifier)
        return DrawingKey::None;
    switch (key) {
    case Qt::Key_Delete: return DrawingKey::ClearInk;
    case Qt::Key_W: return DrawingKey::WhiteBoard;
    case Qt::Key_K: return DrawingKey::BlackBoard;
    default: return DrawingKey::None;
    }
}

QStringList drawingKeyList()
{
    return {QStringLiteral("Ctrl+Z 撤销"), QStringLiteral("Ctrl+Y 重做"), QStringLiteral("Delete 清除笔迹"),
            QStringLiteral("Ctrl+S 保存图片"), QStringLiteral("W 白板"), QStringLiteral("K 黑板"),
            QStringLiteral("右键或 Esc 退出")};
}

QString drawingKeysHelp()
{
    // The entries are joined with a full-width Chinese comma.
    return drawingKeyList().join(QStringLiteral("，"));
}

QString drawingOpeningHint()
{
    return QStringLiteral("右键或 Esc 退出，Ctrl+Z 撤销");
}
