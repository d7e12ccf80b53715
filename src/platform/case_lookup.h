#pragma once
// Finding a name in a directory without regard to case, as DOS and OS/2
// names are found. A run that creates many files in one directory (init: a
// snapshot per area in filebasedir) would otherwise list that directory
// once per file, a cost that grows with the square of the number of areas.
//
// So the listing of each recently used directory is kept, and used again
// while the directory's identity and its modification and change times show
// it unchanged. A file this program creates is added to the kept listing
// (noteCreated), so that its own changes need no new listing. A change by
// another program that leaves the directory's times as they were (one made
// within the same clock tick as our listing, on a file system with coarse
// times) is seen only once the directory changes again; looking a name up
// and then creating it is no more atomic without the kept listing.
#include <cstdint>
#include <string>

namespace heraldo {

// The first name in host directory `dir` (in byte order) equal to `name`
// without regard to the case of A-Z; empty when there is none or the
// directory cannot be read.
std::string findNameIgnoringCase(const std::string& dir, const std::string& name);

// Tells the kept listing of the directory of `hostPath` that the file now
// exists there, under exactly that name.
void noteCreated(const std::string& hostPath);

// How many directory listings the lookups have made in this process.
std::uint64_t caseLookupListings();

}  // namespace heraldo
