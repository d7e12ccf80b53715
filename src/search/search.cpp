#include "search/search.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/text_file.h"
#include "run/errors.h"
#include "run/text_input_errors.h"
#include "search/reading_loop.h"
#include "search/result_file.h"
#include "search/search_dialogue.h"

namespace heraldo {
namespace {

void printToConsole(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

void runSearch(const Settings& settings, std::uint32_t& startMark) {
  const Config& config = settings.config;
  const SearchConsole console{readConsoleLine, readKeyNoEcho, printToConsole};

  SearchRequest request;
  switch (askForSearch(console, request)) {
    case SearchQuestions::Answered:
      break;
    case SearchQuestions::BothDAndF:
      reportError(kErrBothDAndF);
      break;
    case SearchQuestions::InputEnded:
      console.print("\n");  // the message goes below the unanswered prompt
      reportError(kErrSearchInputEnded);
      break;
  }
  startMark = processClock();

  // The list is opened before the result file, so that a missing list
  // leaves the results of an earlier search untouched.
  TextReader allFiles;
  if (config.alllistname.empty() || !allFiles.open(config.alllistname)) {
    stopOnTextProblem(allFiles);
    reportError(kErrAllList);
  }
  ResultFile result;
  result.open(config);

  ListLineReader list([&allFiles](std::string& line) { return allFiles.readLine(line); });
  const SearchOutput output{console.print, console.readKey,
                            [&result](std::string_view text) { result.write(text); }};
  const SearchSummary summary = searchAllFilesList(list, request, output);
  result.close();
  stopOnTextProblem(allFiles);
  if (summary.end == SearchEnd::Quit) {
    std::fflush(stdout);
    std::exit(0);
  }
}

}  // namespace heraldo
