/*
 * Supplies the practice engine tests with a small content document in the practice schema and a
 * reader for the shipped practice.json under the source assets. Tests take a fresh copy of the
 * small document, edit one value and build PracticeData from it, so the values here fix the
 * expected scores and bands in the scoring tests.
 */
#pragma once
// Small practice documents for the practice engine tests, and the shipped one.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/build_info.h"
#include "engine/json.h"

namespace vaastu::practice_test {

// A minimal document in the documented shape: two flat points, a three-step rating scale,
// three bands, one plan and an audit template.
inline Json smallDocument() {
  // Parsed on each call, so every caller gets its own copy and edits never carry over between
  // tests. The ratings run 2, 1 and 0, so a good rating earns twice the weight and a poor one
  // earns nothing.
  return Json::parse(R"({
    "checklist": {
      "flat": [
        {"key": "door", "text": "Door faces east", "hint": "", "weight": 3, "tenant": true, "fixable": false},
        {"key": "kitchen", "text": "Kitchen in the south-east", "hint": "Fire", "weight": 2, "tenant": false, "fixable": true},
        {"key": "light", "text": "Light from the north", "hint": "", "weight": 1, "tenant": false, "fixable": false}
      ],
      "plot": [
        {"key": "shape", "text": "Square plot", "hint": "", "weight": 3, "tenant": false, "fixable": false}
      ]
    },
    "ratings": [
      {"key": "good", "label": "Good", "points": 2},
      {"key": "fair", "label": "Fair", "points": 1},
      {"key": "poor", "label": "Poor", "points": 0}
    ],
    "bands": [
      {"label": "Great", "min": 75, "advice": "Go ahead."},
      {"label": "Fine", "min": 50, "advice": "Small fixes."},
      {"label": "Weak", "min": 0, "advice": "Keep looking."}
    ],
    "essentials": ["Clear title", 7],
    "due_diligence": ["Visit twice"],
    "perspective": "Vaastu is one lens.",
    "rental_note": "Renting.",
    "plans": {
      "home": {
        "title": "Home plan",
        "intro": "Small steps.",
        "weeks": [
          {"title": "W1", "tasks": ["a", "b"]},
          {"title": "W2", "tasks": ["c"]}
        ],
        "diary": [{"key": "sleep", "label": "Sleep", "kind": "scale"}]
      }
    },
    "audit": {
      "stages": [{"key": "s1", "title": "Stage", "text": "Do it"}],
      "property_types": ["Home", "Shop"],
      "concerns": ["Health"],
      "intake": [{"key": "goal", "q": "Goal?"}],
      "document": ["Plan"],
      "zones": ["N", "NE", "C"],
      "zone_names": {"N": "North", "NE": "North-east", "C": "Centre"},
      "tips": ["Tip"],
      "impact": [{"key": "high", "label": "High impact"}],
      "action_when": {"High": "Now", "Medium": "Soon", "Low": "Later"}
    }
  })");
}

inline std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged; a path that cannot be opened throws nothing and yields
  // an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string shippedContentText() {
  // Joins sourceAssetsDir() with data/practice.json.
  return readFile(sourceAssetsDir() + "/data/practice.json");
}

}  // namespace vaastu::practice_test
