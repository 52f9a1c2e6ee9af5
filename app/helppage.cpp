/*
 * Lists the help page's elements with fixed page coordinates, and gives the page's fixed size.
 * Most entries come from a fixed list; the drawing keys come from drawingKeyList() at call time.
 * HelpWindow::buildPage turns each element into a label placed at its point.
 */
#include "helppage.h"

#include "drawing/drawingkeys.h"

QList<HelpElement> helpPageElements()
{
    // Titles and text lines keep their UTF-8 text; a picture turns its name into the resource path
    // ":/help/<name>.jpg" and keeps the size it is stretched to.
    auto title = [](int x, int y, const char *text) {
        return HelpElement{.kind = HelpElement::Title, .at = {x, y}, .text = QString::fromUtf8(text)};
    };
    auto picture = [](int x, int y, int w, int h, const char *name) {
        return HelpElement{.kind = HelpElement::Picture, .at = {x, y}, .image = QStringLiteral(":/help/%1.jpg").arg(QLatin1String(name)), .size = {w, h}};
    };
    auto line = [](int x, int y, const char *text) {
        return HelpElement{.kind = HelpElement::TextLine, .at = {x, y}, .text = QString::fromUtf8(text)};
    };
    // The list is not sorted by position: each label is moved to its own point. The order only
    // decides which label is created later, and so drawn on top where two overlap.
    QList<HelpElement> elements{
        title(8, 17, "一、主界面介绍"),
        picture(8, 42, 676, 240, "shot_launcher"),
        title(8, 312, "一、教鞭的选择和使用"),
        title(425, 328, "两种不同类型的比较教鞭"),
        picture(14, 338, 213, 320, "shot_pointer_menu"),
        title(465, 357, "点击右键退出涂鸦"),
        title(265, 360, "教鞭的设置"),
        picture(448, 388, 208, 268, "shot_doodle"),
        picture(233, 402, 192, 216, "shot_pointer_settings"),
        title(29, 664, "二、点名功能（编辑好名单后就可以使用点名功能了）"),
        picture(136, 690, 301, 362, "shot_rollcall"),
        title(411, 1054, "四、倒计时的使用"),
        title(8, 1056, "三、表情的使用，还有动画表情哦"),
        picture(24, 1086, 368, 625, "shot_emoticons"),
        picture(396, 1086, 294, 490, "shot_countdown"),
        title(29, 1713, "五、鼓励语音的使用"),
        picture(319, 1744, 371, 266, "shot_encouragement_settings"),
        picture(29, 1744, 273, 331, "shot_encouragement_menu"),
        title(22, 2087, "六、画图"),
        picture(29, 2116, 439, 345, "shot_drawing"),
        title(22, 2470, "七、探照灯"),
        picture(29, 2505, 489, 462, "shot_searchlight"),
        line(526, 2529, "具有两种探照灯"),
        line(526, 2560, "类型，点击左键"),
        line(526, 2590, "进行切换。"),
        line(526, 2621, "转动鼠标滚轮"),
        line(526, 2651, "可设置探照灯大小"),
    };
    // Beside the drawing's picture, the keys of the drawing overlay.
    elements << title(482, 2124, "画图时的按键");
    // The key lines start 36 pixels below their title and are 30 apart: the first at y 2160, the
    // third at 2220.
    int y = 2160;
    for (const QString &key : drawingKeyList()) {
        elements << HelpElement{.kind = HelpElement::TextLine, .at = {482, y}, .text = key};
        y += 30;
    }
    return elements;
}

// The height is a fixed number, not measured from the elements: an element placed lower than 3136
// would be cut off.
QSize helpPageSize()
{
    // As wide as the window leaves beside its scroll bar, so that nothing
    // runs under the bar or needs scrolling sideways; the line naming the
    // data folder, under the contact block, ends at y 3121.
    return {kHelpPageWidth, 3136};
}
