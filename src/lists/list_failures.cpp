/*
 * Puts a list's kind and name into one line of failure text and sends it to standard output.
 */
#include "lists/list_failures.h"

#include <cstdio>
#include <string>

namespace heraldo {
namespace {

// Written by length, so a '%' in a file name is plain text here.
void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

void reportListNotCreated(std::string_view kind, std::string_view name) {
  print(std::string(kind) + " " + std::string(name) + " couldn't be created.\n");
}

void reportListWriteFailed(std::string_view kind, std::string_view name) {
  print(std::string(kind) + " " + std::string(name) +
        " couldn't be written completely (disk full?).\n");
}

}  // namespace heraldo
