// The floor of a Qt Widgets program's start: a window with one label, nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello, world"));
    window.setWindowTitle(QStringLiteral("Hello"));
    window.resize(940, 587);
    window.show();
    return app.exec();
}
