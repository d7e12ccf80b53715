/*
 * Creates base files so that losing a race to another writer counts as success. Whole files are
 * written under no final name first and linked into place last; empty ones rely on exclusive
 * creation.
 */
#include "msgbase/base_files.h"

#include <cerrno>

#include "msgbase/failure.h"
#include "platform/host_path.h"
#include "platform/new_file.h"
#include "platform/shared_file.h"

namespace heraldo {

Status createWholeFile(const std::string& path, const void* bytes, std::size_t size) {
  std::string host = hostPath(path);
  std::size_t slash = host.rfind('/');
  // The root keeps its slash: "/a.jhr" splits into "/" and "a.jhr", while a bare "a.jhr" goes to
  // ".".
  std::string dir = slash == std::string::npos ? "." : host.substr(0, slash == 0 ? 1 : slash);
  std::string file = slash == std::string::npos ? host : host.substr(slash + 1);
  NewFile created;
  int error = 0;
  if (!created.open(dir, error)) return baseFailure(failureText("cannot create " + path, error));
  if (!created.write(bytes, size)) return baseFailure("cannot write " + path);
  // Only Failed is an error; a name already taken leaves the other file in place.
  if (created.linkAs(file, error) == NewFile::LinkResult::Failed)
    return baseFailure(failureText("cannot create " + path, error));
  return Status::ok();
}

Status createEmptyFile(const std::string& path) {
  SharedFile file;
  if (file.open(path, SharedFile::Mode::CreateExclusive) || file.lastError() == EEXIST)
    return Status::ok();
  return baseFailure(failureText("cannot create " + path, file.lastError()));
}

}  // namespace heraldo
