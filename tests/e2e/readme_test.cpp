// README is where a user finds the documents: it links every one of docs/,
// and each of its links leads to a document and, when it names one, to a
// heading of it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "tests/support/documents.h"

namespace {

using Words = std::set<std::string>;

// The anchor a Markdown viewer gives a heading: lower case, blanks as '-',
// other punctuation dropped ("The library's rules" is "the-librarys-rules").
std::string anchor_of(const std::string& heading) {
  std::string anchor;
  for (unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) anchor += static_cast<char>(std::tolower(c));
    else if (c == ' ') anchor += '-';
  }
  return anchor;
}

// The anchors of a document's headings; the lines of fenced code blocks
// (shell comments among them) are no headings.
Words anchors(const std::string& document) {
  Words found;
  bool fenced = false;
  for (const std::string& line : lines_of(read_source(document))) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    const std::size_t text = line.find_first_not_of('#');
    if (!fenced && text != std::string::npos && text > 0 && line[text] == ' ') found.insert(anchor_of(line.substr(text + 1)));
  }
  return found;
}

// README's links into docs/: each document with the anchors named after
// it ("" for a link to the document itself).
std::map<std::string, Words> readme_links() {
  std::map<std::string, Words> links;
  const std::string readme = read_source("README.md");
  const std::regex kLink(R"(\]\((docs/[^)#]+)(?:#([^)]*))?\))");
  for (std::sregex_iterator it(readme.begin(), readme.end(), kLink), end; it != end; ++it)
    links[(*it)[1].str()].insert((*it)[2].str());
  return links;
}

TEST(Readme, LinksEveryDocument) {
  const std::map<std::string, Words> links = readme_links();
  std::size_t documents = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VEXOR_SOURCE_DIR) + "/docs")) {
    if (entry.path().extension() != ".md") continue;
    ++documents;
    const std::string name = "docs/" + entry.path().filename().string();
    EXPECT_TRUE(links.count(name)) << "README does not link " << name;
  }
  EXPECT_GT(documents, 0u);
}

TEST(Readme, LinksLeadToAHeading) {
  for (const auto& [document, named] : readme_links()) {
    ASSERT_TRUE(std::filesystem::is_regular_file(std::string(VEXOR_SOURCE_DIR) + "/" + document)) << document;
    const Words headings = anchors(document);
    for (const std::string& anchor : named)
      EXPECT_TRUE(anchor.empty() || headings.count(anchor)) << document << "#" << anchor << " is no heading";
  }
}

}  // namespace
