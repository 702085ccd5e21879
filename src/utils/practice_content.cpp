#include "utils/practice_content.h"

#include <QCoreApplication>
#include <QFile>
#include <QtConcurrent>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace vaastu {

namespace {

struct Source {
  std::optional<QFuture<std::string>> text;
  std::function<std::string()> reader;
};

std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}

Source& sourceSlot() {
  static Source source;
  return source;
}

std::string readPackaged() {
  QFile f(QStringLiteral(":/assets/data/practice.json"));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("practice content missing");
  return f.readAll().toStdString();
}

Source currentSource() {
  std::lock_guard lock(sourceMutex());
  return sourceSlot();
}

// The run's document text; "" when it cannot be read.
QFuture<std::string> documentText() {
  const Source source = currentSource();
  // A source given up on (its run ended before the preferences were read) counts as none.
  if (source.text && !source.text->isCanceled()) return *source.text;
  const auto reader = source.reader ? source.reader : std::function<std::string()>(readPackaged);
  return QtConcurrent::run([reader]() -> std::string {
    try {
      return reader();
    } catch (...) {
      return {};
    }
  });
}

}  // namespace

void setPracticeContentSource(QFuture<std::string> text) {
  std::lock_guard lock(sourceMutex());
  sourceSlot() = Source{std::move(text), {}};
}

void setPracticeContentReader(std::function<std::string()> reader) {
  std::lock_guard lock(sourceMutex());
  sourceSlot() = Source{std::nullopt, std::move(reader)};
}

QFuture<std::shared_ptr<const PracticeData>> loadPracticeContent() {
  if (auto have = PracticeData::cached()) return QtFuture::makeReadyFuture(std::move(have));
  // Reading may run on a worker; decoding and caching happen on the calling thread, which owns
  // the cache.
  QObject* context = QCoreApplication::instance();
  return documentText().then(context,
                             [](const std::string& content) -> std::shared_ptr<const PracticeData> {
                               if (content.empty()) return nullptr;
                               try {
                                 return PracticeData::load([&content] { return content; });
                               } catch (const std::exception&) {
                                 return nullptr;
                               }
                             });
}

}  // namespace vaastu
