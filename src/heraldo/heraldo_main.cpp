/*
 * Hands the arguments to runHeraldo and exits with its status.
 */
#include "heraldo/run_sequence.h"

int main(int argc, char** argv) { return heraldo::runHeraldo(argc, argv); }
