/*
 * Prompts when the count reaches 24; quitting leaves the count, so a further call prompts again.
 */
#include "search/pager.h"

namespace heraldo {
namespace {

constexpr int kEsc = 27;

}  // namespace

bool Pager::lineShown() {
  if (++lines_ < kPageLines) return true;
  print_("-more-");
  const int key = readKey_();
  if (key == kEsc || key == 'q') return false;
  print_("\r");
  lines_ = 0;
  return true;
}

}  // namespace heraldo
