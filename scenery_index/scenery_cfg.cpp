#include "scenery_index/scenery_cfg.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <optional>

#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

// Code points of bytes 0x80 to 0x9F in code page 1252; 0 where the code
// page has no character (the byte is then kept as U+FFFD).
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at the start of `text`
// (no overlong forms, no surrogates) and its code point; 0 when there is
// none.
std::size_t utf8_sequence(std::string_view text, std::uint32_t& cp) {
  if (text.empty()) return 0;
  auto b = static_cast<unsigned char>(text[0]);
  std::size_t n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 9;
  if (n == 9 || (n == 1 && b < 0xC2) || (n == 3 && b > 0xF4)) return 0;
  if (n > text.size() - 1) return 0;
  cp = n == 0 ? b : b & (0x3F >> n);
  for (std::size_t k = 1; k <= n; ++k) {
    auto c = static_cast<unsigned char>(text[k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3F);
  }
  if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n + 1;
}

// True when `text` is well-formed UTF-8.
bool is_utf8(std::string_view text) {
  std::uint32_t cp = 0;
  for (std::size_t i = 0, n = 0; i < text.size(); i += n)
    if ((n = utf8_sequence(text.substr(i), cp)) == 0) return false;
  return true;
}

// UTF-16 after its byte-order mark, as UTF-8.  A lone surrogate and an odd
// last byte become U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
  auto unit = [&](std::size_t i) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(big_endian ? a << 8 | b : b << 8 | a);
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; bytes.size() - i >= 2; i += 2) {
    std::uint32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && bytes.size() - i >= 4 && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
      i += 2;
    } else {
      append_utf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
  }
  if (i < bytes.size()) append_utf8(out, 0xFFFD);
  return out;
}

// UTF-16 written without its byte-order mark: the first two characters are
// ASCII, each with a zero byte, which no line of a text file in a code page
// holds.  Returns 'L' or 'B' for the byte order, 0 when it is not.
char utf16_without_mark(std::string_view text) {
  if (text.size() < 4) return 0;
  auto ascii = [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; };
  if (ascii(text[0]) && text[1] == 0 && ascii(text[2]) && text[3] == 0) return 'L';
  if (text[0] == 0 && ascii(text[1]) && text[2] == 0 && ascii(text[3])) return 'B';
  return 0;
}

// The whole file as UTF-8: after a UTF-16 byte-order mark UTF-16, after a
// UTF-8 one UTF-8, UTF-16 when it plainly is one without its mark, else
// UTF-8 when valid and code page 1252 when not.
std::string text_as_utf8(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE") return utf16_to_utf8(text.substr(2), false);
  if (text.substr(0, 2) == "\xFE\xFF") return utf16_to_utf8(text.substr(2), true);
  if (char order = utf16_without_mark(text)) return utf16_to_utf8(text, order == 'B');
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text = text.substr(3);
  return cp1252_to_utf8(text);
}

// One character of a diagnostic: a control character (C0, DEL, C1) or a
// byte that is not UTF-8 as \xHH (\u0085 for C1), others as they are.
void append_readable(std::string& out, std::string_view character) {
  std::uint32_t cp = 0;
  const std::size_t n = utf8_sequence(character, cp);
  char code[8];
  if (n == 0) {
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(character[0]));
  } else if (cp < 0x20 || cp == 0x7F) {
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(cp));
  } else if (cp >= 0x80 && cp < 0xA0) {
    std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(cp));
  } else {
    out += character;
    return;
  }
  out += code;
}

struct Line {
  int number;
  std::string_view text;  // without the line end, trimmed
};

// Splits at line ends: CR LF, LF or CR alone, mixed as they come.
std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text = text.substr(next);
    lines.push_back({++number, trim(line)});
  }
  return lines;
}

// Without one pair of double or single quotes around it.
std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
    return trim(value.substr(1, value.size() - 2));
  return value;
}

// TRUE/FALSE in any case, also 1/0 and YES/NO.
std::optional<bool> parse_bool(std::string_view value) {
  static const struct {
    const char* word;
    bool value;
  } kWords[] = {{"true", true}, {"false", false}, {"1", true}, {"0", false}, {"yes", true}, {"no", false}};
  for (const auto& w : kWords)
    if (iequals(value, w.word)) return w.value;
  return std::nullopt;
}

// A whole number, with an optional sign, as an int.
enum class Whole { number, not_one, out_of_range };
constexpr const char* kOutOfRange = "out of range (-2147483648 to 2147483647)";

Whole parse_whole(std::string_view value, int& n) {
  if (value.size() > 1 && value.front() == '+' && value[1] != '-') value.remove_prefix(1);
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || end != value.data() + value.size()) return Whole::not_one;
  return ec == std::errc{} ? Whole::number : Whole::out_of_range;
}

