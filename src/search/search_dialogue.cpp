/*
 * Asks for the search text and the options in turn and makes of the two typed lines a
 * SearchRequest, with the text already cut and folded to suit the chosen options.
 */
#include "search/search_dialogue.h"

#include "platform/ascii_case.h"

namespace heraldo {

bool buildSearchRequest(std::string_view textLine, std::string_view optionsLine,
                        SearchRequest& request) {
  std::string options(optionsLine.substr(0, kOptionsWidth));
  foldToLower(options.data(), options.size());
  auto has = [&options](char letter) { return options.find(letter) != std::string::npos; };

  // A fresh request keeps flags of an earlier call out; when d and f are refused below, its text
  // stays empty.
  request = SearchRequest{};
  request.matchCase = has('i');
  request.wholeWords = has('w');
  request.inFileName = has('f');
  request.inDescription = has('d');
  if (request.inFileName && request.inDescription) return false;

  request.text = std::string(textLine.substr(0, kSearchTextWidth));
  // The folding waits for the options: "ZIP" becomes "zip" without i and stays "ZIP" with it.
  if (!request.matchCase) foldToLower(request.text.data(), request.text.size());
  return true;
}

SearchQuestions askForSearch(const SearchConsole& console, SearchRequest& request) {
  std::string textLine;
  std::string optionsLine;
  console.print(kSearchTextPrompt);
  if (!console.readLine(textLine)) return SearchQuestions::InputEnded;
  console.print(kOptionsPrompt);
  if (!console.readLine(optionsLine)) return SearchQuestions::InputEnded;
  return buildSearchRequest(textLine, optionsLine, request) ? SearchQuestions::Answered
                                                            : SearchQuestions::BothDAndF;
}

}  // namespace heraldo
