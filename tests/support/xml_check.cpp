#include "tests/support/xml_check.h"

#include <cctype>
#include <set>
#include <vector>

namespace {

class Checker {
 public:
  explicit Checker(const std::string& xml) : s_(xml) {}

  // Comments and end tags are tried before the plain '<' branch, which would match them too. A
  // doctype or CDATA section has no branch of its own: start_tag() finds no name after the '<' and
  // reports a bad start tag.
  std::string run() {
    for (std::size_t i = 0; i < s_.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s_[i]);
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c > 0x7F) return at(i, "a byte XML cannot carry here");
    }
    bool root_seen = false;
    std::vector<std::string> open;
    while (p_ < s_.size()) {
      if (starts("<!--")) {
        if (!comment()) return error_;
      } else if (starts("</")) {
        std::size_t start = p_;
        p_ += 2;
        std::string name = read_name();
        skip_space();
        if (name.empty() || !eat('>')) return at(start, "a bad end tag");
        // Only the innermost open element may end: with b open inside a, an end tag for a is
        // refused because b is on top of the stack.
        if (open.empty() || open.back() != name) return at(start, "an end tag that closes nothing open: " + name);
        open.pop_back();
      } else if (starts("<")) {
        std::size_t start = p_;
        if (open.empty() && root_seen) return at(start, "a second root element");
        bool empty = false;
        std::string name;
        if (!start_tag(&name, &empty)) return error_;
        root_seen = true;
        // An element closed in its own tag is not stacked, but root_seen is set, so another
        // element after such a root is still refused.
        if (!empty) open.push_back(name);
      } else {
        std::size_t start = p_;
        while (p_ < s_.size() && s_[p_] != '<') {
          if (s_[p_] == '&' && !reference()) return error_;
          if (s_[p_] != '&') ++p_;
        }
        if (open.empty()) {
          for (std::size_t i = start; i < p_; ++i)
            if (!std::isspace(static_cast<unsigned char>(s_[i]))) return at(i, "text outside the root element");
        }
      }
    }
    if (!open.empty()) return at(p_, "element not closed: " + open.back());
    if (!root_seen) return at(0, "no root element");
    return "";
  }

 private:
  bool starts(const char* text) const { return s_.compare(p_, std::char_traits<char>::length(text), text) == 0; }
  bool eat(char c) {
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void skip_space() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  // Quotes up to 20 bytes before the place and 40 from it on. The message is never empty, so the
  // bool helpers write at(...).empty() to record the error and return false in one expression.
  std::string at(std::size_t where, const std::string& what) {
    error_ = what + " at byte " + std::to_string(where) + ": \"" + s_.substr(where > 20 ? where - 20 : 0, 60) + "\"";
    return error_;
  }
  // Returns an empty string and leaves the cursor alone when no name starts here; callers treat
  // that as the error.
  std::string read_name() {
    std::size_t start = p_;
    auto first = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; };
    auto rest = [&](char c) { return first(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-'; };
    if (p_ < s_.size() && first(s_[p_])) {
      ++p_;
      while (p_ < s_.size() && rest(s_[p_])) ++p_;
    }
    return s_.substr(start, p_ - start);
  }
  bool comment() {
    std::size_t start = p_;
    p_ += 4;
    // The search starts behind the opening four characters, so their own dashes cannot close the
    // comment.
    std::size_t end = s_.find("--", p_);
    if (end == std::string::npos) return at(start, "an unclosed comment").empty();
    if (end + 2 >= s_.size() || s_[end + 2] != '>') return at(end, "\"--\" inside a comment").empty();
    if (end > p_ && s_[end - 1] == '-') return at(end, "a comment ending in \"-\"").empty();
    p_ = end + 3;
    return true;
  }
  bool reference() {
    std::size_t start = p_;
    std::size_t end = s_.find(';', p_);
    // The limit keeps a stray '&' from pairing with a semicolon far behind it.
    if (end == std::string::npos || end - p_ > 10) return at(start, "a bad reference").empty();
    std::string ref = s_.substr(p_ + 1, end - p_ - 1);
    static const std::set<std::string> kNamed = {"lt", "gt", "amp", "quot", "apos"};
    bool ok = kNamed.count(ref) > 0;
    if (!ok && ref.size() > 2 && ref[0] == '#' && (ref[1] == 'x' || ref[1] == 'X')) {
      unsigned long v = std::stoul(ref.substr(2), nullptr, 16);
      ok = ref.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos &&
           (v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) || (v >= 0xE000 && v <= 0xFFFD));
    }
    if (!ok) return at(start, "a bad reference").empty();
    p_ = end + 1;
    return true;
  }
  bool start_tag(std::string* name, bool* empty) {
    std::size_t start = p_;
    ++p_;
    *name = read_name();
    if (name->empty()) return at(start, "a bad start tag").empty();
    std::set<std::string> attributes;
    for (;;) {
      std::size_t before = p_;
      skip_space();
      if (eat('>')) return true;
      if (starts("/>")) {
        p_ += 2;
        *empty = true;
        return true;
      }
      // Checked after both tag ends, so a blank is optional before those but required between a
      // value and the next attribute.
      if (p_ == before) return at(p_, "no space before an attribute").empty();
      std::string attribute = read_name();
      if (attribute.empty()) return at(p_, "a bad attribute name").empty();
      if (!attributes.insert(attribute).second) return at(p_, "a repeated attribute: " + attribute).empty();
      skip_space();
      if (!eat('=')) return at(p_, "an attribute without a value").empty();
      skip_space();
      if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) return at(p_, "an unquoted value").empty();
      char quote = s_[p_++];
      while (p_ < s_.size() && s_[p_] != quote) {
        if (s_[p_] == '<') return at(p_, "'<' in an attribute value").empty();
        if (s_[p_] == '&') {
          if (!reference()) return false;
        } else {
          ++p_;
        }
      }
      if (!eat(quote)) return at(start, "an unclosed attribute value").empty();
    }
  }

  // Refers to the caller's string, which must outlive the checker.
  const std::string& s_;
  std::size_t p_ = 0;
  std::string error_;
};

}  // namespace

std::string check_well_formed(const std::string& xml) { return Checker(xml).run(); }
