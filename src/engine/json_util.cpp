/*
 * Reads JSON text into the ordered Json type through nlohmann's SAX parser, within byte and depth
 * bounds, and gives lenient readers for text forms and object members. parseJsonLimited checks the
 * size first, then drives LimitedBuilder. The builder keeps a stack of open containers and adds
 * each finished value to the container on top; when the stack is empty, that value becomes the
 * root. A false return from any event stops the parse, and the tooDeep flag then separates a depth
 * refusal from invalid text.
 */
#include "engine/json_util.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace vaastu {

namespace {

// Builds the value from the parser's events. nlohmann's own builder inserts each member
// through the ordered map's linear search (quadratic in an object's size); here an object's
// members are appended and duplicates found through an index kept while the object is open.
class LimitedBuilder : public JsonSaxTypes {
 public:
  explicit LimitedBuilder(int maxDepth) : _maxDepth(maxDepth) {}

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
  bool string(string_t& v) { return put(Json(std::move(v))); }
  bool binary(binary_t&) { return false; }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool key(string_t& k) {
    // The key waits in the open object's entry until the value's event arrives and put consumes
    // it.
    _stack.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  bool tooDeep() const { return _tooDeep; }
  Json take() { return std::move(_root); }

 private:
  struct Open {
    Json value;
    std::string key;
    std::unordered_map<std::string, std::size_t> index;
  };

  bool open(Json container) {
    // The check comes before the push, so with maxDepth 64 the 65th nested container is refused
    // before it is built; scalars never count toward the depth.
    if (static_cast<int>(_stack.size()) >= _maxDepth) {
      _tooDeep = true;
      return false;
    }
    _stack.push_back(Open{std::move(container), {}, {}});
    return true;
  }

  bool close() {
    // The finished container is moved out before its entry is popped, then handed to its parent
    // like any scalar.
    Json done = std::move(_stack.back().value);
    _stack.pop_back();
    return put(std::move(done));
  }

  bool put(Json value) {
    // An empty stack means this value is the whole document.
    if (_stack.empty()) {
      _root = std::move(value);
      return true;
    }
    Open& top = _stack.back();
    if (top.value.is_array()) {
      top.value.get_ref<Json::array_t&>().push_back(std::move(value));
      return true;
    }
    // The ordered map is a vector of members: appended to, and reached by position, as one.
    using Members = std::vector<std::pair<const std::string, Json>>;
    Members& members = top.value.get_ref<Json::object_t&>();
    // The index maps each key to its member's position, so {"a":1,"b":2,"a":3} gives a=3, still
    // placed before b.
    const auto [it, fresh] = top.index.try_emplace(top.key, members.size());
    if (fresh)
      members.emplace_back(std::move(top.key), std::move(value));
    else
      members[it->second].second = std::move(value);
    return true;
  }

  int _maxDepth;
  bool _tooDeep = false;
  std::vector<Open> _stack;
  Json _root;
};

}  // namespace

std::optional<Json> parseJsonLimited(std::string_view text, JsonLimits limits, JsonRefusal* why) {
  auto refuse = [why](JsonRefusal reason) -> std::optional<Json> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) *why = JsonRefusal::None;
  if (text.size() > limits.maxBytes) return refuse(JsonRefusal::TooLarge);
  LimitedBuilder builder(limits.maxDepth);
  bool ok = false;
  try {
    // strict makes text after the first value an error; library exceptions become an ordinary
    // refusal.
    ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                         /*strict=*/true, /*ignore_comments=*/false);
  } catch (const Json::exception&) {
    ok = false;
  }
  if (!ok) return refuse(builder.tooDeep() ? JsonRefusal::TooDeep : JsonRefusal::Invalid);
  return builder.take();
}

std::string jsonText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return dumpJson(value);
}

std::string dumpJson(const Json& value) {
  // Indent -1 gives compact output; replace substitutes U+FFFD for invalid UTF-8 instead of
  // throwing.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json& jsonMember(const Json& object, std::string_view key) {
  // The static null outlives every call, so the reference returned for a miss stays valid.
  static const Json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

std::string jsonMemberText(const Json& object, std::string_view key, std::string_view fallback) {
  const Json& value = jsonMember(object, key);
  // A present non-null member goes through jsonText, so false gives "false", not the fallback.
  return value.is_null() ? std::string(fallback) : jsonText(value);
}

}  // namespace vaastu
