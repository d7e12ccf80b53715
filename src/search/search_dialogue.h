#pragma once
// The two questions that open a search, and the request they make.
#include <cstddef>
#include <string>
#include <string_view>

#include "search/search_console.h"

namespace heraldo {

inline constexpr std::size_t kSearchTextWidth = 30;
// Only this many characters of the options line are looked at.
inline constexpr std::size_t kOptionsWidth = 4;

inline constexpr std::string_view kSearchTextPrompt = "String to search for (max. 30 characters): ";
inline constexpr std::string_view kOptionsPrompt =
    "Options (i = don't ignore case; w = whole words; f = file, d = desc only): ";

struct SearchRequest {
  std::string text;             // at most 30 characters; lower case unless matchCase
  bool matchCase = false;       // option i
  bool wholeWords = false;      // option w
  bool inFileName = false;      // option f: the match begins in the name columns
  bool inDescription = false;   // option d: the match begins after them
};

// Builds the request from the two typed lines. The text keeps its first 30
// characters (the rest of the line is discarded); of the options line only
// the first four characters count, in either case. False when the options
// ask for both d and f.
bool buildSearchRequest(std::string_view textLine, std::string_view optionsLine,
                        SearchRequest& request);

enum class SearchQuestions {
  Answered,    // the request is built
  BothDAndF,   // the options ask for both d and f
  InputEnded,  // input ended before both lines were read (no search may run)
};

// Prints the prompts and reads the two lines, then builds the request as
// above. An empty line is an answer; the end of input is none.
SearchQuestions askForSearch(const SearchConsole& console, SearchRequest& request);

}  // namespace heraldo
