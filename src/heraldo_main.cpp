/*
 * Passes runHeraldo the processing and search functions and returns its status.
 */
#include "areas/processing_run.h"
#include "run/run_sequence.h"
#include "search/search.h"

int main(int argc, char** argv) {
  return heraldo::runHeraldo(argc, argv, heraldo::Commands{heraldo::runProcessing, heraldo::runSearch});
}