std::optional<double> parse_number(std::string_view value) {
  // from_chars for double wants no leading '+'.
  if (value.empty() || value.front() == '+') return std::nullopt;
  double d = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), d);
  if (ec != std::errc{} || end != value.data() + value.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Splits at runs of blanks.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!(text = trim(text)).empty()) {
    std::size_t end = text.find_first_of(" \t");
    out.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  return out;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    std::size_t end = text.find(sep);
    out.push_back(trim(text.substr(0, end)));
    if (end == std::string_view::npos) return out;
    text = text.substr(end + 1);
  }
}

class Parser {
 public:
  SceneryCfg run(std::string_view text) {
    for (const Line& line : split_lines(text)) take(line);
    finish_area();
    return std::move(cfg_);
  }

 private:
  enum class Section { none, general, area, other };

  void note(int line, std::string reason) { cfg_.diagnostics.push_back({line, std::move(reason)}); }

  void take(const Line& line) {
    if (line.text.empty() || line.text.front() == ';') return;
    if (line.text.front() == '[') return open_section(line);
    std::size_t eq = line.text.find('=');
    if (eq == std::string_view::npos) return note(line.number, "not a section header nor a key=value line; ignored");
    std::string_view key = trim(line.text.substr(0, eq));
    std::string_view value = unquote(trim(line.text.substr(eq + 1)));
    if (key.empty()) return note(line.number, "a value without a key; ignored");
    switch (section_) {
      case Section::none: return note(line.number, "a key before any section; ignored");
      case Section::general: return take_general(line.number, key, value);
      case Section::area: return take_area(line.number, key, value);
      case Section::other: return;
    }
  }

  void open_section(const Line& line) {
    finish_area();
    if (line.text.back() != ']') {
      section_ = Section::other;
      return note(line.number, "a section header without its closing ']'; the section is ignored");
    }
    std::string_view name = trim(line.text.substr(1, line.text.size() - 2));
    if (iequals(name, "general")) {
      section_ = Section::general;
      return;
    }
    if (name.size() > 5 && iequals(name.substr(0, 5), "area.")) {
      int number = 0;
      Whole whole = parse_whole(trim(name.substr(5)), number);
      if (whole != Whole::number) {
        section_ = Section::other;
        return note(line.number, "the area number in [" + readable_value(name) + "] is " +
                                     (whole == Whole::out_of_range ? kOutOfRange : "not a number") +
                                     "; the section is ignored");
      }
      section_ = Section::area;
      area_ = CfgArea{};
      area_.line = line.number;
      area_.number = number;
      seen_.clear();
      return;
    }
    // Other sections are the business of other programs.
    section_ = Section::other;
  }

  void take_general(int, std::string_view key, std::string_view value) {
    if (iequals(key, "title")) cfg_.title = std::string(value);
    if (iequals(key, "description")) cfg_.description = std::string(value);
  }

  // A key given twice in one area: the later value is used, as a reader
  // of INI files usually does, and the earlier line is named.
  bool first_time(int line, std::string_view key) {
    std::string lower = to_lower(key);
    auto [it, fresh] = seen_.emplace(lower, line);
    if (!fresh) {
      note(line, readable_value(key) + " given again (first at line " + std::to_string(it->second) +
                     "); this later value is used");
      it->second = line;
    }
    return fresh;
  }

  void take_area(int line, std::string_view key, std::string_view value) {
    // Exclude= and numbered ones, Exclude.2= ...
    if (iequals(key, "exclude") || (key.size() > 8 && iequals(key.substr(0, 8), "exclude.")))
      return take_exclude(line, value);
    if (iequals(key, "title")) {
      first_time(line, key);
      area_.title = std::string(value);
    } else if (iequals(key, "local")) {
      first_time(line, key);
      area_.local = std::string(value);
      has_local_ = !value.empty();
    } else if (iequals(key, "remote")) {
      first_time(line, key);
      area_.remote = std::string(value);
    } else if (iequals(key, "active") || iequals(key, "required")) {
      first_time(line, key);
      std::optional<bool> b = parse_bool(value);
      bool& field = iequals(key, "active") ? area_.active : area_.required;
      if (b) field = *b;
      else note(line, readable_value(key) + "=" + readable_value(value) + " is neither TRUE nor FALSE; taken as " +
                          (field ? "TRUE" : "FALSE"));
    } else if (iequals(key, "layer")) {
      first_time(line, key);
      int layer = 0;
      Whole whole = parse_whole(value, layer);
      if (whole == Whole::number) {
        area_.layer = layer;
        has_layer_ = true;
      } else {
        note(line, "Layer=" + readable_value(value) + " is " +
                       (whole == Whole::out_of_range ? kOutOfRange : "not a whole number") + "; ignored");
      }
    }
    // Texture_ID, Flatten.n and the rest do not concern the index.
  }

