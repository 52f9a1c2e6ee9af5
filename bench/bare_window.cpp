// The yardstick for start-up time: a bare frameless Qt window.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.resize(80, 104);
    window.move(1770, 900);
    window.show();
    return app.exec();
}
