#pragma once

// The generated documents the parse and bridge benchmarks run on, the same
// bytes on every run:
//
// - record-like: many small elements with attributes, short texts, a
//   comment per record and an internal-subset entity referenced in every
//   record;
// - prose-like: long mixed content, CDATA sections, character references;
// - non-ASCII: prose in Greek, Cyrillic, accented Latin and Japanese, with
//   characters of two, three and four bytes in UTF-8;
// - deep: runs of elements nested 200 levels;
// - small: one message of about 2 KB (the others are about 20 MB).
//
// Thread contract: each call builds its own string; safe from any thread.

#include <string>

namespace bench_support {

std::string makeRecordDocument();
std::string makeProseDocument();
std::string makeNonAsciiDocument();
std::string makeDeepDocument();
std::string makeSmallDocument();

}  // namespace bench_support
