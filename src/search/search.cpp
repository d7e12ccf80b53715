/*
 * Carries one search from the two prompts to the closed result file. The answers become a
 * SearchRequest, the opened list is fed through ListText into a ListLineReader, and
 * searchAllFilesList gets that reader together with callbacks that lead to the console and the
 * result file. Trouble with the questions or the list comes back as the Status of the outcome.
 */
#include "search/search.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/console.h"
#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/regular_file_reader.h"
#include "search/list_text.h"
#include "search/reading_loop.h"
#include "search/result_file.h"
#include "search/search_dialogue.h"

namespace heraldo {
SearchOutcome runSearch(const Settings& settings, std::uint32_t& startMark) {
  const Config& config = settings.config;
  const SearchConsole console{readConsoleLine, readKeyNoEcho, printToConsole};

  SearchRequest request;
  switch (askForSearch(console, request)) {
    case SearchQuestions::Answered:
      break;
    case SearchQuestions::BothDAndF:
      return SearchOutcome{kErrBothDAndF};
    case SearchQuestions::InputEnded:
      console.print("\n");  // the message goes below the unanswered prompt
      return SearchOutcome{kErrSearchInputEnded};
  }
  startMark = processClock();

  // The list is opened before the result file, so that a missing list
  // leaves the results of an earlier search untouched.
  RegularFileReader allFiles;
  // An empty name skips open() altogether, which is why the message below tests the name again
  // before it asks for an error text.
  if (config.alllistname.empty() || !allFiles.open(config.alllistname)) {
    if (Status problem = textInputStatus(allFiles.problem(), allFiles.path(), 0, allFiles.error()); !problem)
      return SearchOutcome{problem};
    return SearchOutcome{Status(kErrAllList, config.alllistname,
                                config.alllistname.empty() ? "no file is named"
                                                           : std::string(errorText(allFiles.error())))};
  }
  ResultFile result;
  result.open(config);

  // This lambda and the one in `output` hold allFiles and result by reference, so both objects
  // must outlive the search.
  ListText listText([&allFiles](char* into, std::size_t room) { return allFiles.read(into, room); });
  ListLineReader list(listText);
  const SearchOutput output{console.print, console.readKey,
                            [&result](std::string_view text) { result.write(text); }};
  const SearchSummary summary = searchAllFilesList(list, request, output);
  // Closed before the list's status is looked at, so matches found before a read failure still
  // reach the file.
  result.close();
  if (Status problem = textInputStatus(listText.problem(), allFiles.path(), listText.linesRead(), 0); !problem)
    return SearchOutcome{problem};
  return SearchOutcome{Status::ok(), summary.end == SearchEnd::Quit};
}

}  // namespace heraldo
