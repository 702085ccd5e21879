// A practice content document, as a downloaded one is checked before it is kept and as the
// screens decode it.
#include <exception>
#include <optional>

#include "engine/practice.h"
#include "engine/practice_scoring.h"
#include "fuzz_qt.h"
#include "suite/tavo_content.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::text(data, size);
  if (!usablePracticeContent(text)) return 0;
  std::optional<PracticeData> content;
  try {
    content.emplace(PracticeData::fromText(text));
  } catch (const std::exception&) {
    __builtin_trap();  // a document found usable must decode
  }
  // What the Buy / Rent tab and the plans read of it.
  for (const std::string& kind : content->checklistKinds()) {
    TextMap ratings;
    for (const ChecklistPoint& point : content->checklist(kind))
      for (const Rating& rating : content->ratings()) ratings[point.key] = rating.key;
    for (const bool renting : {false, true}) {
      try {
        const ChecklistScore score = checklistScore(*content, kind, ratings, renting);
        if (score.score) (void)scoreBandLabel(*content, *score.score);
      } catch (const PracticeError&) {
        // Shown as a score that cannot be computed.
      }
    }
  }
  for (const std::string& key : content->planKeys()) (void)content->plan(key)->taskCount();
  return 0;
}
