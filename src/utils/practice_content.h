#pragma once
// The practice content for the screens: the run's one PracticeData. Every practice tab (Buy /
// Rent, the 30-day plan, the site audit) gets it from loadPracticeContent, so they all show the
// same document. That document is the one known when the run started: content that a refresh
// downloads during the run is used from the next start on, whichever tab is opened first.
#include <QFuture>
#include <functional>
#include <memory>
#include <string>

#include "engine/practice.h"

namespace vaastu {

// Gives the run's practice content. The first call waits for the run's document text (see
// setPracticeContentSource) and decodes it; later calls give the same instance, at once once
// it is there. A failure (unreadable or malformed content) gives null and caches nothing, so
// the next call tries again; the screens keep waiting meanwhile.
QFuture<std::shared_ptr<const PracticeData>> loadPracticeContent();

// Fixes where the run's document comes from: the text the future gives, once it has finished
// (the start-up sets it to the newest usable content as soon as the preferences are read).
// Without a source the packaged ":/assets/data/practice.json" is read.
void setPracticeContentSource(QFuture<std::string> text);

// The same with a reader function, called on a worker thread at the first load (tests); it may
// throw. An empty function restores the packaged asset.
void setPracticeContentReader(std::function<std::string()> reader);

}  // namespace vaastu
