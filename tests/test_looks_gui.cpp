#include "x11support.h"

#include "common/filechooser.h"
#include "common/messages.h"
#include "platform/alphawindow.h"
#include "platform/platform.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTreeView>

namespace {

int lightness(QRgb pixel)
{
    return (qRed(pixel) * 30 + qGreen(pixel) * 59 + qBlue(pixel) * 11) / 100;
}

template<typename T>
T *visibleTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

// How pictures, dialogs and boxes look on the real X server, with and
// without a compositing manager.
class TestLooksGui : public QObject
{
    Q_OBJECT

    // The window system as the program loads it.
    const std::unique_ptr<WindowSystem> m_system = WindowSystem::load();

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
    }

    // The launcher's hover glow is mostly partly transparent pixels. Where
    // nothing blends they must still show the glow's own light colours: the
    // server shows premultiplied colours as they are, a dark smudge.
    void glowIsLightWithAndWithoutCompositor_data()
    {
        QTest::addColumn<bool>("compositor");
        QTest::newRow("without a compositing manager") << false;
        QTest::newRow("with a compositing manager") << true;
    }

    void glowIsLightWithAndWithoutCompositor()
    {
        QFETCH(bool, compositor);
        QProcess picom;
        if (compositor) {
            picom.start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender")});
            QVERIFY2(picom.waitForStarted(), "picom did not start");
            QTRY_VERIFY_WITH_TIMEOUT(m_system->painting().hasCompositor(), 10000);
        } else {
            QVERIFY(!m_system->painting().hasCompositor());
        }
        // A light desktop behind the picture (a compositor paints its own).
        x11::run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("white")});
        const QImage hover = QImage(QStringLiteral(":/launcher/expanded-pointer.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!hover.isNull());
        const QRect place(QPoint(300, 200), hover.size());
        QTest::qWait(700); // until a compositor has painted the new desktop
        const QImage behind = x11::screenshot().copy(place);
        AlphaWindow window(m_system->painting());
        window.move(place.topLeft());
        window.showPicture(hover);
        window.show();
        QTRY_VERIFY(window.isVisible());
        QTest::qWait(compositor ? 1000 : 500);
        const QImage shot = x11::screenshot().copy(place);
        if (!qEnvironmentVariableIsEmpty("KETANG_SHOTS"))
        {
            shot.save(qEnvironmentVariable("KETANG_SHOTS") + QStringLiteral("/glow-%1.png").arg(compositor));
            behind.save(qEnvironmentVariable("KETANG_SHOTS") + QStringLiteral("/behind-%1.png").arg(compositor));
        }

        int glow = 0, dark = 0, off = 0;
        for (int y = 0; y < hover.height(); ++y) {
            for (int x = 0; x < hover.width(); ++x) {
                const QRgb pixel = hover.pixel(x, y);
                const int alpha = qAlpha(pixel);
                if (alpha == 0 || alpha > 200 || lightness(pixel) < 150)
                    continue; // not the glow: the figures and their outlines
                ++glow;
                const QRgb seen = shot.pixel(x, y);
                if (lightness(seen) < 120)
                    ++dark;
                // Blended over the desktop where a compositor runs; its own colour otherwise.
                const QRgb below = behind.pixel(x, y);
                const auto expect = [&](int channel, int under) { return compositor ? (channel * alpha + under * (255 - alpha)) / 255 : channel; };
                if (!x11::near(seen, qRgb(expect(qRed(pixel), qRed(below)), expect(qGreen(pixel), qGreen(below)), expect(qBlue(pixel), qBlue(below))), 24))
                    ++off;
            }
        }
        QVERIFY2(glow > 300, qPrintable(QString::number(glow)));
        QCOMPARE(dark, 0);
        QVERIFY2(off * 20 < glow, qPrintable(QStringLiteral("%1 of %2 glow pixels off").arg(off).arg(glow)));

        if (compositor) {
            picom.terminate();
            picom.waitForFinished(5000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_system->painting().hasCompositor(), 5000);
        }
    }

    // The file dialog's detailed view: sizes, types and dates in Chinese,
    // not "0 bytes", "Folder" and "13 Dec".
    void fileDialogListsInChinese()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("三年级")));
        QFile sheet(dir.filePath(QStringLiteral("名单.xls")));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.close();

        QStringList sizes, types, dates, headers;
        QTimer::singleShot(300, [&] {
            auto *dialog = visibleTopLevel<QFileDialog>();
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            dialog->setViewMode(QFileDialog::Detail);
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view);
            QAbstractItemModel *model = view->model();
            const QModelIndex root = view->rootIndex();
            QTRY_COMPARE(model->rowCount(root), 2);
            for (int section = 0; section < 4; ++section)
                headers << model->headerData(section, Qt::Horizontal).toString();
            for (int row = 0; row < 2; ++row) {
                sizes << model->index(row, 1, root).data().toString();
                types << model->index(row, 2, root).data().toString();
                dates << model->index(row, 3, root).data().toString();
            }
            dialog->reject();
        });
        QCOMPARE(chooseFileToOpen(nullptr, QStringLiteral("打开")), QString());
        QCOMPARE(headers, (QStringList{QStringLiteral("名称"), QStringLiteral("大小"), QStringLiteral("类型"), QStringLiteral("修改日期")}));
        sizes.sort();
        QCOMPARE(sizes, (QStringList{QString(), QStringLiteral("0 字节")}));
        types.sort();
        QCOMPARE(types, (QStringList{QStringLiteral("XLS 文件"), QStringLiteral("文件夹")}));
        const QRegularExpression chineseDate(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$"));
        for (const QString &date : dates)
            QVERIFY2(chineseDate.match(date).hasMatch(), qPrintable(date));
    }

    // A box with a short message still shows its title whole beside the
    // window manager's buttons.
    void messageBoxTitleFits()
    {
        int width = 0;
        QTimer::singleShot(300, [&] {
            auto *box = visibleTopLevel<QMessageBox>();
            QVERIFY(box);
            width = box->width();
            if (!qEnvironmentVariableIsEmpty("KETANG_SHOTS"))
                x11::screenshot().save(qEnvironmentVariable("KETANG_SHOTS") + QStringLiteral("/message.png"));
            box->accept();
        });
        showMessage(nullptr, QStringLiteral("好"));
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        titleFont.setPixelSize(qMax(titleFont.pixelSize(), 16));
        const int title = QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("课堂助手"));
        // Room for the title, three title bar buttons and the icon.
        QVERIFY2(width >= title + 3 * 24 + 40, qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(title)));
    }
};

QTEST_MAIN(TestLooksGui)
#include "test_looks_gui.moc"
