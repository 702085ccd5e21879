#include "utils/practice_content.h"

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QtConcurrent>
#include <mutex>
#include <stdexcept>

namespace vaastu {

namespace {

std::mutex& readerMutex() {
  static std::mutex m;
  return m;
}

std::function<std::string()>& readerSlot() {
  static std::function<std::string()> reader;
  return reader;
}

std::string readPackaged() {
  QFile f(QStringLiteral(":/assets/data/practice.json"));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("practice content missing");
  return f.readAll().toStdString();
}

std::function<std::string()> currentReader() {
  std::lock_guard lock(readerMutex());
  return readerSlot() ? readerSlot() : std::function<std::string()>(readPackaged);
}

}  // namespace

void setPracticeContentReader(std::function<std::string()> reader) {
  std::lock_guard lock(readerMutex());
  readerSlot() = std::move(reader);
}

QFuture<std::shared_ptr<const PracticeData>> loadPracticeContent() {
  if (auto have = PracticeData::cached()) return QtFuture::makeReadyFuture(std::move(have));
  // Reading runs on a worker; decoding and caching happen on the calling thread, which owns
  // the cache.
  const auto reader = currentReader();
  QFuture<std::string> text = QtConcurrent::run([reader]() -> std::string {
    try {
      return reader();
    } catch (...) {
      return {};
    }
  });
  QObject* context = QCoreApplication::instance();
  return text.then(context, [](const std::string& content) -> std::shared_ptr<const PracticeData> {
    if (content.empty()) return nullptr;
    try {
      return PracticeData::load([&content] { return content; });
    } catch (const std::exception&) {
      return nullptr;
    }
  });
}

}  // namespace vaastu
