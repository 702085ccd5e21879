#pragma once
// The practice content for the screens: the run's one PracticeData, read from the packaged
// asset the first time it is asked for and kept for the rest of the run.
#include <QFuture>
#include <functional>
#include <memory>
#include <string>

#include "engine/practice.h"

namespace vaastu {

// Gives the run's practice content. The first call reads the document on a worker thread and
// decodes it on this one; later calls give the same instance, at once once it is there. A
// failure (unreadable or malformed content) gives null and caches nothing, so the next call
// tries again; the screens keep waiting meanwhile.
QFuture<std::shared_ptr<const PracticeData>> loadPracticeContent();

// Where the document's text comes from: the packaged ":/assets/data/practice.json" unless a
// reader is set (the suite link's content lookup, tests). The reader may run on a worker
// thread and may throw. An empty function restores the packaged asset.
void setPracticeContentReader(std::function<std::string()> reader);

}  // namespace vaastu
