#pragma once
// Helpers shared by the UI tests (the waiting helpers come from the test-support library).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QThread>
#include <string>

#include "engine/i18n.h"
#include "support/qt_wait.h"

namespace vaastu::uitest {

using testing::settle;
using testing::waitFor;
using testing::waitUntil;

// The packaged catalogue, read from the compiled-in resources.
inline std::string packagedCatalogue() {
  QFile f(QStringLiteral(":/assets/i18n.json"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

}  // namespace vaastu::uitest