  void take_exclude(int line, std::string_view value) {
    std::vector<std::string_view> fields = split(value, ',');
    if (fields.size() < 4) return note(line, "Exclude= needs north, west, south and east; ignored");
    CfgExclude ex;
    ex.line = line;
    double* const targets[4] = {&ex.north_deg, &ex.west_deg, &ex.south_deg, &ex.east_deg};
    static const char* const kNames[4] = {"north latitude", "west longitude", "south latitude", "east longitude"};
    for (int i = 0; i < 4; ++i) {
      std::string why;
      if (!parse_cfg_coordinate(fields[static_cast<std::size_t>(i)], i % 2 == 0, *targets[i], why))
        return note(line, std::string("Exclude= ") + kNames[i] + " '" +
                              readable_value(fields[static_cast<std::size_t>(i)]) +
                              "': " + why + "; ignored");
    }
    if (ex.north_deg < ex.south_deg) return note(line, "Exclude= has its north edge below its south edge; ignored");
    for (std::size_t i = 4; i < fields.size(); ++i)
      if (!fields[i].empty()) ex.categories.push_back(to_lower(fields[i]));
    area_.excludes.push_back(std::move(ex));
  }

  void finish_area() {
    if (section_ != Section::area) return;
    section_ = Section::none;
    if (!has_local_) {
      note(area_.line, "[Area." + std::to_string(area_.number) + "] has no Local folder; the area is ignored");
    } else {
      if (!has_layer_) {
        area_.layer = area_.number;
        note(area_.line, "[Area." + std::to_string(area_.number) + "] has no Layer; its area number is taken as its layer");
      }
      report_repeated_number();
      cfg_.areas.push_back(std::move(area_));
    }
    area_ = CfgArea{};
    has_local_ = has_layer_ = false;
  }

  void report_repeated_number() {
    auto [it, fresh] = numbers_.emplace(area_.number, area_.line);
    if (!fresh)
      note(area_.line, "area number " + std::to_string(area_.number) + " is used again (first at line " +
                           std::to_string(it->second) + "); both areas are kept");
  }

  SceneryCfg cfg_;
  Section section_ = Section::none;
  CfgArea area_;
  bool has_local_ = false;
  bool has_layer_ = false;
  std::map<std::string, int> seen_;  // keys of the current area, lower case, with their lines
  std::map<int, int> numbers_;       // area numbers with the line of their first section
};

}  // namespace

std::string cp1252_to_utf8(std::string_view text) {
  if (is_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    std::uint32_t cp = b;
    if (b >= 0x80 && b < 0xA0) cp = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
    append_utf8(out, cp);
  }
  return out;
}

std::string readable_value(std::string_view text) {
  constexpr std::size_t kMost = 80, kHead = 48, kTail = 24;
  // Where each character starts: a well-formed UTF-8 sequence is one, any
  // other byte is one of its own.
  std::vector<std::size_t> starts;
  std::uint32_t cp = 0;
  for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
    starts.push_back(i);
    n = std::max<std::size_t>(1, utf8_sequence(text.substr(i), cp));
  }
  starts.push_back(text.size());
  const std::size_t count = starts.size() - 1;
  std::string out;
  auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t c = from; c < to; ++c) append_readable(out, text.substr(starts[c], starts[c + 1] - starts[c]));
  };
  if (count <= kMost) {
    copy(0, count);
  } else {
    copy(0, kHead);
    out += "...";
    copy(count - kTail, count);
    out += " (" + std::to_string(count) + " characters)";
  }
  return out;
}

bool parse_cfg_coordinate(std::string_view text, bool latitude, double& degrees, std::string& why) {
  text = trim(text);
  if (text.empty()) {
    why = "empty";
    return false;
  }
  const char positive = latitude ? 'N' : 'E';
  const char negative = latitude ? 'S' : 'W';
  const char up = static_cast<char>(text.front() & ~0x20);
  double sign = 1;
  bool lettered = up == positive || up == negative;
  if (lettered) {
    sign = up == negative ? -1 : 1;
    text = text.substr(1);
  } else if (std::isalpha(static_cast<unsigned char>(text.front()))) {
    why = std::string("a ") + (latitude ? "latitude" : "longitude") + " starts with " + positive + " or " + negative;
    return false;
  }
  std::vector<std::string_view> parts = words(text);
  if (parts.empty() || parts.size() > 3 || (!lettered && parts.size() > 1)) {
    why = "not degrees and minutes";
    return false;
  }
  double value = 0;
  double scale = 1;
  for (std::size_t i = 0; i < parts.size(); ++i, scale *= 60) {
    std::optional<double> n = parse_number(parts[i]);
    // Only plain decimal degrees carry a sign; minutes and seconds are 0 to 60.
    if (!n || (lettered && *n < 0) || (i > 0 && *n >= 60)) {
      why = "not a number in range";
      return false;
    }
    value += *n / scale;
  }
  value *= sign;
  const double limit = latitude ? 90 : 180;
  if (!(value >= -limit && value <= limit)) {
    why = "beyond " + std::to_string(static_cast<int>(limit)) + " degrees";
    return false;
  }
  degrees = value;
  return true;
}

SceneryCfg parse_scenery_cfg(std::string_view text) {
  // The file is in one encoding: decided once for the whole text.
  const std::string utf8 = text_as_utf8(text);
  return Parser{}.run(utf8);
}

}  // namespace scenery_index
