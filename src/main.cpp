// Program entry: wires the layers together; start-up itself lives in the shell.
#include <QApplication>

#include "shell/startup.h"

int main(int argc, char** argv) {
  vaastu::beforeApplication(argc, argv);
  QApplication app(argc, argv);
  return vaastu::runApplication(app);
}
