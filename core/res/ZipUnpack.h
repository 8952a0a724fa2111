#pragma once
// Unpacks a ZIP archive into a folder. The names are checked first: an
// absolute name or one holding ".." fails the archive before anything is
// written. Entries stream through a fixed buffer; the uncompressed bytes in
// all may not pass the cap. Parent folders are created as needed.
// The entries are written to a staging folder beside the target (its name
// + ".unpacking") and moved in only when all of them were written and
// checked, so a failed archive leaves the target as it was.
#include <cstdint>
#include <string>

namespace zipunpack {

// folder ends with '/'. True when every entry was written.
bool unpack(const std::string& archive, const std::string& folder, uint64_t maxTotalBytes);

// Whether an entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const std::string& name);

}  // namespace zipunpack
