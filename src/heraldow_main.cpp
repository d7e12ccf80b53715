/*
 * Passes the arguments to runWriter() unchanged and exits with the status it returns.
 */
#include "writer/writer.h"

int main(int argc, char** argv) { return heraldo::runWriter(argc, argv); }
