#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow frame;
  frame.setWindowTitle("SNES Corvidforgeworks Development Kit");
  frame.setFixedSize(640, 70);
  frame.show();
  return app.exec();
}
