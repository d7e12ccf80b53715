/*
 * Hands the command line to runWriter() and makes its result the process exit status.
 */
#include "heraldow/heraldow_run.h"

int main(int argc, char** argv) { return heraldo::runWriter(argc, argv); }
